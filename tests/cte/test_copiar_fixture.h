#pragma once
// The copy dialog on the CT-e demo data: company 1 and its issuing carrier 100 (series 1),
// numbers 1001 to 1035, categories 1 (road freight), 2 (subcontracting) and 3 (manual, series
// 900 kind "CTM"), parties 200 to 205. The tests add what the demo lacks: an entity whose code
// and id differ, and an inactive one.
#include "cte/U_CteCopiar.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal5.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {

// An active entity whose code is not its id, and an inactive one.
inline constexpr qint64 kCodigoOutraParte = 3000;
inline constexpr qint64 kIdOutraParte = 300;
inline constexpr qint64 kCodigoInativa = 3001;

class Copia : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        db.loadDemoData();
        db.loadCteDemoData();
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", kIdOutraParte}, {"CODIGO_ENTIDADE", kCodigoOutraParte},
                                                        {"NOME", "ARMAZÉNS GERAIS DO VALE LTDA"}, {"ATIVA", 1}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 301}, {"CODIGO_ENTIDADE", kCodigoInativa},
                                                        {"NOME", "EMPRESA ENCERRADA LTDA"}, {"ATIVA", 0}});
    }

    void TearDown() override
    {
        dialogo.reset();
        LiberaPesquisasGlobais();
    }

    qint64 idDoNumero(qint64 numero, qint64 emitente = dbside::kDemoEmitente)
    {
        return db.scalar(QStringLiteral("SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE CODIGO_EMPRESA = 1 "
                                        "AND EMITENTE_ID_ENTIDADE = :e AND NUMERO_DOCUMENTO = :n"),
                         {{"e", emitente}, {"n", numero}})
            .toLongLong();
    }

    // Opens the dialog on the CT-e of that id as the console's copy button does, and shows it.
    TF_CteCopiar& abreId(qint64 idCte, qint64 codigoEmitente = dbside::kDemoEmitente)
    {
        dialogo = std::make_unique<TF_CteCopiar>();
        dialogo->AbreOrigem(idCte, dbside::kDemoCompany, codigoEmitente);
        dialogo->Show();
        return *dialogo;
    }

    TF_CteCopiar& abre(qint64 numero) { return abreId(idDoNumero(numero)); }

    test::FormDriver driver() { return test::FormDriver(*dialogo); }

    QVariant coluna(qint64 idCte, const char* nome)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(QLatin1String(nome)),
                         {{"id", idCte}});
    }

    int ctes() { return db.count(QStringLiteral("ZORVA_FIS.CTE")); }
    // The id the CT-e sequence gave last.
    // The sequence's last value as stored: CURRVAL would depend on this session having drawn one.
    qint64 ultimoId()
    {
        return db.scalar(QStringLiteral("SELECT LAST_VALUE FROM ZORVA_SEQUENCE WHERE NAME = 'ZORVA_FIS.SQ_CTE'")).toLongLong();
    }

    QString focado() const
    {
        QWidget* controle = dialogo->ActiveControl();
        return controle ? controle->objectName() : QString();
    }

    const test::Prompt& ultimaMensagem() const { return script.prompts().back(); }

    // Answers the lookup: types the text in the word search and runs it (one hit is chosen at
    // once); an empty text cancels. `linhas` gets the lookup's rows (column `coluna`) as offered.
    void respondePesquisa(const QString& busca, QStringList* linhas = nullptr, int coluna = 0)
    {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [=](test::FormDriver& f) {
            db::Dataset& consulta = *F_PesquisaGlobal5->Query;
            if (linhas)
                for (consulta.First(); !consulta.Eof(); consulta.Next())
                    *linhas << consulta.Fields(coluna).AsString();
            if (busca.isEmpty()) {
                f.click(QStringLiteral("B_Cancela"));
                return;
            }
            f.type(QStringLiteral("Word_Search"), busca);
            f.pressKey(Qt::Key_F3);
            if (f.isOpen())
                f.click(QStringLiteral("B_OK"));
        });
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<TF_CteCopiar> dialogo;
};

} // namespace zorva::cte_test
