// The trip and MDF-e tabs beside a loading list: a loading list whose invoice travelled on a trip
// shows that trip's CT-e; the MDF-es of the loading list (or of its master list) show on the
// MDF-e tab; from a trip alone, the MDF-es carrying its CT-es. Each tab only when it has rows.
#include "TelaEDocFixture.h"

#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoRows.h"
#include "main/CaseName.h"
#include "platform/db/Field.h"

namespace zorva::edoc_test {
namespace {

using dbside::insertRow;

// Loading list 1 (demo) holds invoice 1001, outgoing note 1.
class ViagemRomaneio : public TelaEDocFixture {
protected:
    ViagemRomaneio()
    {
        dbside::loadNFeDemoData(db);
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
    }

    // CT-e 9001 (number 777) of trip 300, made for the loading list's outgoing note 1.
    void cteDaViagem()
    {
        insertRow(db, "ZORVA_FIS.CTE_VIAGEM", {{"ID_CTE_VIAGEM", 300}});
        insertRow(db, "ZORVA_FIS.CTE", {{"ID_CTE", 9001}, {"CODIGO_EMPRESA", 1}, {"ID_CTE_VIAGEM", 300},
                                        {"SEQUENCIAL_NOTA_SAIDA", 1}, {"NUMERO_DOCUMENTO", 777}, {"FECHADO", 1},
                                        {"SITUACAO", "D"}});
        insertRow(db, "ZORVA_FIS.CTE_VIAGEM_PEDIDO", {{"ID_CTE_PEDIDO", 1}, {"ID_CTE_VIAGEM", 300}, {"ID_CTE", 9001}});
    }

    // A closed MDF-e of this number on a loading list.
    void mdfe(int id, int numero, const QVariant& romaneio, const char* fechamento = "F")
    {
        insertRow(db, "ZORVA_FIS.MDFE", {{"ID_MDFE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_MDFE", numero},
                                         {"SEQUENCIAL_ROMANEIO", romaneio}, {"SITUACAO_MDFE", "D"},
                                         {"SITUACAO_FECHAMENTO", fechamento}});
    }

    QStringList abasVisiveis()
    {
        QStringList r;
        for (ui::TTabSheet* aba : {tela->TabSheetMDFe, tela->TabSheetRomaneio, tela->TabSheetViagem})
            if (aba->TabVisible())
                r << aba->objectName();
        return r;
    }

    static QStringList coluna(db::Dataset& q, const char* campo)
    {
        QStringList r;
        if (!q.Active())
            return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QString::fromLatin1(campo)).AsString();
        return r;
    }
};

struct CasoLigacao {
    const char* nome;
    std::function<void(ViagemRomaneio&)> preparar;
    QStringList abas;
    QStringList ctes;
    QStringList mdfes;
};

class LigacaoRomaneio : public ViagemRomaneio, public testing::WithParamInterface<CasoLigacao> {
public:
    using ViagemRomaneio::cteDaViagem;
    using ViagemRomaneio::db;
    using ViagemRomaneio::mdfe;
};

TEST_P(LigacaoRomaneio, OffersTheTripAndMDFeTabsThatHaveDocuments)
{
    const CasoLigacao& caso = GetParam();
    caso.preparar(*this);
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    bool mostrou = false;
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        mostrou = true;
        EXPECT_EQ(abasVisiveis(), caso.abas);
        EXPECT_EQ(coluna(*tela->Q_Viagem, "NUMERO_DOCUMENTO"), caso.ctes);
        EXPECT_EQ(coluna(*tela->Q_MDFe, "NUMERO_MDFE"), caso.mdfes);
        f.close();
    });
    GravaClausulaIn(14, 1);
    tela->gerenciarRomaneio();
    EXPECT_TRUE(mostrou);
    // The trip and loading list are remembered for the trip page only when a trip was found.
    EXPECT_EQ(tela->v_id_viagem_romaneio, caso.ctes.isEmpty() ? 0 : 300);
    EXPECT_EQ(tela->v_sequencial_romaneio_viagem, caso.ctes.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Romaneio, LigacaoRomaneio,
    testing::Values(
        CasoLigacao{"semViagemNemMDFe", [](ViagemRomaneio&) {}, {"TabSheetRomaneio"}, {}, {}},
        CasoLigacao{"viagemSemMDFe", [](ViagemRomaneio& t) { static_cast<LigacaoRomaneio&>(t).cteDaViagem(); },
                    {"TabSheetRomaneio", "TabSheetViagem"}, {"777"}, {}},
        CasoLigacao{"mdfeDoRomaneio",
                    [](ViagemRomaneio& t) {
                        auto& l = static_cast<LigacaoRomaneio&>(t);
                        l.cteDaViagem();
                        l.mdfe(601, 61, 1);
                        l.mdfe(602, 62, 5); // another loading list's
                    },
                    {"TabSheetMDFe", "TabSheetRomaneio", "TabSheetViagem"}, {"777"}, {"61"}},
        CasoLigacao{"mdfeDoRomaneioMestre",
                    [](ViagemRomaneio& t) {
                        auto& l = static_cast<LigacaoRomaneio&>(t);
                        insertRow(l.db, "ZORVA_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 2}});
                        l.db.exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 2, "
                                                 "TRANSBORDO_CARGA = 1 WHERE SEQUENCIAL_ROMANEIO = 1"));
                        l.mdfe(603, 63, 2);
                    },
                    {"TabSheetMDFe", "TabSheetRomaneio"}, {}, {"63"}},
        // An MDF-e not yet closed for issue is found but not listed: the tab stays hidden.
        CasoLigacao{"mdfeNaoFechado", [](ViagemRomaneio& t) { static_cast<LigacaoRomaneio&>(t).mdfe(604, 64, 1, "A"); },
                    {"TabSheetRomaneio"}, {}, {}}),
    test::CaseName());

// From a trip with the loading-list tab hidden: the MDF-es that carry the trip's CT-es.
TEST_F(ViagemRomaneio, ATripOffersTheMDFesCarryingItsCTes)
{
    cteDaViagem();
    mdfe(605, 65, QVariant());
    mdfe(606, 66, QVariant());
    insertRow(db, "ZORVA_FIS.MDFE_DOCUMENTO", {{"ID_MDFE_DOCUMENTO", 1}, {"ID_MDFE", 605}, {"MODELO_TIPO", 1}, {"ID_CTE", 9001}});
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    for (ui::TTabSheet* aba : {tela->TabSheetMDFe, tela->TabSheetRomaneio, tela->TabSheetViagem})
        aba->setTabVisible(aba == tela->TabSheetViagem);
    tela->verificarMDFeViagem(301); // a trip without MDF-es
    EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("TabSheetViagem")});
    tela->verificarMDFeViagem(300);
    EXPECT_EQ(abasVisiveis(), (QStringList{QStringLiteral("TabSheetMDFe"), QStringLiteral("TabSheetViagem")}));
    EXPECT_EQ(coluna(*tela->Q_MDFe, "NUMERO_MDFE"), QStringList{QStringLiteral("65")});
}

} // namespace
} // namespace zorva::edoc_test
