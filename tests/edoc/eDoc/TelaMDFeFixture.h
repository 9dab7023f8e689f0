#pragma once
// The manager screen's MDF-e page on the demo installation, talking to the fake manager: the
// demo manifests handed over under key 16 as the host's manifest screen hands them, the screen
// opened through gerenciarMDFe and driven while it is shown modally.
#include "LinhasDoLog.h"
#include "MDFeFixture.h"
#include "fakes/FakeManager.h"

#include "interaction/FormDriver.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::edoc_test {

class TelaMDFeFixture : public BaseMDFe, public testing::Test {
protected:
    TelaMDFeFixture()
    {
        qputenv("ZORVA_EDOC_DEMO_PORTA", QByteArray::number(manager.port()));
        qputenv("ZORVA_EDOC_SENHA", "senha-de-teste");
        dbside::loadEDocDemoData(db);
        qunsetenv("ZORVA_EDOC_DEMO_PORTA");
        qunsetenv("ZORVA_EDOC_SENHA");
        CriaPesquisasGlobais();
    }
    ~TelaMDFeFixture() override
    {
        if (F_eDoc == tela.get())
            F_eDoc = nullptr;
        LiberaPesquisasGlobais();
    }

    void entregar(const QList<int>& ids)
    {
        LimpaClausulaIn(16);
        for (int id : ids)
            GravaClausulaIn(16, double(id));
    }

    void abrir(const std::function<void(test::FormDriver&)>& usar)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            verde = linhas(ui::clGreen);
            vermelho = linhas(ui::clRed);
            f.close();
        });
        tela->gerenciarMDFe();
    }

    // Ticks exactly these manifests in the grid, as clicks on the check column do.
    void marcar(const QList<int>& ids)
    {
        ui::TcxGrid& grade = *tela->cxGridDBTVMDFe;
        for (int i = 0; i < grade.RowCount(); ++i) {
            const bool quer = ids.contains(grade.Row(i).Value(QStringLiteral("ID_MDFE")).toInt());
            if (grade.CellChecked(i, 0) != quer)
                grade.ToggleCheck(i, 0);
        }
    }

    // An authorised manifest, as the manager holds it.
    void autorizado(int id)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'A', NUMERO_PROTOCOLO = '958250000000001', "
                               "DATA_AUTORIZACAO = TO_DATE('10/03/2025 09:00:00', 'DD/MM/YYYY HH24:MI:SS') WHERE ID_MDFE = :id"),
                {{"id", id}});
        emManager(id, QStringLiteral("AUTORIZADA"));
    }

    void emManager(int id, const QString& situacao)
    {
        fakes::FakeManagerDocument d;
        d.kind = QStringLiteral("mdfe");
        d.chave = coluna(id, "CHAVE_ACESSO");
        d.situacao = situacao;
        d.numero = coluna(id, "NUMERO_MDFE");
        d.protocolo = situacao == QLatin1String("AUTORIZADA") ? QStringLiteral("958250000000001") : QString();
        d.motivo = situacao == QLatin1String("AUTORIZADA") ? QStringLiteral("Autorizado o uso do MDF-e") : QString();
        manager.put(d);
    }

    QStringList linhas(ui::TColor cor) const { return linhasDaCor(*tela->RichProgresso, cor); }

    // The requests to one operation of the manifest's path.
    QList<fakes::FakeRequest> pedidos(const char* operacao) const
    {
        QList<fakes::FakeRequest> r;
        for (const auto& p : manager.requests())
            if (p.path == QByteArray("/ManagerAPIWeb/mdfe/") + operacao)
                r << p;
        return r;
    }

    fakes::FakeManager manager;
    std::unique_ptr<TF_eDoc> tela;
    QStringList verde;
    QStringList vermelho;
};

} // namespace zorva::edoc_test
