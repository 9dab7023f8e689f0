#pragma once
// A small carrier for the console's tests: companies 1 and 2, the issuing carrier 910 (entity 10)
// of both, a second carrier 911, and CT-es of today in every state plus a few that each filter
// box singles out. CT-e numbers equal their ids, so the list's order is the ids' order.
#include "FakesTelasCte.h"

#include "cte/CteScreens.h"
#include "cte/U_Cte.h"
#include "cte/U_CteApoio.h"
#include "database/TestDatabase.h"
#include "dbside/routines/StandIns.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_Datamodule_Library.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {

using test::Values;

class Console : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
        empresa(1, "TRANSPORTES DEMO", 10);
        empresa(2, "FILIAL", 10);
        entidade(10, 910, "TRANSPORTES DEMO LTDA", true);
        entidade(11, 911, "OUTRA TRANSPORTADORA", true);
        entidade(20, 920, "SUBCONTRATADA LTDA", false);
        entidade(30, 930, "COOPERATIVA OESTE", false);
    }

    void TearDown() override
    {
        console.reset();
        LiberaPesquisasGlobais();
    }

    void empresa(int codigo, const char* nome, QVariant emitente)
    {
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", codigo}, {"RAZAO_SOCIAL", nome}});
        if (!emitente.isNull())
            db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", codigo}, {"EMITENTE_ID_ENTIDADE", emitente}});
    }

    void entidade(qint64 id, qint64 codigo, const char* nome, bool transportadora)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
                  {{"ID_ENTIDADE", id}, {"CODIGO_ENTIDADE", codigo}, {"NOME", nome}, {"ATIVA", 1}});
        if (transportadora)
            db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
                      {{"SEQUENCIAL_TRANSPORTADORA", id}, {"ID_ENTIDADE", id}, {"GERAR_CONHECIMENTO_TRANSPORTE", 1}});
    }

    // A CT-e of company 1 issued by entity 10 today at 10:00, in typing, open, paid by the sender.
    void cte(qint64 id, const Values& extra = {})
    {
        Values row{{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 10}, {"ESPECIE", "CTe"},
                   {"SERIE", 1}, {"NUMERO_DOCUMENTO", id}, {"SITUACAO", "D"}, {"FECHADO", 0},
                   {"DATA_EMISSAO", hoje.addSecs(10 * 3600)}, {"REMETENTE_ID_ENTIDADE", 30}, {"TOMADOR_PAPEL", 0}};
        for (const auto& [coluna, valor] : extra) {
            const auto mesma = std::find_if(row.begin(), row.end(), [&coluna = coluna](const auto& p) { return p.first == coluna; });
            if (mesma != row.end())
                mesma->second = valor;
            else
                row.emplace_back(coluna, valor);
        }
        db.insert(QStringLiteral("ZORVA_FIS.CTE"), row);
    }

    // Today's CT-es in each state.
    void ctesDeHoje()
    {
        cte(1);
        cte(2, {{"SITUACAO", "P"}});
        cte(3, {{"SITUACAO", "A"}});
        cte(4, {{"SITUACAO", "G"}});
        cte(5, {{"SITUACAO", "C"}});
    }

    // Creates and shows the console as the library's export does.
    TF_Cte& mostra()
    {
        console = std::make_unique<TF_Cte>();
        console->Show();
        return *console;
    }

    // The CT-es of the grid, in grid order.
    QList<qint64> lista() const
    {
        QList<qint64> ids;
        for (int i = 0; i < console->cxgCTe->RowCount(); ++i)
            ids << console->cxgCTe->Row(i).Value(QStringLiteral("ID_CTE")).toLongLong();
        return ids;
    }

    QList<qint64> marcados() const
    {
        QList<qint64> ids;
        for (int i = 0; i < console->cxgCTe->RowCount(); ++i)
            if (console->cxgCTe->Row(i).Value(QStringLiteral("SEL")).toInt() == 1)
                ids << console->cxgCTe->Row(i).Value(QStringLiteral("ID_CTE")).toLongLong();
        return ids;
    }

    int linhaDe(qint64 id) const { return int(lista().indexOf(id)); }

    // Ticks the mark of a CT-e in the grid, as a click on its check box does.
    void marca(qint64 id) { console->cxgCTe->ToggleCheck(linhaDe(id), 0); }

    test::FormDriver driver() { return test::FormDriver(*console); }

    QList<qint64> chave15()
    {
        QList<qint64> ids;
        db::Query q(db, QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 15 ORDER BY ROWID"));
        q.exec();
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    QDateTime hoje;
    Registro editor;
    Registrada<EditorCte> editorFalso = registraFalsa<EditorCte, EditorFalso>(editor);
    std::unique_ptr<TF_Cte> console;
};

} // namespace zorva::cte_test
