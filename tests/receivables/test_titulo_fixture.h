#pragma once
// The title editor as the CT-e editor opens it, on the demo carrier with the demo's finance rows
// (revenue account 3101, indexes, agencies and accounts of banks 1 and 341, parameters), and the
// receivables list registered as the CT-e editor's. Each test writes its own CT-es (ids from
// 9001) and drives the title editor through its controls.
#include "../cte/test_editor_fixture.h"

#include "dbside/demo/DemoTitulos.h"
#include "cte/ServicosTitulosReceber.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"
#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/text/Format.h"

namespace zorva::receivables_test {

using test::FormDriver;
using test::Values;

// Replaces what the edit shows by the text, as a clerk selecting all and typing over it.
inline void substitui(FormDriver& t, const QString& nome, const QString& texto)
{
    t.focus(nome);
    t.pressKey(Qt::Key_A, Qt::ControlModifier);
    t.type(nome, texto);
}

class Titulos : public cte_test::Editor {
protected:
    void SetUp() override
    {
        cte_test::Editor::SetUp();
        // The workstation and the server agree on the day.
        script.setNow(hoje.addSecs(10 * 3600));
        dbside::loadTitulosDemoData(db);
        registraTitulosReceber();
    }

    void TearDown() override
    {
        ServicoTela<ListaTitulosReceber>::Registra({});
        cte_test::Editor::TearDown();
    }

    static QString data(const QDateTime& d) { return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), d); }

    // A weekday a month ahead: the due date no extension moves.
    QDateTime diaUtil(int dias) const
    {
        QDateTime d = hoje.addDays(dias);
        while (d.date().dayOfWeek() > 5)
            d = d.addDays(1);
        return d;
    }

    // The title editor opened by "Inclui Cobrança" of the CT-e `id`, driven by `digita`.
    void incluiCobranca(qint64 id, const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& digita)
    {
        altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.TabSheetCobranca);
            script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
                digita(t, dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form()));
            });
            f.click(QStringLiteral("btInsereCobranca"));
            f.click(QStringLiteral("B_Sair"));
        });
    }

    void alteraCobranca(qint64 id, const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& digita)
    {
        altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.TabSheetCobranca);
            script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
                digita(t, dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form()));
            });
            f.click(QStringLiteral("btAlteraCobranca"));
            f.click(QStringLiteral("B_Sair"));
        });
    }

    // What a clerk types for a new title: account, due date, value.
    void digitaTitulo(FormDriver& t, const QString& valor = QStringLiteral("1234,56"))
    {
        substitui(t, QStringLiteral("dbeConta"), QString::number(dbside::kDemoContaReceita));
        substitui(t, QStringLiteral("dbeVencimentoOriginal"), data(diaUtil(30)));
        substitui(t, QStringLiteral("dbeValor"), valor);
    }

    // A title of the CT-e `idCte` as the receivables screens leave it: open, of origin "D", due in
    // a month, on the revenue account; `extra` replaces or adds columns. Gives its key.
    qint64 tituloDoCte(qint64 idCte, const QString& numero, const Values& extra = {})
    {
        const qint64 chave = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")).toLongLong();
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  test::Com({{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero}, {"CODIGO_EMPRESA", 1},
                             {"CODIGO_EMPRESA_LOCAL", 1}, {"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_CLIENTE", 201},
                             {"CODIGO_EMPENHO", dbside::kDemoContaReceita}, {"CODIGO_INDICE", 1}, {"DATA_EMISSAO", hoje},
                             {"DATA_VENCIMENTO_ORIGINAL", diaUtil(30)}, {"DATA_VENCIMENTO", diaUtil(30)}, {"VALOR", 500.0},
                             {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"DESPESAS", 0}, {"ABATIMENTO", 0},
                             {"VALOR_RECEBIDO", 0}, {"ORIGEM", "D"}, {"MANUAL", 1}, {"SITUACAO_APROVACAO", "P"},
                             {"NUMERO_TITULO_BANCO", "."}, {"VALOR_FECHAMENTO_CAMBIO", 0}},
                            extra));
        db.insert(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
                  {{"ID_CTE_TITULO_RECEBER", db.scalar(QStringLiteral("SELECT ZORVA_FIS.SQ_CTE_TITULO_RECEBER.NEXTVAL FROM DUAL"))},
                   {"ID_CTE", idCte}, {"SEQUENCIAL_TITULO_RECEBER", chave}});
        return chave;
    }

    // Leaves the title editor without saving what was typed.
    void descartaTitulo(FormDriver& t)
    {
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        t.click(QStringLiteral("B_Sair"));
    }

    QVariant doTitulo(const QString& numero, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :n").arg(QLatin1String(coluna)),
                         {{"n", numero}});
    }

    int links(qint64 id)
    {
        return db.count(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"), QStringLiteral("ID_CTE = :id"), {{"id", id}});
    }
};

} // namespace zorva::receivables_test
