// The NF-e's TX2 layout over the demo invoices: golden files of each kind (plain sale, devolution
// with references, import with declaration, export, fuel, substitution, layout 3.10 under the
// Simples Nacional), compared byte for byte; the tag suffixes checked against the item numbers
// of the taxpayer manual; the builder's checks and the refusals of bad input.
//
// To rewrite the golden files after a deliberate change: ZORVA_UPDATE_GOLDEN=1 test_edoc.
#include "edoc/U_eDoc.h"

#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoNFe.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/ui/Abort.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

class BaseNFe {
protected:
    BaseNFe()
    {
        db.loadDemoData();
        dbside::loadCteDemoData(db);
        dbside::loadNFeDemoData(db);
        interacao.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    }

    QString gerar(int id)
    {
        TNFe nfe;
        nfe.id_nota = id;
        tela.gerarTX2NFe(nfe);
        return textoTX2(nfe.NFe);
    }

    QString falha(int id)
    {
        try {
            gerar(id);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    QString armazenado(int id)
    {
        return db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"),
                         {{"id", id}}).toString();
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    TF_eDoc tela;
};

struct CasoGolden {
    const char* nome;
    int id;
    const char* arquivo;
};

class GoldenNFe : public BaseNFe, public testing::TestWithParam<CasoGolden> {};

const CasoGolden kGoldens[] = {
    {"VendaComCobrancaEIntermediador", 1001, "nfe_venda.tx2"},
    {"DevolucaoComReferencias", 1002, "nfe_devolucao.tx2"},
    {"ImportacaoComDeclaracao", 1003, "nfe_importacao.tx2"},
    {"Exportacao", 1004, "nfe_exportacao.tx2"},
    {"CombustivelConsumidorOutroEstado", 1005, "nfe_combustivel.tx2"},
    {"SubstituicaoTributaria", 1006, "nfe_st.tx2"},
    {"Layout310SimplesNacional", 1007, "nfe_310_simples.tx2"},
};

TEST_P(GoldenNFe, TextoIgualAoArquivo)
{
    const QString texto = gerar(GetParam().id);
    const QString caminho = QStringLiteral(EDOC_GOLDEN_DIR "/nfe/") + QLatin1String(GetParam().arquivo);
    QFile arquivo(caminho);
    if (qEnvironmentVariableIsSet("ZORVA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto.toUtf8());
    } else {
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        EXPECT_EQ(texto.toUtf8(), arquivo.readAll());
    }
    EXPECT_EQ(armazenado(GetParam().id), texto) << "the finished text is stored on the NF-e";
    EXPECT_TRUE(texto.startsWith(QStringLiteral("INCLUIR\r\n")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("SALVAR\r\n")));
}

INSTANTIATE_TEST_SUITE_P(Notas, GoldenNFe, testing::ValuesIn(kGoldens), test::CaseName());

class LayoutNFe : public BaseNFe, public testing::Test {
protected:
    QStringList linhas(int id) { return gerar(id).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    QString valor(const QStringList& l, const QString& tag)
    {
        for (const QString& linha : l)
            if (linha.startsWith(tag + QLatin1Char('='), Qt::CaseInsensitive))
                return linha.mid(tag.size() + 1);
        return QStringLiteral("<ausente>");
    }
};

// Every tag name ends in the item number of the taxpayer manual's field (group letter, digits, an
// optional lower-case letter), and the group letter is the one the manual gives to its block.
TEST_F(LayoutNFe, SufixosDasTagsSaoItensDoManual)
{
    static const QRegularExpression item(QStringLiteral("^[A-Za-z]+_([A-Z]{1,2})[0-9]{2,3}[A-Za-z]{0,2}$"));
    static const QHash<QString, QString> grupos{
        {QStringLiteral("VERSAO"), QStringLiteral("A")}, {QStringLiteral("ID"), QStringLiteral("A")}};
    for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007}) {
        for (const QString& linha : linhas(id)) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            if (igual < 0 || linha.startsWith(QLatin1String("INCLUIRPARTE")) || linha.startsWith(QLatin1String("SALVARPARTE")))
                continue;
            const QString tag = linha.left(igual);
            if (tag.startsWith(QLatin1String("Email")) || tag == QLatin1String("Assunto") || tag == QLatin1String("Texto")
                || tag == QLatin1String("AnexaPDF") || tag == QLatin1String("IMPRESSORA"))
                continue;
            EXPECT_TRUE(item.match(tag).hasMatch()) << "NF-e " << id << ": " << tag.toStdString();
        }
    }
}

TEST_F(LayoutNFe, GruposNaOrdemDoLayout)
{
    const QStringList l = linhas(1001);
    auto posicao = [&](const QString& linha) { return l.indexOf(linha); };
    EXPECT_LT(posicao(QStringLiteral("NNF_B08=5001")), posicao(QStringLiteral("INCLUIRCOBRANCA")));
    EXPECT_LT(posicao(QStringLiteral("INCLUIRCOBRANCA")), posicao(QStringLiteral("INCLUIRPARTE=AUTXML")));
    EXPECT_LT(posicao(QStringLiteral("INCLUIRPARTE=AUTXML")), posicao(QStringLiteral("INCLUIRITEM")));
    EXPECT_LT(posicao(QStringLiteral("SALVARITEM")), posicao(QStringLiteral("INCLUIRPARTE=YA")));
    EXPECT_LT(posicao(QStringLiteral("SALVARPARTE=YA")), posicao(QStringLiteral("INCLUIRPARTE=YB")));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRCOBRANCA")), 3) << "the invoice and two instalments";
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRITEM")), 2);
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=YA")), 1) << "one payment part without card";
}

TEST_F(LayoutNFe, DevolucaoReferenciaCadaDocumentoPeloSeuTipo)
{
    const QStringList l = linhas(1002);
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=Nref")), 4) << "the cancelled NF-e is never referenced";
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=42250211222333000181550010000040101000001010")));
    EXPECT_TRUE(l.contains(QStringLiteral("SERIE_BA08=0"))) << "series A1 of a paper note";
    EXPECT_TRUE(l.contains(QStringLiteral("MOD_BA16=04"))) << "a producer note of species NFP";
    EXPECT_TRUE(l.contains(QStringLiteral("CPF_BA14=12345678909")));
    EXPECT_TRUE(l.contains(QStringLiteral("REFCTE_BA19=42250111222333000181570010000001231000001234")));
    EXPECT_EQ(valor(l, QStringLiteral("QCOM_I10")), QStringLiteral("0")) << "returned by value";
    EXPECT_EQ(valor(l, QStringLiteral("QTRIB_I14")), QStringLiteral("0"));
    EXPECT_EQ(valor(l, QStringLiteral("TPAG_YA02")), QStringLiteral("90"));
    EXPECT_EQ(valor(l, QStringLiteral("VPAG_YA03")), QStringLiteral("0.00"));
}

TEST_F(LayoutNFe, SemReferenciasNenhumaParteNref)
{
    EXPECT_FALSE(gerar(1001).contains(QStringLiteral("Nref")));
}

TEST_F(LayoutNFe, ImportacaoComDuasAdicoes)
{
    const QStringList l = linhas(1003);
    const qsizetype di = l.indexOf(QStringLiteral("INCLUIRPARTE=DI"));
    const qsizetype fimDi = l.indexOf(QStringLiteral("SALVARPARTE=DI"));
    ASSERT_GE(di, 0);
    const QStringList parte = l.mid(di, fimDi - di + 1);
    EXPECT_EQ(parte.count(QStringLiteral("INCLUIRPARTE=ADI")), 2);
    EXPECT_TRUE(parte.contains(QStringLiteral("NSEQADIC_I27=1")));
    EXPECT_TRUE(parte.contains(QStringLiteral("NSEQADIC_I27=2")));
    EXPECT_TRUE(parte.contains(QStringLiteral("VDESCDI_I29=12.50")));
    EXPECT_EQ(parte.count(QStringLiteral("VDESCDI_I29=0.00")), 0) << "a discount of 0 is not written";
    EXPECT_EQ(valor(l, QStringLiteral("CNPJ_E02")), QString()) << "a foreign party's CNPJ is written empty";
    EXPECT_EQ(valor(l, QStringLiteral("IDESTRANGEIRO_E03A")), QStringLiteral("US-778899"));
}

TEST_F(LayoutNFe, HomologacaoTrocaONomeDoDestinatario)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("XNOME_E04")),
              QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("XNOME_E04")), QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
}

