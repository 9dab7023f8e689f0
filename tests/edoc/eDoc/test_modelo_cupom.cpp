// The tax-book model of a point-of-sale coupon, read over the point of sale's connection: the
// code of the coupon's model, empty for a coupon without one and for a coupon that is not there.
#include "CupomFixture.h"

#include "main/CaseName.h"

namespace zorva::edoc_test {
namespace {

struct CasoModelo {
    const char* nome;
    const char* mudanca; // null: the fixture's coupons as they are
    double cupom;
    const char* modelo;
};

class ModeloDocumentoCupom : public CupomFixture, public testing::WithParamInterface<CasoModelo> {};

TEST_P(ModeloDocumentoCupom, CodigoDoModeloDoCupom)
{
    db.insert("ZORVA_PDV.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 2}, {"CODIGO", "55"}});
    if (GetParam().mudanca)
        db.exec(QString::fromUtf8(GetParam().mudanca));
    EXPECT_EQ(tela->buscarModeloDocumentoCupom(GetParam().cupom), QString::fromUtf8(GetParam().modelo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ModeloDocumentoCupom,
    testing::Values(CasoModelo{"NFCe", nullptr, kCupomAnonimo, "65"},
                    CasoModelo{"NFe", "UPDATE ZORVA_PDV.CUPOM SET ID_MODELO_DOCUMENTO_EFD = 2 WHERE ID_CUPOM = 11", kCupomConsumidor, "55"},
                    CasoModelo{"CupomSemModelo", "UPDATE ZORVA_PDV.CUPOM SET ID_MODELO_DOCUMENTO_EFD = NULL WHERE ID_CUPOM = 10",
                               kCupomAnonimo, ""},
                    CasoModelo{"ModeloInexistente", "UPDATE ZORVA_PDV.CUPOM SET ID_MODELO_DOCUMENTO_EFD = 9 WHERE ID_CUPOM = 10",
                               kCupomAnonimo, ""},
                    CasoModelo{"CupomInexistente", nullptr, 999, ""}),
    test::CaseName());

} // namespace
} // namespace zorva::edoc_test
