// Technical-note validity: the "in force" rule as a table of dates, the stored function's look-up
// by note, company, model, version and environment, the MDF-e look-ups of the manager screen, the
// environment letter and the payment-code gate of note 2020.006.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/layouts/VigenciaNotaTecnica.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

QDateTime dia(int ano, int mes, int d, int hora = 0, int minuto = 0)
{
    return QDateTime(QDate(ano, mes, d), QTime(hora, minuto));
}

struct CasoVigor {
    const char* nome;
    QDateTime vigencia;
    QDateTime agora;
    bool emVigor;
};

class RegraVigor : public testing::TestWithParam<CasoVigor> {};

TEST_P(RegraVigor, DepoisDaReferenciaENaoDepoisDoServidor)
{
    EXPECT_EQ(notaTecnicaVigente(GetParam().vigencia, GetParam().agora), GetParam().emVigor);
}

const CasoVigor kVigor[] = {
    {"SemData", QDateTime(), dia(2025, 1, 1), false},
    {"DataDeReferencia", dia(2021, 1, 1), dia(2025, 1, 1), false},
    {"AntesDaReferencia", dia(2020, 6, 1), dia(2025, 1, 1), false},
    {"DataNulaDoBanco", dia(1899, 12, 30), dia(2025, 1, 1), false},
    {"UmMinutoDepoisDaReferencia", dia(2021, 1, 1, 0, 1), dia(2025, 1, 1), true},
    {"IgualAoServidor", dia(2022, 4, 4, 10, 0), dia(2022, 4, 4, 10, 0), true},
    {"UmMinutoDepoisDoServidor", dia(2022, 4, 4, 10, 1), dia(2022, 4, 4, 10, 0), false},
    {"Futura", dia(2030, 1, 1), dia(2025, 1, 1), false},
};
INSTANTIATE_TEST_SUITE_P(Datas, RegraVigor, testing::ValuesIn(kVigor), test::CaseName());

struct CasoLetra {
    const char* nome;
    const char* rotulo;
    const char* letra;
};

class LetraAmbiente : public testing::TestWithParam<CasoLetra> {};

TEST_P(LetraAmbiente, PrimeiraLetraOuP)
{
    EXPECT_EQ(letraAmbiente(QString::fromUtf8(GetParam().rotulo)), QLatin1String(GetParam().letra));
}

const CasoLetra kLetras[] = {{"Producao", "Produção", "P"}, {"Homologacao", "Homologação", "H"},
                             {"Minuscula", "homologação", "H"}, {"Vazio", "", "P"}, {"Brancos", "   ", "P"}};
INSTANTIATE_TEST_SUITE_P(Rotulos, LetraAmbiente, testing::ValuesIn(kLetras), test::CaseName());

struct CasoPagamento {
    const char* nome;
    const char* codigo;
    QDate hoje;
    bool recusado;
};

class PortaoPagamento : public testing::TestWithParam<CasoPagamento> {};

TEST_P(PortaoPagamento, Codigos16A19SoDepoisDaReferencia)
{
    EXPECT_EQ(codigoPagamentoAntesDaVigencia(QLatin1String(GetParam().codigo), GetParam().hoje, dia(2021, 4, 5)),
              GetParam().recusado);
}

const CasoPagamento kPagamentos[] = {
    {"Pix16Antes", "16", QDate(2021, 4, 4), true},      {"Pix17Antes", "17", QDate(2021, 4, 4), true},
    {"Codigo18Antes", "18", QDate(2021, 1, 1), true},   {"Codigo19Antes", "19", QDate(2021, 4, 4), true},
    {"Codigo17NoDia", "17", QDate(2021, 4, 5), false},  {"Codigo17Depois", "17", QDate(2022, 1, 1), false},
    {"Boleto15Antes", "15", QDate(2021, 4, 4), false},  {"Outros99Antes", "99", QDate(2021, 4, 4), false},
    {"Codigo20Antes", "20", QDate(2021, 4, 4), false},
};
INSTANTIATE_TEST_SUITE_P(Codigos, PortaoPagamento, testing::ValuesIn(kPagamentos), test::CaseName());

class VigenciaNaBase : public testing::Test {
protected:
    void SetUp() override
    {
        int id = 0;
        for (const auto& [nota, modelo, versao, ambiente, empresa, data] :
             {std::tuple{"2020.006", "55", 1.10, "P", QVariant(), dia(2021, 4, 5)},
              {"2020.006", "55", 1.10, "H", QVariant(), dia(2021, 3, 1)},
              {"2020.006", "55", 1.10, "P", QVariant(7), dia(2021, 9, 1)},
              {"2020.006", "55", 1.20, "P", QVariant(), dia(2022, 4, 4)},
              {"2020.006", "65", 1.10, "P", QVariant(), dia(2021, 5, 3)},
              {"2021.001", "58", 1.01, "P", QVariant(), dia(2021, 8, 2)},
              {"2021.001", "58", 1.01, "H", QVariant(), dia(2030, 1, 1)}}) {
            db.insert(QStringLiteral("ZORVA_PDV.VIGENCIA_NOTA_TECNICA"),
                      {{"ID_VIGENCIA_NOTA_TECNICA", ++id}, {"CODIGO_TECNICO", nota}, {"MODELO_DOCUMENTO", modelo},
                       {"VERSAO", versao}, {"AMBIENTE", ambiente}, {"CODIGO_EMPRESA", empresa}, {"DATA_VIGENCIA", data}});
        }
    }

