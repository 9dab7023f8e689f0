#pragma once
// The manager screen on its invoice pages, on the demo installation with its NF-es, talking to the
// fake manager: the NF-e page of one NF-e (gerenciarNFe), or a loading-list page whose list holds
// the NF-es handed over under key 14 (the list as the loading-list page shows it).
#include "TelaEDocFixture.h"

#include "dbside/demo/DemoNFe.h"
#include "platform/db/Field.h"

namespace zorva::edoc_test {

class TelaNFeFixture : public TelaEDocFixture {
protected:
    TelaNFeFixture() { dbside::loadNFeDemoData(db); }

    static constexpr int kChaveRomaneio = 14;

    QString nota(qint64 id, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id").arg(QLatin1String(coluna)),
                         {{"id", id}})
            .toString();
    }
    QString chaveNota(qint64 id) { return nota(id, "CHAVE_ACESSO"); }

    void situacao(qint64 id, const char* s)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = :s WHERE ID_NOTA_FISCAL = :id"), {{"s", s}, {"id", id}});
    }

    // The NF-e as the manager holds it after a send.
    void noManager(qint64 id, const QString& estado = QStringLiteral("AUTORIZADA"))
    {
        fakes::FakeManagerDocument d;
        d.kind = QStringLiteral("nfe");
        d.chave = chaveNota(id);
        d.situacao = estado;
        d.motivo = QStringLiteral("Autorizado o uso da NF-e");
        d.protocolo = QStringLiteral("142250000000077");
        d.dtAutorizacao = QStringLiteral("10/03/2025 10:20:30");
        d.numero = nota(id, "NUMERO_DOCUMENTO");
        manager.put(d);
    }

    // The loading-list page with these NF-es, every row ticked, shown and driven.
    void abrirRomaneio(const QList<qint64>& ids, const std::function<void(test::FormDriver&)>& usar)
    {
        LimpaClausulaIn(kChaveRomaneio);
        for (qint64 id : ids)
            GravaClausulaIn(kChaveRomaneio, double(id));
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        TF_eDoc& t = *tela;
        t.Q_Romaneio->SQL.SetText(QStringLiteral(
            "SELECT n.id_nota_fiscal, n.numero_documento, n.serie, n.situacao, n.forma_emissao, n.codigo_empresa,\n"
            "       n.data_saida_entrada, n.chave_acesso, 1 SEL, ns.sequencial_romaneio, ns.numero_pedido sequencial_pedido,\n"
            "       ns.sequencial_nota SEQUENCIAL_NOTA_SAIDA,\n"
            "       CASE WHEN NVL(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END REENTREGA,\n"
            "       (SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA x JOIN ZORVA_VEN.PEDIDO y ON y.numero_pedido = x.numero_pedido\n"
            "         WHERE x.sequencial_romaneio = ns.sequencial_romaneio AND y.reentrega = 1) QTDE_REENTREGA\n"
            "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
            "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = n.id_nota_fiscal\n"
            "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
            " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 14)\n"
            " ORDER BY n.numero_documento"));
        t.Q_Romaneio->SetCachedUpdates(true);
        for (ui::TTabSheet* aba : {t.TabSheetMDFe, t.TabSheetCTe, t.TabSheetNFSe, t.TabSheetOrdemCompra, t.TabSheetViagem, t.TabSheetNFe})
            aba->setTabVisible(false);
        t.TabSheetRomaneio->setTabVisible(true);
        t.PageControl1->setActivePage(t.TabSheetRomaneio);
        t.btnDesfazer->setVisible(true);
        t.Q_Romaneio->Open();
        t.configurarParametrosEDoc();
        t.carregarModosNFe();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        t.ShowModal();
    }

    // Leaves only these rows of the loading list ticked.
    void marcarRomaneio(const QList<qint64>& ids)
    {
        db::Dataset& lista = *tela->Q_Romaneio;
        for (lista.First(); !lista.Eof(); lista.Next()) {
            lista.Edit();
            lista.FieldByName(QStringLiteral("SEL")).SetAsInteger(ids.contains(lista.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsInteger()) ? 1 : 0);
            lista.Post();
        }
        lista.First();
    }

    // The NF-e page of one NF-e, shown and driven.
    void abrirNFe(qint64 id, const std::function<void(test::FormDriver&)>& usar)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        TNFe nfe;
        tela->gerenciarNFe(int(id), nfe);
    }

    QList<fakes::FakeRequest> pedidos(const QByteArray& fim) const
    {
        QList<fakes::FakeRequest> r;
        for (const auto& p : manager.requests())
            if (p.path.endsWith(fim))
                r << p;
        return r;
    }
};

} // namespace zorva::edoc_test
