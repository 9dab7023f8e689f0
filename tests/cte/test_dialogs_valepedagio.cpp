/*
 * Drives TF_CteDetalheValePedagio, the toll-voucher dialog of a CT-e, against a test database:
 * which data a save demands, when the choice lists are loaded and how the list formats its fields.
 * The user's actions are scripted with onModal first; NovoRegistro or AlteraRegistro then shows
 * the dialog and runs them. The dialog works on the list in grupo, so a test reopens grupo after
 * changing voucher rows directly in the database.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheValePedagio.h"

namespace zorva::cte_test {

namespace {

const QString kObrigatorios = QStringLiteral("Todos os campos são de preenchimento obrigatório");

class DialogoValePedagio : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // Set before the dialog is built and the list opened, since the list's CNPJ fields must
        // end up with the console's mask.
        console->MASK_CNPJ = QStringLiteral("99.999.999/9999-99;0;_");
        dialogo = std::make_unique<TF_CteDetalheValePedagio>(contexto, grupo.fonte);
        grupo.abre();
    }

    // One text per voucher, columns joined by bars. An empty column leaves nothing after its bar,
    // so a row without kind and combination ends in two bars.
    QStringList vales()
    {
        return gravados(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"),
                        QStringLiteral("CNPJ_FORNECEDOR, NUMERO_COMPROVANTE, CNPJ_PAGAMENTO, VALOR_VALE_PEDAGIO, "
                                       "TIPO, COMBINACAO_VEICULAR"),
                        QStringLiteral("ID_CTE_VALE_PEDAGIO"));
    }

    GrupoCte grupo{&TF_CteDetalheValePedagio::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheValePedagio> dialogo;
};

TEST_F(DialogoValePedagio, TheFourDataAreRequiredWhileKindAndCombinationMayStayEmpty)
{
    struct Caso {
        const char* fornecedor;
        const char* comprovante;
        const char* pagamento;
        const char* valor;
        const char* tipo; // as the list shows it; empty: none chosen
        const char* gravado;
    };
    // The first four cases omit one required datum each: voucher number, supplier, payer, value.
    // The fifth has all four and no kind, so its text ends in 12,5||. The sixth stores just the
    // code 02 of the chosen 02 - Cupom, and its A9 shows that the number may hold letters. CNPJs
    // are stored as bare digits.
    const Caso casos[] = {
        {"11222333000181", "", "44555666000199", "12,5", "", nullptr},
        {"", "778", "44555666000199", "12,5", "", nullptr},
        {"11222333000181", "778", "", "12,5", "", nullptr},
        {"11222333000181", "778", "44555666000199", "", "", nullptr},
        {"11222333000181", "778", "44555666000199", "12,5", "", "11222333000181|778|44555666000199|12,5||"},
        {"11222333000181", "A9", "44555666000199", "3", "02 - Cupom", "11222333000181|A9|44555666000199|3|02|"},
    };
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_VALE_PEDAGIO"));
        grupo.abre();
        const qsizetype antes = script.messages().size();
        script.onModal(QStringLiteral("F_CteDetalheValePedagio"), [&](FormDriver& f) {
            const std::pair<const char*, const char*> campos[] = {{"edtCnpjFornecedor", caso.fornecedor},
                                                                  {"edtNumeroComprovante", caso.comprovante},
                                                                  {"edtCnpjPagamento", caso.pagamento},
                                                                  {"edtValorValePedagio", caso.valor}};
            // An empty string leaves the field untouched, as a user who skipped it would.
            for (const auto& [nome, texto] : campos)
                if (*texto)
                    redigita(f, QLatin1String(nome), QLatin1String(texto));
            if (*caso.tipo)
                f.choose(QStringLiteral("lcbTipo"), QString::fromUtf8(caso.tipo));
            // Queued before the click, because the message appears while B_Grava is being handled.
            if (!caso.gravado)
                script.acknowledge(kObrigatorios);
            f.click(QStringLiteral("B_Grava"));
            // A successful save closes the dialog, so nothing further is scripted.
            if (caso.gravado)
                return;
            EXPECT_TRUE(f.isOpen());
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
        EXPECT_EQ(vales(), caso.gravado ? QStringList{QLatin1String(caso.gravado)} : QStringList()) << caso.comprovante;
        const QStringList esperadas = caso.gravado ? QStringList() : QStringList{kObrigatorios, kDadosAlterados};
        EXPECT_EQ(mensagensDesde(antes), esperadas) << caso.comprovante;
    }
    EXPECT_EQ(tipoDaMensagem(kObrigatorios), ui::mtError);
}

TEST_F(DialogoValePedagio, TheListsAreReadAgainEachTimeTheDialogShows)
{
    // AlteraRegistro needs a row to edit; the two keys are enough, as the test reads the lists and
    // saves nothing.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"), {{"ID_CTE_VALE_PEDAGIO", 3}, {"ID_CTE", 100}});
    grupo.abre();
    // Shows the dialog on that row, copies the items of one combo and leaves. The handler runs
    // while the dialog is shown, so textos is filled when AlteraRegistro returns. Nothing is
    // edited, hence no answer about changes.
    const auto itens = [this](const char* lista) {
        QStringList textos;
        script.onModal(QStringLiteral("F_CteDetalheValePedagio"), [&](FormDriver& f) {
            textos = f.find<ui::TComboBox>(QLatin1String(lista)).Items();
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->AlteraRegistro(grupo.consulta);
        return textos;
    };
    EXPECT_EQ(itens("lcbTipo"), QStringList({"01 - TAG", "02 - Cupom", "03 - Cartão"}));
    // Added between two showings of the same dialog object, so the new item can appear only if
    // showing it reads the table again.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CODIGO"),
              {{"LISTA", "TIPO_VALE_PEDAGIO"}, {"CODIGO", "04"}, {"DESCRICAO", "Leitura de placa"}});
    EXPECT_EQ(itens("lcbTipo").last(), "04 - Leitura de placa");
    EXPECT_EQ(itens("lcbCombinacaoVeicular").first(), "02 - Veículo Comercial 2 eixos");
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoValePedagio, TheListGivesBothCnpjsTheConsolesMaskAndTheValueItsFormat)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"), {{"ID_CTE_VALE_PEDAGIO", 3}, {"ID_CTE", 100},
                                                             {"CNPJ_FORNECEDOR", "11222333000181"},
                                                             {"VALOR_VALE_PEDAGIO", 1234.5}});
    grupo.abre();
    // CNPJ_PAGAMENTO has no value in this row; the mask belongs to the field, whatever it holds.
    for (const char* cnpj : {"CNPJ_FORNECEDOR", "CNPJ_PAGAMENTO"})
        EXPECT_EQ(grupo.consulta.FieldByName(QLatin1String(cnpj)).EditMask(), console->MASK_CNPJ) << cnpj;
    // 1234.5 gains a thousands dot, a decimal comma and a second decimal.
    EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("VALOR_VALE_PEDAGIO")).DisplayText(), "1.234,50");
}

} // namespace

} // namespace zorva::cte_test
