/*
 * Builds the stored rows and open datasets that tests of the freight payment dialog start from.
 * SetUp fills the test database, opens cte on CT-e 100, configures lista around it and opens the
 * list before any payment exists. A test then stores payments, components and instalments with the
 * insert helpers, which write straight to the tables, and calls reabreLista to read them.
 */
#pragma once
// The freight payments of CT-e 100 (issued by entity 10) on the test database: the editor's list
// of payments on it, and stored payments with their components and instalments.
#include "cte/U_PagamentoFreteCTe_Detalhe.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zorva::cte_test {

using test::FormDriver;
using test::Values;

inline const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
inline const QString kComponentesDiferentes =
    QStringLiteral("O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, verifique!");
// A CNPJ with valid check digits.
inline const QString kCnpjIpef = QStringLiteral("11.222.333/0001-81");

class PagamentosDoCte : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 100}, {"EMITENTE_ID_ENTIDADE", 10}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
                  {{"ID_ENTIDADE", 10}, {"NOME", "TRANSPORTES DEMO LTDA"}, {"FANTASIA", "DEMO"}});
        // Entity 20 is stored without a FANTASIA, unlike entity 10, so tests have both a filled
        // and a null one to work with.
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 20}, {"NOME", "SEM FANTASIA"}});
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 1}, {"NOME", "BANCO DO BRASIL"}});
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 237}, {"NOME", "BRADESCO"}});
        cte.SetDatabaseName(QStringLiteral("Data_Base"));
        cte.SQL.SetText(QStringLiteral("SELECT * FROM ZORVA_FIS.CTE WHERE ID_CTE = 100"));
        cte.Open();
        // The callback reads cte when it is called, not here, so cte has to stay open on its row
        // for as long as lista is used. This call also comes before reabreLista because nothing
        // else here gives lista the query that holds the ID_CTE parameter.
        ConfiguraConsultaPagamentoFrete(lista, atualizacao,
                                        {[this](const QString& coluna) { return cte.FieldByName(coluna).Value(); }});
        reabreLista();
    }

    void TearDown() override { LiberaPesquisasGlobais(); }

    void reabreLista()
    {
        lista.Close();
        lista.ParamByName(QStringLiteral("ID_CTE")).SetValue(100);
        lista.Open();
    }

    // A stored payment of CT-e 100 by bank 1, agency 1234: cash, contract 1000, unless `extra`
    // says otherwise.
    void pagamento(qint64 id, const Values& extra = {})
    {
        // A test names just the columns it changes: an extra with VALOR_CONTRATO 800 still leaves
        // bank 1 and a freight of 1500.
        db.insert(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"),
                  test::Com({{"ID_CTE_PAGAMENTO_FRETE", id}, {"ID_CTE", 100}, {"ID_RESPONSAVEL_PAGAMENTO", 10},
                             {"TIPO_PAGAMENTO", 0}, {"VALOR_TOTAL_FRETE", 1500}, {"CODIGO_BANCO", 1},
                             {"AGENCIA", "1234"}, {"VALOR_CONTRATO", 1000}, {"VALOR_ADIANTAMENTO", 0}},
                            extra));
    }

    void componente(qint64 id, qint64 pagamento, double valor, const char* tipo = "04")
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"), {{"ID_CTE_COMPONENTES_PAG", id},
                                                                         {"ID_CTE_PAGAMENTO_FRETE", pagamento},
                                                                         {"TIPO_COMPONENTE", tipo},
                                                                         {"VALOR_COMPONENTE", valor}});
    }

    void parcela(qint64 id, qint64 pagamento, const QDate& vencimento, double valor)
    {
        // The due date is stored at midnight, so the time of day plays no part when dates are
        // compared.
        db.insert(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"), {{"ID_CTE_PAGAMENTO_PRAZO", id},
                                                                    {"ID_CTE_PAGAMENTO_FRETE", pagamento},
                                                                    {"DATA_VENCIMENTO", QDateTime(vencimento, QTime(0, 0))},
                                                                    {"VALOR_CONTRATO", valor}});
    }

    // Replaces the text of an edit of the form as the user does.
    static void digita(FormDriver& f, const QString& nome, const QString& texto)
    {
        f.focus(nome);
        ui::activateWindow(&f.form());
        f.find<QLineEdit>(nome).selectAll();
        // An empty text gives type nothing to enter, so Backspace removes the selected text
        // instead.
        if (texto.isEmpty())
            f.pressKey(Qt::Key_Backspace);
        else
            f.type(nome, texto);
    }

    static TF_PagamentoFreteCTe_Detalhe& dialogo(FormDriver& f)
    {
        // The cast is unchecked: f must be driving the payment dialog, not another window opened
        // from it.
        return static_cast<TF_PagamentoFreteCTe_Detalhe&>(f.form());
    }

    db::Field& campo(const char* nome) { return lista.FieldByName(QLatin1String(nome)); }

    // Members are destroyed in reverse order, so the datasets go before the database and the
    // script declared above them.
    test::ScriptedInteraction script;
    test::TestDatabase db;
    db::Dataset cte;
    db::Dataset lista;
    db::UpdateSql atualizacao;
};

} // namespace zorva::cte_test
