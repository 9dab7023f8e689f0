// The presets of a new row of the banks whose modality codes are data (Banrisul, Sofisa, Sicoob,
// Safra): what switching the modality empties and sets, what a stored row keeps; the banks' code
// lists opened for the row's bank; the default bar-code layout type of a bank.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "platform/ui/StdCtrls.h"

namespace zorva::modalidade_test {
namespace {

class Predefinicoes : public Modalidades {
protected:
    // A new row of the bank on the modality, shown as the editor shows it.
    void novaDoBanco(qint64 banco, const char* modalidade, const test::Values& colunas = {})
    {
        abre();
        criaEditor();
        novaLinha();
        define("CODIGO_BANCO_MODALIDADE", banco);
        define("MODALIDADE_PAGAMENTO", QString::fromLatin1(modalidade));
        for (const auto& [coluna, v] : colunas)
            define(coluna.toUtf8().constData(), v);
        tela->MainTable = modalidades.get();
        tela->FormShow(nullptr);
    }
    // The user picks another modality of the row.
    void trocaPara(const char* modalidade, const test::Values& antes = {})
    {
        for (const auto& [coluna, v] : antes)
            define(coluna.toUtf8().constData(), v);
        define("MODALIDADE_PAGAMENTO", QString::fromLatin1(modalidade));
        tela->ConfiguraTelaModalidade();
    }
    void esperado(const test::Values& colunas)
    {
        for (const auto& [coluna, v] : colunas) {
            SCOPED_TRACE(coluna.toStdString());
            if (v.isNull())
                EXPECT_TRUE(valor(coluna.toUtf8().constData()).isNull()) << valor(coluna.toUtf8().constData()).toString().toStdString();
            else
                EXPECT_EQ(valor(coluna.toUtf8().constData()).toString(), v.toString());
        }
    }
};

const test::Values kBoletoPreenchido = {{"CODIGO_BARRA_BOLETO", "34191090080012345678901234567890123456789012"},
                                        {"LINHA_DIGITAVEL_BLOCO1", "341910900"},
                                        {"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 12, 30), QTime())},
                                        {"ID_TIPO_CODBAR", 41}};

TEST_F(Predefinicoes, BanrisulDoBoletoParaDocEsvaziaOCodigoEGuardaAFinalidade)
{
    novaDoBanco(41, "30");
    // The supplier's CNPJ is on the row: the preset person type follows it.
    esperado({{"FINALIDADE_DOC", "3"}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11222333000181"},
              {"TIPO_CONTRIBUINTE", QVariant()}});
    trocaPara("03", kBoletoPreenchido);
    esperado({{"CODIGO_BARRA_BOLETO", QVariant()}, {"LINHA_DIGITAVEL_BLOCO1", QVariant()},
              {"DATA_VENCIMENTO_BOLETO", QVariant()}, {"ID_TIPO_CODBAR", QVariant()}, {"CODIGO_COMPENSACAO", "700"},
              {"FINALIDADE_DOC", "3"}, {"FINALIDADE_TED", "5"}, {"COMP_TIPO_SERVICO", "01"},
              {"INDICATIVO_FORMA_PAGAMENTO", "01"}});
    EXPECT_EQ(tela->V_ModalidadePagamento, QStringLiteral("03"));
    EXPECT_FALSE(ui::FindControl<QWidget>(tela, QStringLiteral("rgpBanrisulCamaraCompensacao"))->isEnabled());
}

TEST_F(Predefinicoes, BanrisulEntreCreditosGuardaOTipoDeLeiaute)
{
    novaDoBanco(41, "01");
    esperado({{"FINALIDADE_DOC", "20"}, {"CODIGO_COMPENSACAO", QVariant()}});
    trocaPara("41", {{"ID_TIPO_CODBAR", 41}});
    esperado({{"ID_TIPO_CODBAR", "41"}, {"CODIGO_COMPENSACAO", "018"}});
}

TEST_F(Predefinicoes, BanrisulCreditoGuardaAFinalidadeEscolhida)
{
    novaDoBanco(41, "01", {{"FINALIDADE_DOC", "07"}});
    esperado({{"FINALIDADE_DOC", "07"}});
}

TEST_F(Predefinicoes, BanrisulPixPorChaveTomaAChaveDoFornecedorEEsvaziaAConta)
{
    novaDoBanco(41, "01");
    trocaPara("45", {{"TIPO_CHAVE", "01"}, {"CHAVE_PIX", QVariant()}, {"CODIGO_BANCO_FORNECEDOR", 341},
                     {"CODIGO_AGENCIA_FORNECEDOR", "0501"}, {"CONTA_CORRENTE_FORNECEDOR", "44556"}});
    esperado({{"CODIGO_BANCO_FORNECEDOR", QVariant()}, {"CODIGO_AGENCIA_FORNECEDOR", QVariant()},
              {"CONTA_CORRENTE_FORNECEDOR", QVariant()}, {"TIPO_CHAVE", "02"},
              {"CHAVE_PIX", "financeiro@pecas.com.br"}, {"CODIGO_COMPENSACAO", "009"}});
    EXPECT_FALSE(ui::FindControl<QWidget>(tela, QStringLiteral("btnBanrisulBancoFornecedor"))
                     && ui::FindControl<QWidget>(tela, QStringLiteral("btnBanrisulBancoFornecedor"))->isEnabled());
}

TEST_F(Predefinicoes, BanrisulPixPorDadosBancariosGuardaAConta)
{
    novaDoBanco(41, "45");
    // The user picks bank data as the key kind and types the account; the screen is configured
    // again (another page shown, say).
    for (const auto& [coluna, v] : test::Values{{"TIPO_CHAVE", "05"}, {"CODIGO_BANCO_FORNECEDOR", 341},
                                                {"CODIGO_AGENCIA_FORNECEDOR", "0501"}, {"CONTA_CORRENTE_FORNECEDOR", "44556"}})
        define(coluna.toUtf8().constData(), v);
    tela->ConfiguraTelaModalidade();
    esperado({{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CODIGO_AGENCIA_FORNECEDOR", "0501"},
              {"CONTA_CORRENTE_FORNECEDOR", "44556"}});
}

struct CasoCredito {
    const char* nome;
    qint64 banco;
    const char* modalidade;
    QString compensacao;
    bool camaraHabilitada;
};

const CasoCredito kCreditos[] = {
    {"SofisaContaCorrente", 637, "01", {}, true},
    {"SofisaDoc", 637, "03", "700", false},
    {"SofisaTed", 637, "41", "018", false},
    {"SicoobContaCorrente", 756, "01", {}, true},
    {"SicoobTed", 756, "43", "018", false},
};

class CreditoSofisaSicoob : public Predefinicoes, public ::testing::WithParamInterface<CasoCredito> {};

TEST_P(CreditoSofisaSicoob, FinalidadeVinteSempreECamaraPeloCodigo)
{
    const CasoCredito& caso = GetParam();
    novaDoBanco(caso.banco, caso.modalidade, {{"FINALIDADE_DOC", "07"}, {"CODIGO_COMPENSACAO", "999"}});
    esperado({{"FINALIDADE_DOC", "20"}, {"FINALIDADE_TED", "5"}, {"COMP_TIPO_SERVICO", "01"},
              {"CODIGO_COMPENSACAO", caso.compensacao.isEmpty() ? QVariant() : QVariant(caso.compensacao)}});
    const char* camara = caso.banco == 637 ? "rgpSofisaCamaraCompensacao" : "cxDBRadioGroup28";
    EXPECT_EQ(ui::FindControl<QWidget>(tela, QLatin1String(camara))->isEnabled(), caso.camaraHabilitada);
}

INSTANTIATE_TEST_SUITE_P(Bancos, CreditoSofisaSicoob, ::testing::ValuesIn(kCreditos), zorva::test::CaseName());

TEST_F(Predefinicoes, SicoobTributoEsvaziaAReferenciaForaDoDarfNormal)
{
    novaDoBanco(756, "16", {{"NUMERO_REFERENCIA_TRIBUTO", "123"}});
    esperado({{"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"FINALIDADE_DOC", "3"}, {"TIPO_CONTRIBUINTE", "2"}});
    trocaPara("17", {{"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"CODIGO_COMPENSACAO", "018"}});
    esperado({{"NUMERO_REFERENCIA_TRIBUTO", QVariant()}, {"CODIGO_COMPENSACAO", QVariant()}});
}

TEST_F(Predefinicoes, LinhaGravadaNaoMuda)
{
    insereModalidade(901, test::Com({{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "31"}, {"VALOR", 10.0}},
                                    {{"CODIGO_BARRA_BOLETO", "34191090080012345678901234567890123456789012"}}));
    abre();
    criaEditor();
    modalidades->Edit();
    tela->MainTable = modalidades.get();
    tela->FormShow(nullptr);
    trocaPara("01");
    esperado({{"CODIGO_BARRA_BOLETO", "34191090080012345678901234567890123456789012"}});
}

TEST_F(Predefinicoes, ListasDoBancoDaLinha)
{
    for (const auto& [banco, codigo] : {std::pair{41, "20"}, {41, "07"}, {756, "01"}})
        db.insert(QStringLiteral("ZORVA_FIN.CODIGO_PAGAMENTO_BANCO"),
                  {{"CODIGO_BANCO", banco}, {"LISTA", "FINALIDADE_DOC"}, {"CODIGO", codigo}, {"DESCRICAO", codigo}});
    db.insert(QStringLiteral("ZORVA_FIN.CODIGO_PAGAMENTO_BANCO"),
              {{"CODIGO_BANCO", 41}, {"LISTA", "FINALIDADE_TED"}, {"CODIGO", "5"}, {"DESCRICAO", "Fornecedores"}});
    novaDoBanco(41, "01");
    ASSERT_NE(tela->Q_FinalidadeDocPagto, nullptr);
    EXPECT_EQ(tela->Q_FinalidadeDocPagto->RecordCount(), 2);
    EXPECT_EQ(tela->Q_FinalidadeTedPagto->RecordCount(), 1);
    EXPECT_EQ(tela->Q_CompTipoServicoPagto->RecordCount(), 0);
    EXPECT_EQ(tela->Q_ModalidadePagFor->RecordCount(), 5) << "the fixture's five Banrisul codes";
    EXPECT_EQ(tela->Q_ModalidadePagFor->FieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).AsString(), QStringLiteral("01"));
}

TEST_F(Predefinicoes, TipoCodBarPadraoDoBanco)
{
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 7}, {"CODIGO_BANCO", 341}, {"CODIGO_BARRA_PADRAO", 0}});
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 8}, {"CODIGO_BANCO", 341}, {"CODIGO_BARRA_PADRAO", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 9}, {"CODIGO_BANCO", 237}, {"CODIGO_BARRA_PADRAO", 0}});
    EXPECT_EQ(TipoCodBarPadrao(341), 8);
    EXPECT_EQ(TipoCodBarPadrao(237), 0) << "a bank with types but no default";
    EXPECT_EQ(TipoCodBarPadrao(1), 0) << "a bank without types";
}

} // namespace
} // namespace zorva::modalidade_test
