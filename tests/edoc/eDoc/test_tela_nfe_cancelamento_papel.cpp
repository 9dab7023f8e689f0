// Cancellations of the loading-list page beyond the electronic one: invoices of a company that
// prints them on paper (the database package alone, no manager request), and a selection where
// one NF-e carries a devolution occurrence (named and left out, the other cancelled).
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001;      // NF-e 5001, order 4512
constexpr qint64 kExportacao = 1004; // NF-e 5004, order 4600
const QString kJustificativa = QStringLiteral("Nota impressa com o endereco errado");

class CancelamentoRomaneio : public TelaNFeFixture {
protected:
    CancelamentoRomaneio()
    {
        situacao(kVenda, "A");
        situacao(kExportacao, "A");
    }

    // Ticks these rows, clicks "Cancela", confirms and types the justification.
    void cancelar(const QList<qint64>& ids, const std::function<void()>& antesDoClique = {})
    {
        abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver& f) {
            marcarRomaneio(ids);
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnCancela"));
            log = tela->RichProgresso->Lines();
            vermelho = linhas(ui::clRed);
            EXPECT_TRUE(tela->btnCancela->isEnabled());
        });
    }

    void confirmar()
    {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
            d.click(QStringLiteral("B_Sair"));
        });
    }

    QStringList log, vermelho;
};

// ---- Paper invoices ----

class CancelamentoPapel : public CancelamentoRomaneio {
protected:
    CancelamentoPapel()
    {
        if (db.count(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1")) == 0)
            db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 0 WHERE CODIGO_EMPRESA = 1"));
    }
};

TEST_F(CancelamentoPapel, SoOPacoteDoBancoSemOManager)
{
    cancelar({kVenda}, [&] { confirmar(); });
    EXPECT_EQ(nota(kVenda, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_FALSE(nota(kVenda, "DATA_CANCELAMENTO").isEmpty());
    // The package decides the paper invoice's state; the screen writes none.
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(nota(kExportacao, "JUSTIFICATIVA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(pedidos("/nfe/cancela").isEmpty());
    EXPECT_TRUE(vermelho.isEmpty()) << vermelho.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());
}

// A package that refuses: nothing stays, the refusal is in red, and only where the company is
// not in Paraguay the error box points to it (there the red line opens its own box).
struct CasoPais {
    const char* nome;
    int pais;
    const char* caixa;
};

class PacoteRecusaPapel : public CancelamentoPapel, public testing::WithParamInterface<CasoPais> {};

TEST_P(PacoteRecusaPapel, NadaFicaEARecusaEDita)
{
    if (db.count(QStringLiteral("ZORVA.CONFIG_ZORVA"), {}) == 0)
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CODIGO_PAIS_EMPRESA", GetParam().pais}});
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_PAIS_EMPRESA = :p"), {{"p", GetParam().pais}});
    db.connection().routines().add(QStringLiteral("ZORVA_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE"), db::RoutineAccess::Writes,
                                   [](db::Connection& c, db::RoutineArgs& a) -> QVariant {
                                       db::Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET JUSTIFICATIVA_CANCELAMENTO = 'x' "
                                                                        "WHERE ID_NOTA_FISCAL = :id"),
                                                      {{QStringLiteral("id"), db::argument(a, 0)}});
                                       throw db::DbError(QStringLiteral("ORA-20001: Nota com título já baixado."));
                                   });
    cancelar({kVenda}, [&] {
        confirmar();
        interacao.acknowledge(QString::fromUtf8(GetParam().caixa));
    });
    EXPECT_TRUE(nota(kVenda, "JUSTIFICATIVA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(nota(kVenda, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_EQ(vermelho.filter(QStringLiteral("Nota com título já baixado.")).size(), 1) << vermelho.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());
    const QStringList caixas = interacao.messages();
    EXPECT_EQ(caixas.filter(QStringLiteral("Ocorreu um erro durante o cancelamento da Nota.")).size(), GetParam().pais == 5860 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Paises, PacoteRecusaPapel,
                         testing::Values(CasoPais{"Brasil", 1058, "Ocorreu um erro durante o cancelamento da Nota.\nVerifique a "
                                                                  "mensagem destacada em vermelho no campo \"\"Progresso\"\" !"},
                                         CasoPais{"Paraguai", 5860, "Nota com título já baixado."}),
                         test::CaseName());

// A failure at the write of the paper cancellation (the package's one): the database as before,
// and the cancellation done again stores what an undisturbed one does.
TEST_F(CancelamentoPapel, FalhaNaEscritaRetomadaGuardaOCancelamento)
{
    const QStringList fora{QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")};
    const test::Snapshot antes = test::snapshot(db, fora);
    test::FaultInjector falhas(db);
    falhas.failAt(1);
    cancelar({kVenda}, [&] {
        confirmar();
        interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da Nota."));
    });
    ASSERT_TRUE(falhas.fired());
    falhas.clear();
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, fora)).isEmpty()) << test::diff(antes, test::snapshot(db, fora)).toStdString();
    EXPECT_EQ(vermelho.filter(test::FaultInjector::message()).size(), 1) << vermelho.join(QLatin1Char('|')).toStdString();

    cancelar({kVenda}, [&] { confirmar(); });
    EXPECT_EQ(nota(kVenda, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_FALSE(nota(kVenda, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// ---- A devolution occurrence in a selection of two ----

TEST_F(CancelamentoRomaneio, NotaComOcorrenciaDeDevolucaoFicaForaEAOutraECancelada)
{
    noManager(kVenda);
    noManager(kExportacao);
    db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
                           "ID_BOLETIM_OCORRENCIA_DEV, NUMERO_PEDIDO) VALUES (1, 1, 4600)"));
    cancelar({kVenda, kExportacao}, [&] {
        interacao.acknowledge(QStringLiteral("Nota fiscal [00005004] \ncontem Ocorrencia de Devolução não podendo ser cancelada!"));
        confirmar();
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(nota(kExportacao, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(nota(kExportacao, "JUSTIFICATIVA_CANCELAMENTO").isEmpty());
    const auto pedido = pedidos("/nfe/cancela");
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_EQ(pedido[0].param(QStringLiteral("ChaveNota")), chaveNota(kVenda));
    EXPECT_EQ(manager.document(chaveNota(kExportacao))->situacao, QStringLiteral("AUTORIZADA"));
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