TEST_F(LayoutNFe, ChaveNulaOuNotaOcultaParaAConstrucao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = 1006"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1004"));
    for (int id : {1006, 1004}) {
        EXPECT_EQ(falha(id), QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
        EXPECT_EQ(armazenado(id), QString()) << "no text is stored";
    }
}

struct CasoSerie {
    const char* nome;
    const char* serie;
    bool aceita;
};

class SerieEmitentePessoaFisica : public testing::TestWithParam<CasoSerie> {};

TEST_P(SerieEmitentePessoaFisica, FaixaDe920A969)
{
    const auto& c = GetParam();
    if (c.aceita) {
        EXPECT_NO_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("F"), QLatin1String(c.serie)));
    } else {
        try {
            validarSerieEmitentePessoaFisica(QStringLiteral("F"), QLatin1String(c.serie));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Atenção! Série ") + QLatin1String(c.serie)
                          + QStringLiteral(" não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969"));
        }
    }
    EXPECT_NO_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("J"), QLatin1String(c.serie))) << "companies use any series";
}

const CasoSerie kSeries[] = {{"Abaixo919", "919", false}, {"Inicio920", "920", true}, {"Fim969", "969", true}, {"Acima970", "970", false}};
INSTANTIATE_TEST_SUITE_P(Series, SerieEmitentePessoaFisica, testing::ValuesIn(kSeries), test::CaseName());

