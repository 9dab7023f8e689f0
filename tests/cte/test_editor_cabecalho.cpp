// Fields of the head of the CT-e with rules of their own: the carrier route between the parties'
// postal codes, the CIOT registration, and the DIFAL rates a typed CT-e lets the user change.
#include "test_editor_fixture.h"

#include "cte/U_CteApoio.h"

namespace zorva::cte_test {
namespace {

using Cabecalho = Editor;

// Sender in CHAPECO, addressee in CASCAVEL; route 4 is registered from CASCAVEL to CHAPECO.
TEST_F(Cabecalho, ARouteRegisteredEitherWayBetweenThePartiesIsAcceptedAndAnyOtherRefused)
{
    cte(9001, {{"ID_CIDADE_FIM_PRESTACAO", 5}, {"ID_ROTA_TRANSPORTADORA", QVariant()}});
    dbside::pkg_cte::atualizarParte(db, 9001, dbside::pkg_cte::Parte::Destinatario, 203);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        e.localizaRotaDefault();
        EXPECT_EQ(valor("ID_ROTA_TRANSPORTADORA").toInt(), 4);
        EXPECT_EQ(valor("DESCRICAO_ROTA").toString(), QStringLiteral("CASCAVEL X CHAPECO"));
        EXPECT_EQ(valor("DISTANCIA_ROTA").toInt(), 300);

        f.focus(QStringLiteral("edtRota"));
        define("ID_ROTA_TRANSPORTADORA", 1);
        script.acknowledge(QStringLiteral("ATENÇÃO! Rota não localizado, por favor verifique!"));
        EXPECT_FALSE(f.focus(QStringLiteral("edtDataSaida")));
        EXPECT_TRUE(valor("DESCRICAO_ROTA").isNull());
        EXPECT_TRUE(valor("DISTANCIA_ROTA").isNull());

        define("ID_ROTA_TRANSPORTADORA", 4);
        EXPECT_TRUE(f.focus(QStringLiteral("edtDataSaida")));
        EXPECT_EQ(valor("DESCRICAO_ROTA").toString(), QStringLiteral("CASCAVEL X CHAPECO"));
        descarta(f);
    });
}

TEST_F(Cabecalho, TheCiotTakesDigitsOnlyAndNamesTheIssuerResponsible)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsTransporte);
        f.type(QStringLiteral("dbeCIOT"), QStringLiteral("12ab-34"));
        f.focus(QStringLiteral("edtResponsavelCIOT"));
        EXPECT_EQ(valor("REGISTRO_CIOT").toString(), QStringLiteral("1234"));
        EXPECT_EQ(valor("EMITENTE_CNPJ").toString(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(valor("CNPJ_RESPONSAVEL_CIOT").toString(), QStringLiteral("11222333000181"));
        descarta(f);
    });
}

TEST_F(Cabecalho, OnlyATypedCteLetsTheDifalRatesBeTypedAndANegativeDifferenceShowsRed)
{
    struct Caso {
        const char* origem;
        bool editavel;
    };
    qint64 id = 9001;
    for (const Caso& caso : {Caso{"M", true}, Caso{"V", false}}) {
        SCOPED_TRACE(caso.origem);
        cte(id, {{"ORIGEM", caso.origem}, {"DIFA_ALIQUOTA_UF_DESTINO", 7.0}});
        componente(id, 1000.00);
        ASSERT_LT(gravado(id, "DIFA_VALOR_ICMS_UF_DESTINO").toDouble(), 0);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            for (ui::TcxDBCalcEdit* taxa :
                {e.edtDifaAliquotaUFDestino, e.edtDifaPercentualPobreza, e.edtAliquotaReducaoUfDest}) {
                EXPECT_EQ(taxa->ReadOnly(), !caso.editavel) << taxa->objectName().toStdString();
                EXPECT_EQ(taxa->Color(), caso.editavel ? ui::clWhite : ui::clBtnFace);
            }
            if (caso.editavel) {
                EXPECT_EQ(CorFonte(e.edtDifaValorICMSDestino), ui::clRed);
            }
            f.click(QStringLiteral("B_Sair"));
        });
    }
}

} // namespace
} // namespace zorva::cte_test
