// The review form's tax page: what the file settles is locked, the situations' tax types lock and
// clear the edits, unknown codes keep the focus, the PIS/COFINS rates give the values.
#include "FixtureRevisao.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorva::cte_import_test {
namespace {

TEST_F(RevisaoImportacao, WhatTheFileSettlesIsLockedAndShownInItsFormats)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        for (const char* campo : {"edtImpSituacaoTributaria", "edtImpCfop", "edtImpAliquota", "edtImpAliquotaReducao",
                                  "edtImpBaseCalculo", "edtImpValorImposto"})
            EXPECT_TRUE(travado(f, campo)) << campo;
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtImpSituacaoTributaria")).Color(), ui::clInactiveBorder);
        EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("btnPesquisaCfop")).isEnabled());
        EXPECT_TRUE(f.find<ui::TDBMemo>(QStringLiteral("mmoObservacoesGerais")).ReadOnly()) << "the file has remarks";
        EXPECT_TRUE(f.find<ui::TDBMemo>(QStringLiteral("mmoInformacoesAdicionais")).ReadOnly());
        EXPECT_EQ(texto(f, "edtImpBaseCalculo"), QStringLiteral("1.500,50"));
        EXPECT_EQ(texto(f, "edtImpValorImposto"), QStringLiteral("180,06"));
        EXPECT_EQ(texto(f, "edtNomeCfop"), QStringLiteral("TRANSPORTE"));
        EXPECT_EQ(texto(f, "edtEmitenteCnpj"), QStringLiteral("11.222.333/0001-81")) << "the register's issuer";
        EXPECT_EQ(texto(f, "edtEmitenteInscricao"), QStringLiteral("255.123.456"));
        EXPECT_EQ(texto(f, "edtEmitenteRazaoSocial"), QStringLiteral("TRANSPORTES SERRA ACIMA LTDA"));
        EXPECT_EQ(texto(f, "edtValorCarga"), QStringLiteral("85.000,00"));
        EXPECT_EQ(texto(f, "edtFimPrestacaoCidade"), QStringLiteral("SAO PAULO"));
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(RevisaoImportacao, UnderSimplesNacionalTheSituationComesFromTheRuleAndIsLocked)
{
    importa(QStringLiteral("cte_pessoa_fisica.xml"), [&](test::FormDriver& f) {
        EXPECT_EQ(texto(f, "edtImpSituacaoTributaria"), QStringLiteral("090"));
        EXPECT_EQ(texto(f, "edtDescSituacaoTributaria"), QStringLiteral("OUTROS (SIMPLES NACIONAL)"));
        f.click(QStringLiteral("B_Sair"));
    });
}

// The ICMS situation typed over the file's "20", which the register lacks when the import runs.
struct CasoIcms {
    const char* nome;
    const char* situacao;
    bool aliquotaTravada;
    bool reducaoTravada;
    const char* aliquota;
    const char* base;
    const char* valor;
};

class SituacaoIcms : public RevisaoImportacao, public ::testing::WithParamInterface<CasoIcms> {};