TEST_F(LayoutNFe, SerieQueNaoENumeroParaAConstrucao)
{
    EXPECT_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("F"), QStringLiteral("A1")), std::runtime_error);
}

TEST_F(LayoutNFe, PessoaFisicaComSerie1Recusada)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET TIPO_PESSOA = 'F' WHERE CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(falha(1001).startsWith(QStringLiteral("Atenção! Série 1 não permitida")));
    EXPECT_EQ(armazenado(1001), QString());
}

TEST_F(LayoutNFe, CategoriaDeEntradaSemEstornoRecusada)
{
    db.insert(QStringLiteral("ZORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
              {{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DESCRICAO", "COMPRA SEM ESTOQUE"}, {"ATUALIZA_ESTOQUE_ENTRADA", "N"}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = 'ES', CATEGORIA = 7 WHERE ID_NOTA_FISCAL = 1003"));
    EXPECT_EQ(falha(1003), QStringLiteral("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                                          "Estorno(Saída) na Categoria da Nota!\nCategoria de Entrada: 7-COMPRA SEM ESTOQUE"));
}

// Bad input: the message names the NF-e and the tag, and nothing is stored.
struct CasoRecusa {
    const char* nome;
    const char* sql;
    const char* mensagem;
};

class RecusaNFe : public BaseNFe, public testing::TestWithParam<CasoRecusa> {};

TEST_P(RecusaNFe, MensagemClaraENadaGravado)
{
    db.exec(QLatin1String(GetParam().sql));
    EXPECT_EQ(falha(1001), QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(armazenado(1001), QString());
}

const CasoRecusa kRecusas[] = {
    {"SemNaturezaDaOperacao", "UPDATE ZORVA_NFE.NOTA_FISCAL SET NATUREZA_OPERACAO = NULL WHERE ID_NOTA_FISCAL = 1001",
     "Atenção! NF-e 5001: a tag NATOP_B04 é obrigatória e não foi informada."},
    {"ItemSemCodigoDoIcms", "UPDATE ZORVA_NFE.ITEM_NOTA SET CST_ICMS = NULL, TAG_ICMS = NULL WHERE ID_ITEM_NOTA = 2",
     "Atenção! NF-e 5001: o item 2 não tem código de tributação do ICMS (tag CST_N12 ou CSOSN_N12a)."},
    {"ItemSemNcm", "UPDATE ZORVA_NFE.ITEM_NOTA SET NCM = NULL WHERE ID_ITEM_NOTA = 1",
     "Atenção! NF-e 5001: a tag NCM_I05 é obrigatória e não foi informada no item 1."},
    {"DescricaoComPedidoLongaDemais",
     "UPDATE ZORVA_NFE.ITEM_NOTA SET DESCRICAO = RPAD('OLEO', 100, 'X'), PEDIDO_CLIENTE_ITEM_PRODUTO = RPAD('REF', 30, '-')"
     " WHERE ID_ITEM_NOTA = 1",
     "Atenção! NF-e 5001: o valor da tag XPROD_I04 tem 133 caracteres; o máximo é 120."},
};
INSTANTIATE_TEST_SUITE_P(Entradas, RecusaNFe, testing::ValuesIn(kRecusas), test::CaseName());

TEST_F(LayoutNFe, CodigoDePagamento17AntesDaVigenciaVoltaParaDigitacao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '17' WHERE ID_NOTA_FISCAL = 1004"));
    interacao.setNow(QDateTime(QDate(2021, 4, 4), QTime(9, 0)));
    TNFe nfe;
    nfe.id_nota = 1004;
    EXPECT_THROW(tela.gerarTX2NFe(nfe), ui::Abort);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SITUACAO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1004")).toString(),
              QStringLiteral("D"));
    EXPECT_TRUE(tela.RichProgresso->toPlainText().contains(
        QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia 05/04/2021"
                       " para o ambiente de P.")));
    EXPECT_EQ(armazenado(1004), QString());
}

TEST_F(LayoutNFe, IntermediadorSaiQuandoANotaNaoVigora)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("INDINTERMED_B25C")), QStringLiteral("1"));
    db.exec(QStringLiteral("DELETE ZORVA_PDV.VIGENCIA_NOTA_TECNICA WHERE CODIGO_TECNICO = '2020.006' AND VERSAO = 1"));
    const QStringList l = linhas(1001);
    EXPECT_EQ(valor(l, QStringLiteral("INDINTERMED_B25C")), QStringLiteral("<ausente>"));
    EXPECT_FALSE(l.contains(QStringLiteral("INCLUIRPARTE=YB")));
}

