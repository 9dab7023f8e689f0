/*
 * Checks the dialog for a CT-e's documents that are not invoices: the values a new one starts
 * with, the order and limits of the checks made on saving, and the callback that keeps the
 * document pages in step. The fixture opens the list in SetUp, so the counter abas stands at 1
 * when a test begins. Tests fill the row either through the form or directly through campo(), then
 * save with B_Grava and compare messages and stored rows.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheDocumentoOutros.h"

namespace zorva::cte_test {

namespace {

const QString kNumero = QStringLiteral("Atenção! O Numero do documento deve ser informado.");
const QString kData = QStringLiteral("Atenção! A Data Emissão do documento deve ser informada.");
const QString kValor = QStringLiteral("Atenção! O Valor Total do documento deve ser Informado.");

class DialogoDocumentoOutros : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // Set before the dialog is built and the list opened, otherwise the first refresh would be
        // missed.
        contexto.configuraAbasDocumentos = [this] { ++abas; };
        dialogo = std::make_unique<TF_CteDetalheDocumentoOutros>(contexto, grupo.fonte);
        grupo.abre();
    }

    QStringList documentos(const char* colunas)
    {
        return gravados(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QLatin1String(colunas), QStringLiteral("ID_CTE_DOCUMENTO"));
    }

    // A field of the list's current row. Writing to it can give the row values that are awkward to
    // type, such as null.
    db::Field& campo(const char* nome) { return grupo.consulta.FieldByName(QLatin1String(nome)); }

    int abas = 0;
    GrupoCte grupo{&TF_CteDetalheDocumentoOutros::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheDocumentoOutros> dialogo;
};

TEST_F(DialogoDocumentoOutros, ANewDocumentIsDatedTodayWithTheSendersModel)
{
    // Today is asked of the database and not of the test machine, whose clock or time zone may
    // differ.
    const QDate hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime().date();
    script.onModal(QStringLiteral("F_CteDetalheDocumentoOutros"), [&](FormDriver& f) {
        EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime(), hoje.startOfDay());
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtNumero);
        f.type(QStringLiteral("edtNumero"), QStringLiteral("DEC-15"));
        f.type(QStringLiteral("edtValorTotal"), QStringLiteral("320,75"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    // The date is compared as a difference in days, so the expected text is a plain 0 on whatever
    // day the test runs.
    EXPECT_EQ(documentos("ID_CTE, MODELO_DOCUMENTO, NUMERO, VALOR_TOTAL, TRUNC(DATA_EMISSAO) - TRUNC(SYSDATE)"),
              QStringList({"100|1|DEC-15|320,75|0"}));
    EXPECT_EQ(abas, 2); // the list's open and the post
}

TEST_F(DialogoDocumentoOutros, ASaveNeedsANumberADateAndAValueOtherThanZero)
{
    struct Caso {
        const char* numero;
        bool comData;
        QVariant valor;
        QString recusa;
    };
    // The first case lacks number, date and value, yet the number alone is reported; the fourth
    // lacks date and value and reports the date. So the checks run in that order and stop at the
    // first failure. A number made of zeros counts as missing, while a negative value passes, as
    // zero and null alone are refused.
    const Caso casos[] = {
        {"", false, QVariant(), kNumero},
        {"0", true, 10, kNumero},
        {"000", true, 10, kNumero},
        {"15", false, QVariant(), kData},
        {"15", true, QVariant(), kValor},
        {"15", true, 0, kValor},
        {"15", true, -42.5, {}},
    };
    for (const Caso& caso : casos) {
        // Each case starts from an empty table and a list reopened on it, so the count of rows
        // afterwards is 0 or 1.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCUMENTO"));
        grupo.abre();
        const qsizetype antes = script.messages().size();
        script.onModal(QStringLiteral("F_CteDetalheDocumentoOutros"), [&](FormDriver& f) {
            campo("NUMERO").SetAsString(QLatin1String(caso.numero));
            if (!caso.comData)
                campo("DATA_EMISSAO").Clear();
            campo("VALOR_TOTAL").SetValue(caso.valor);
            if (!caso.recusa.isEmpty())
                script.acknowledge(caso.recusa);
            f.click(QStringLiteral("B_Grava"));
            // An accepted save closes the dialog, so there is nothing left to click.
            if (caso.recusa.isEmpty())
                return;
            EXPECT_TRUE(f.isOpen());
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
        // A refused case shows its refusal and then the question on leaving; an accepted one must
        // show no message at all.
        const QStringList esperadas = caso.recusa.isEmpty() ? QStringList() : QStringList{caso.recusa, kDadosAlterados};
        EXPECT_EQ(mensagensDesde(antes), esperadas) << caso.numero;
        EXPECT_EQ(documentos("VALOR_TOTAL").size(), caso.recusa.isEmpty() ? 1 : 0) << caso.numero;
        if (!caso.recusa.isEmpty()) {
            EXPECT_EQ(tipoDaMensagem(caso.recusa), ui::mtWarning);
        }
    }
    EXPECT_EQ(documentos("VALOR_TOTAL"), QStringList({"-42,5"}));
}

TEST_F(DialogoDocumentoOutros, TheDocumentPagesFollowEveryPostAndDelete)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), {{"ID_CTE_DOCUMENTO", 40}, {"ID_CTE", 100}, {"NUMERO", "9"},
                                                          {"VALOR_TOTAL", 10},
                                                          {"DATA_EMISSAO", QDateTime(QDate(2024, 1, 2), QTime())}});
    grupo.abre();
    // One refresh from SetUp and one from the opening above. The save then makes 3 and the
    // deletion 4.
    EXPECT_EQ(abas, 2);
    script.onModal(QStringLiteral("F_CteDetalheDocumentoOutros"), [&](FormDriver& f) {
        // Unlike the invoice dialog, this one writes the delivery forecast, which is read back
        // below as 09/01/2024.
        campo("DATA_PREVISAO_ENTREGA").SetAsDateTime(QDateTime(QDate(2024, 1, 9), QTime()));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_EQ(abas, 3);
    EXPECT_EQ(documentos("DATA_PREVISAO_ENTREGA"), QStringList({"09/01/2024"}));
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    dialogo->ExcluiRegistro(grupo.consulta, true, 0);
    EXPECT_EQ(abas, 4);
    EXPECT_TRUE(documentos("NUMERO").isEmpty());
}

} // namespace

} // namespace zorva::cte_test