    test::TestDatabase db;
};

struct CasoBusca {
    const char* nome;
    const char* nota;
    QVariant empresa;
    const char* modelo;
    double versao;
    const char* ambiente;
    QDateTime esperado;
};

class BuscaVigencia : public VigenciaNaBase, public testing::WithParamInterface<CasoBusca> {};

TEST_P(BuscaVigencia, PorNotaEmpresaModeloVersaoEAmbiente)
{
    const auto& c = GetParam();
    EXPECT_EQ(buscarVigenciaNotaTecnica(db, QLatin1String(c.nota), c.empresa, QLatin1String(c.modelo), c.versao,
                                        QLatin1String(c.ambiente)),
              c.esperado);
}

const CasoBusca kBuscas[] = {
    {"TodasAsEmpresas", "2020.006", 1, "55", 1.10, "P", dia(2021, 4, 5)},
    {"Homologacao", "2020.006", 1, "55", 1.10, "H", dia(2021, 3, 1)},
    {"EmpresaComDataPropria", "2020.006", 7, "55", 1.10, "P", dia(2021, 9, 1)},
    {"OutraVersao", "2020.006", 1, "55", 1.20, "P", dia(2022, 4, 4)},
    {"OutroModelo", "2020.006", 1, "65", 1.10, "P", dia(2021, 5, 3)},
    {"ModeloVazioE55", "2020.006", 1, "", 1.10, "P", dia(2021, 4, 5)},
    {"VersaoSemData", "2020.006", 1, "55", 1.00, "P", QDateTime()},
    {"NotaDesconhecida", "2099.001", 1, "55", 1.10, "P", QDateTime()},
};
INSTANTIATE_TEST_SUITE_P(Consultas, BuscaVigencia, testing::ValuesIn(kBuscas), test::CaseName());

class VigenciaMDFe : public VigenciaNaBase {
protected:
    void SetUp() override
    {
        VigenciaNaBase::SetUp();
        db.insert(QStringLiteral("ZORVA_FIS.MDFE"), {{"ID_MDFE", 1}, {"CODIGO_EMPRESA", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.MDFE"), {{"ID_MDFE", 2}, {"CODIGO_EMPRESA", 1}, {"MODELO_CODIGO_DOCUMENTO", "55"}});
    }

    test::ScriptedInteraction interacao;
    TF_eDoc tela;
};

TEST_F(VigenciaMDFe, EmpresaEModeloDoManifesto)
{
    double empresa = 0;
    QString modelo;
    EXPECT_TRUE(tela.buscarEmpresaModeloMDFe(1, empresa, modelo));
    EXPECT_EQ(empresa, 1);
    EXPECT_EQ(modelo, QStringLiteral("58")) << "a null model is 58";
    EXPECT_FALSE(tela.buscarEmpresaModeloMDFe(99, empresa, modelo));
}

TEST_F(VigenciaMDFe, ManifestoSemLinhaUsaAReferenciaENadaVigora)
{
    EXPECT_EQ(tela.buscarVigenciaNotaTecnicaMDFe(QStringLiteral("2021.001"), 1.01, 99), dia(2021, 1, 1));
    EXPECT_FALSE(tela.notaTecnica2021001VigenteMDFe(99));
}

TEST_F(VigenciaMDFe, SemRotuloDeAmbienteUsaProducao)
{
    EXPECT_EQ(tela.buscarVigenciaNotaTecnicaMDFe(QStringLiteral("2021.001"), 1.01, 1), dia(2021, 8, 2));
    EXPECT_TRUE(tela.notaTecnica2021001VigenteMDFe(1));
    EXPECT_FALSE(tela.notaTecnica2021001VigenteMDFe(2)) << "the note has no date for model 55";
}

TEST_F(VigenciaMDFe, RotuloDeHomologacaoUsaH)
{
    auto* rotulo = new QLabel(QStringLiteral("Homologação"), &tela);
    rotulo->setObjectName(QStringLiteral("lblAmbiente"));
    EXPECT_EQ(tela.buscarVigenciaNotaTecnicaMDFe(QStringLiteral("2021.001"), 1.01, 1), dia(2030, 1, 1));
    EXPECT_FALSE(tela.notaTecnica2021001VigenteMDFe(1)) << "a date after the server's clock";
}

TEST_F(VigenciaMDFe, DataNulaDoBancoVira30De12De1899)
{
    EXPECT_EQ(tela.buscarDataVigenciaNotaTecnica(QStringLiteral("2099.001"), QStringLiteral("55"), QStringLiteral("P"), 1.0, 1),
              dia(1899, 12, 30));
}

} // namespace
} // namespace zorva::edoc_test