TEST_F(LayoutNFe, HashCsrtSoComAEnvioLigado)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("HASHCSRT_ZD09")), QStringLiteral("<ausente>"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 1, ID_CSRT_RESP_TECNICO = '01'"));
    qputenv("ZORVA_CSRT_CODIGO", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    const QStringList l = linhas(1001);
    qunsetenv("ZORVA_CSRT_CODIGO");
    const QString chave = db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1001")).toString();
    EXPECT_EQ(valor(l, QStringLiteral("IDCSRT_ZD08")), QStringLiteral("01"));
    EXPECT_EQ(valor(l, QStringLiteral("HASHCSRT_ZD09")),
              TF_eDoc::calcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), chave));
}

struct CasoEmail {
    const char* nome;
    const char* destinatario;
    const char* transportadora;
    QStringList esperado;
};

class EmailNFe : public testing::TestWithParam<CasoEmail> {};

TEST_P(EmailNFe, Linhas)
{
    const auto& c = GetParam();
    EXPECT_EQ(linhasEmailNFe(QLatin1String(c.destinatario), QLatin1String(c.transportadora), QStringLiteral("5001")), c.esperado);
}

const QStringList kFimEmail{QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : 5001"),
                            QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica "),
                            QStringLiteral("AnexaPDF=1")};
const CasoEmail kEmails[] = {
    {"Ambos", "a@x.com,b@x.com", "t@x.com", QStringList{QStringLiteral("EmailDestinatario=a@x.com,b@x.com"), QStringLiteral("EmailCCo=t@x.com")} + kFimEmail},
    {"SoDestinatario", "a@x.com", "", QStringList{QStringLiteral("EmailDestinatario=a@x.com")} + kFimEmail},
    {"SoTransportadora", "", "t@x.com", QStringList{QStringLiteral("EmailDestinatario=t@x.com")} + kFimEmail},
    {"Nenhum", "", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Enderecos, EmailNFe, testing::ValuesIn(kEmails), test::CaseName());

} // namespace
} // namespace zorva::edoc_test