TEST_P(SituacaoIcms, LocksAndValuesFollowTheTaxType)
{
    const CasoIcms& caso = GetParam();
    importa(QStringLiteral("cte_toma4.xml"), [&](test::FormDriver& f) {
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}, {"DESCRICAO", "COM REDUCAO"},
                                                                    {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_TIPO_REDUCAO", 1}});
        EXPECT_FALSE(travado(f, "edtImpSituacaoTributaria")) << "the file's situation is not registered";
        ASSERT_TRUE(digita(f, "edtImpSituacaoTributaria", QLatin1String(caso.situacao)));
        EXPECT_EQ(travado(f, "edtImpAliquota"), caso.aliquotaTravada);
        EXPECT_EQ(travado(f, "edtImpAliquotaReducao"), caso.reducaoTravada);
        EXPECT_EQ(texto(f, "edtImpAliquota"), QLatin1String(caso.aliquota));
        EXPECT_EQ(texto(f, "edtImpBaseCalculo"), QLatin1String(caso.base));
        EXPECT_EQ(texto(f, "edtImpValorImposto"), QLatin1String(caso.valor));
        EXPECT_EQ(gravado("ICMS_CST").toString(), QLatin1String(caso.situacao)) << "written back on leaving";
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, SituacaoIcms,
    ::testing::Values(CasoIcms{"tributada_sem_reducao", "000", false, true, "12,00", "1.000,40", "120,05"},
                      CasoIcms{"tributada_com_reducao", "020", false, false, "12,00", "1.000,40", "120,05"},
                      // isenta: rate and reduction go, base and value come back from the staged row
                      CasoIcms{"isenta", "040", true, true, "0,00", "1.000,40", "120,05"}),
    test::CaseName());

TEST_F(RevisaoImportacao, AnUnknownIcmsSituationOrAnIncomingCfopKeepsTheFocus)
{
    db.exec(QStringLiteral("DELETE ZORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 6353"));
    importa(QStringLiteral("cte_toma4.xml"), [&](test::FormDriver& f) {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 5353}, {"NOME", "TRANSPORTE ESTADUAL"}, {"OPERACAO", "S"}});
        script.acknowledge(QStringLiteral("Situação Tributária ICMS não Cadastrado ou Não Encontrado!"));
        EXPECT_FALSE(digita(f, "edtImpSituacaoTributaria", QStringLiteral("999")));
        apaga(f);
        f.type(QStringLiteral("edtImpSituacaoTributaria"), QStringLiteral("000"));
        script.acknowledge(QStringLiteral("CFOP não Cadastrado ou Não Encontrado!"));
        EXPECT_FALSE(digita(f, "edtImpCfop", QStringLiteral("1353"))) << "an incoming operation";
        apaga(f);
        f.type(QStringLiteral("edtImpCfop"), QStringLiteral("5353"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
        EXPECT_EQ(texto(f, "edtNomeCfop"), QStringLiteral("TRANSPORTE ESTADUAL"));
        EXPECT_EQ(gravado("CFOP").toInt(), 5353);
        f.click(QStringLiteral("B_Sair"));
    });
}

// An annulment CT-e takes any CFOP of the register, incoming ones too; every other CT-e only
// outgoing ones, in the look-up and in the check.
struct CasoCfop {
    const char* nome;
    const char* tipoCte;
    const char* oferecidos;
    bool aceitaEntrada;
};

class CfopRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoCfop> {};

TEST_P(CfopRevisao, OffersAndAcceptsByTheKindOfCte)
{
    const CasoCfop& caso = GetParam();
    db.exec(QStringLiteral("DELETE ZORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 6353"));
    const QByteArray conteudo = variante(QStringLiteral("cte_toma4.xml"), QStringLiteral("<tpCTe>0</tpCTe>"),
                                         QStringLiteral("<tpCTe>%1</tpCTe>").arg(QLatin1String(caso.tipoCte)));
    QStringList oferecidos;
    importaConteudo(conteudo, [&](test::FormDriver& f) {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}, {"OPERACAO", "S"}});
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& pesquisa) {
            for (F_PesquisaGlobal5->Query->First(); !F_PesquisaGlobal5->Query->Eof(); F_PesquisaGlobal5->Query->Next())
                oferecidos << F_PesquisaGlobal5->Query->Fields(0).AsString();
            pesquisa.click(QStringLiteral("B_Cancela"));
        });
        abrePaginaDe(f, "edtImpCfop");
        ASSERT_TRUE(f.focus(QStringLiteral("edtImpCfop")));
        f.pressKey(Qt::Key_F3);
        if (!caso.aceitaEntrada)
            script.acknowledge(QStringLiteral("CFOP não Cadastrado ou Não Encontrado!"));
        EXPECT_EQ(digita(f, "edtImpCfop", QStringLiteral("1353")), caso.aceitaEntrada);
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(oferecidos.join(u',').toStdString(), caso.oferecidos);
}

INSTANTIATE_TEST_SUITE_P(Tipos, CfopRevisao,
                         ::testing::Values(CasoCfop{"normal", "0", "6353", false},
                                           CasoCfop{"anulacao", "2", "1353,6353", true}),
                         test::CaseName());

TEST_F(RevisaoImportacao, APisCofinsSituationTakesTheBaseAndTheRatesGiveTheValues)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        ASSERT_TRUE(digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("01")));
        EXPECT_EQ(texto(f, "edtDescSituacaoPisCofins"), QStringLiteral("TRIBUTAVEL"));
        EXPECT_EQ(texto(f, "edtBasePisCofins"), QStringLiteral("1.500,50"));
        ASSERT_TRUE(digita(f, "edtAliquotaPis", QStringLiteral("1,65")));
        ASSERT_TRUE(digita(f, "edtAliquotaCofins", QStringLiteral("7,6")));
        EXPECT_EQ(texto(f, "edtValorPis"), QStringLiteral("24,76"));
        EXPECT_EQ(texto(f, "edtValorCofins"), QStringLiteral("114,04"));
        EXPECT_DOUBLE_EQ(gravado("VALOR_COFINS").toDouble(), 114.04);
        ASSERT_TRUE(digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("06")));
        EXPECT_TRUE(travado(f, "edtAliquotaPis")) << "a rate of zero";
        EXPECT_EQ(texto(f, "edtValorPis"), QStringLiteral("0,00"));
        f.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::cte_import_test
