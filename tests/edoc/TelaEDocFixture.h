#pragma once
// The manager screen on the demo installation, talking to the fake manager: CT-es handed over
// under key 15 as the console hands them, the screen opened through gerenciarCTe and driven
// while it is shown modally.
#include "edoc/eDoc/U_eDoc.h"
#include "LinhasDoLog.h"
#include "fakes/FakeManager.h"

#include "cte/ServicosEDoc.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoEDoc.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/U_FuncoesBD.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::edoc_test {

class TelaEDocFixture : public testing::Test {
protected:
    TelaEDocFixture()
    {
        qputenv("ZORVA_EDOC_DEMO_PORTA", QByteArray::number(manager.port()));
        qputenv("ZORVA_EDOC_SENHA", "senha-de-teste");
        db.loadDemoData();
        db.loadCteDemoData();
        dbside::loadEDocDemoData(db);
        qunsetenv("ZORVA_EDOC_DEMO_PORTA");
        qunsetenv("ZORVA_EDOC_SENHA");
    }
    ~TelaEDocFixture() override
    {
        if (F_eDoc == tela.get())
            F_eDoc = nullptr;
    }

    // CT-es in typing of company 1 whose TX2 passes the pre-check, first by id.
    QList<qint64> emDigitacao(int quantos)
    {
        QList<qint64> ids;
        qint64 ultimo = 0;
        while (ids.size() < quantos) {
            const QVariant proximo = db.scalar(QStringLiteral(
                "SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE SITUACAO = 'D' AND TIPO_CTE = 0 AND CODIGO_EMPRESA = 1 "
                "AND CHAVE_ACESSO IS NOT NULL AND ID_CTE > :ultimo"), {{"ultimo", ultimo}});
            if (proximo.isNull())
                break;
            ultimo = proximo.toLongLong();
            ids << ultimo;
        }
        return ids;
    }

    // What the console does with the ticked CT-es before it opens the manager.
    void entregar(const QList<qint64>& ids)
    {
        LimpaClausulaIn(kChaveCtesEDoc);
        for (qint64 id : ids) {
            GravaClausulaIn(kChaveCtesEDoc, double(id));
            db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 1 WHERE ID_CTE = :id"), {{"id", id}});
        }
    }

    // Opens the screen on the CT-es handed over and drives it while it shows.
    void abrir(const std::function<void(test::FormDriver&)>& usar)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        tela->gerenciarCTe();
    }

    QString chave(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"), {{"id", id}}).toString();
    }
    // The names of the page tabs the screen shows, in page order.
    QStringList abasVisiveis()
    {
        QStringList r;
        for (ui::TTabSheet* aba : {tela->TabSheetNFe, tela->TabSheetCTe, tela->TabSheetNFSe, tela->TabSheetMDFe,
                                   tela->TabSheetRomaneio, tela->TabSheetViagem, tela->TabSheetOrdemCompra})
            if (aba->TabVisible())
                r << aba->objectName();
        return r;
    }

    QString coluna(qint64 id, const char* nome)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(QLatin1String(nome)), {{"id", id}})
            .toString();
    }

    // Ticks exactly these CT-es in the grid, as clicks on the check column do.
    void marcar(const QList<qint64>& ids)
    {
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        for (int i = 0; i < grade.RowCount(); ++i) {
            const bool quer = ids.contains(grade.Row(i).Value(QStringLiteral("ID_CTE")).toLongLong());
            if (grade.CellChecked(i, 0) != quer)
                grade.ToggleCheck(i, 0);
        }
    }

    // Log lines of a colour.
    QStringList linhas(ui::TColor cor) const { return linhasDaCor(*tela->RichProgresso, cor); }

    fakes::FakeManager manager;
    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    std::unique_ptr<TF_eDoc> tela;
};

} // namespace zorva::edoc_test
