// The CF-e SAT path through the screen's public methods, against the fake SAT service of the
// point of sale: the CF-e's TX2 text (golden file), the service's answers and the coupon row
// after each, resend and cancellation, the client's settings checks.
#include "CupomFixture.h"

#include "database/FaultInjector.h"
#include "edoc/pdv/U_SAT.h"
#include "main/CaseName.h"
#include "platform/ui/Abort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorva::edoc_test {
namespace {

using SAT = CupomFixture;

TEST_F(SAT, TextoDoCFeIgualAoArquivo)
{
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_EQ(r.situacao, QStringLiteral("A")) << r.descricaoRetorno.toStdString();
    ASSERT_EQ(sat.sends().size(), 1);
    const QString texto = sat.sends().first();
    confereGolden(QStringLiteral("sat_anonimo.tx2"), texto);
    EXPECT_EQ(coluna(kCupomAnonimo, "TXT2").toString(), texto);
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("CMP_WA03=01")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("VMP_WA04=50.00"))) << "cash 50 with change 5";
    EXPECT_TRUE(linhas.contains(QStringLiteral("XPROD_I04=Feijao Preto Acao"))) << "accents replaced";
    EXPECT_TRUE(linhas.contains(QStringLiteral("CSOSN_N10=102")));
    EXPECT_FALSE(linhas.filter(QRegularExpression(QStringLiteral("^(CST_N07|PICMS_N08|XLGR_G02)="))).size());
    EXPECT_TRUE(linhas.contains(QStringLiteral("CNPJ_E02="))) << "the anonymous consumer's CNPJ is one blank";
}

TEST_F(SAT, CookieVemDosParametrosDoPdv)
{
    tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    ASSERT_FALSE(sat.requests().isEmpty());
    for (const fakes::FakeRequest& pedido : sat.requests())
        EXPECT_EQ(pedido.header("Cookie"), QByteArray("ManagerAPIWeb=cnpj=12345678000195&grupo=caixas&usuario=sat&senha=segredo;"));
}

TEST_F(SAT, FimDeUmClienteNaoDesfazOutro)
{
    TSAT primeiro(kCupomAnonimo, tcDBE);
    {
        TSAT segundo(kCupomConsumidor, tcDBE);
        EXPECT_NE(F_SAT, nullptr);
    }
    TNFCe cfe;
    cfe.id_NFCe = kCupomAnonimo;
    EXPECT_NO_THROW(primeiro.GerarTX2Sat(0, cfe, *tela->Q_Parametros_NFCe_DBE, nullptr));
    EXPECT_EQ(cfe.NFCe.value(1), QStringLiteral("IdIntegracao=10"));
    EXPECT_THROW(primeiro.ConsultarCFeSAT(), TRegistroNaoEncontrado) << "unknown to the equipment";
}

TEST_F(SAT, HomologacaoUsaOsIdentificadoresDeTeste)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFCE = 2"));
    tela->EnviarCFeSAT(kCupomConsumidor, &fita, normal(), TeCFE);
    ASSERT_EQ(sat.sends().size(), 1);
    const QStringList linhas = sat.sends().first().split(QStringLiteral("\r\n"));
    for (const char* linha : {"CNPJ_B11=22222222222222", "CNPJ_C02=11111111111111", "IE_C12=111111111111", "CPF_E03=12345678909",
                              "XLGR_G02=Av. Brasil", "XBAIRRO_G05=Jardim America", "XMUN_G06=Dourados", "UF_G07=MS"})
        EXPECT_TRUE(linhas.contains(QLatin1String(linha))) << linha;
}

struct CasoRespostaSat {
    const char* nome;
    const char* envio;    // raw answer of envia; empty: the fake's own
    const char* consulta; // raw answer of consultaoffline; empty: the fake's own
    const char* situacaoRetorno;
    const char* descricao; // contained in descricaoRetorno
    const char* situacaoCupom;
    bool chaveGravada;
};

class RespostaSat : public CupomFixture, public testing::WithParamInterface<CasoRespostaSat> {};

const CasoRespostaSat kRespostasSat[] = {
    {"Autorizado06000", "", "", "A", "Autorizado o uso da CFe pelo SAT.", "A", true},
    {"Cancelado07000", "",
     "35261211222333000181599000000000000000000010|CFe|07000|SAT|2026-12-18|10:20:30|1001|x|y|Cancelado|fim", "C",
     "Cancelamento Homologado pelo SAT.", "C", true},
    {"ExcecaoNoEnvio", "EXCEPTION|EspdSatException|Equipamento SAT bloqueado", "", "",
     "Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\n Equipamento SAT bloqueado", "D", false},
    {"RespostaSemDelimitador", "ERRO GERAL NO EQUIPAMENTO", "", "",
     "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está diferente do Delimitador "
     "configurado no RuzudAdoz, por favor verifique.",
     "P", false},
    {"EnvioRecusado", "123|35261211222333000181599000000000000000000010|06010|Codigo de ativacao invalido", "", "",
     "Problema ao Enviar CFe ao SAT: 123|", "D", false},
    {"NaoEncontradoNaConsulta", "", "Nenhum registro foi encontrado", "P",
     "mas a consulta falhou: O Cupom Consultado não foi encontrado no SAT.", "P", true},
};

TEST_P(RespostaSat, CupomDepoisDaResposta)
{
    const CasoRespostaSat& c = GetParam();
    if (*c.envio)
        sat.injectText(QStringLiteral("envia"), QString::fromUtf8(c.envio));
    if (*c.consulta)
        sat.injectText(QStringLiteral("consultaoffline"), QString::fromUtf8(c.consulta));

    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);

    EXPECT_EQ(r.situacao.toStdString(), c.situacaoRetorno);
    EXPECT_TRUE(r.descricaoRetorno.contains(QString::fromUtf8(c.descricao))) << r.descricaoRetorno.toStdString();
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString().toStdString(), c.situacaoCupom);
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    if (c.chaveGravada) {
        EXPECT_TRUE(chave.startsWith(QStringLiteral("352612"))) << "the SAT's key replaces the coupon's";
        EXPECT_FALSE(coluna(kCupomAnonimo, "NUMERO_PROTOCOLO").toString().isEmpty());
    } else {
        EXPECT_EQ(chave, kChaveAnonimo);
    }
    if (QLatin1String(c.situacaoCupom) == QLatin1String("A")) {
        EXPECT_EQ(coluna(kCupomAnonimo, "NUMERO_DOCUMENTO").toInt(), 1001);
        EXPECT_EQ(coluna(kCupomAnonimo, "SERIE_NFE").toString(), QStringLiteral("900123456"));
        EXPECT_EQ(coluna(kCupomAnonimo, "DATA_AUTORIZACAO").toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 20, 30)));
        EXPECT_EQ(linhas(ui::clGreen), QStringList{QStringLiteral("   Autorizado o uso da CFe")});
    } else {
        EXPECT_FALSE(linhas(ui::clRed).isEmpty());
    }
    EXPECT_TRUE(coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString().contains(QStringLiteral("Início do Envio da CFe ao SAT")));
}

INSTANTIATE_TEST_SUITE_P(Respostas, RespostaSat, testing::ValuesIn(kRespostasSat), test::CaseName());

TEST_F(SAT, EquipamentoQueNaoRespondeDeixaOCupomEmDigitacao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET SAT_PORTA = :p"), {{"p", QString::number(fakes::FakeServer::unusedPort())}});
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_TRUE(r.descricaoRetorno.startsWith(QStringLiteral("Ocorreu um erro ao enviar o CF-e ao SAT.")));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
    EXPECT_EQ(linhas(ui::clRed).size(), 1);
}

// A send whose outcome is unknown (the answer lost, or a write failing once the equipment has
// signed) leaves the coupon in processing: the resend asks the equipment first and takes over
// the signed CF-e instead of issuing a second one.
struct CasoEnvioIncerto {
    const char* nome;
    bool respostaPerdida;
    int gravacaoQueFalha; // the nth write after the equipment took the send; 0: none
};

class EnvioIncerto : public CupomFixture, public testing::WithParamInterface<CasoEnvioIncerto> {};

const CasoEnvioIncerto kEnviosIncertos[] = {
    {"RespostaCortadaAposOEquipamentoAssinar", true, 0},
    {"FalhaAoGravarOTexto", false, 1},
    {"FalhaAoGravarChaveEProtocolo", false, 2},
};

TEST_P(EnvioIncerto, CupomFicaEmProcessamentoEReenvioNaoEmiteOutro)
{
    const CasoEnvioIncerto& c = GetParam();
    test::FaultInjector falhas(db);
    if (c.respostaPerdida)
        sat.loseNextSendAnswer();
    if (c.gravacaoQueFalha)
        sat.onNextSend([&falhas, n = c.gravacaoQueFalha] { falhas.failAt(n); });

    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);

    EXPECT_NE(r.situacao, QStringLiteral("A"));
    if (c.gravacaoQueFalha) {
        EXPECT_TRUE(falhas.fired());
    }
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("P")) << r.descricaoRetorno.toStdString();
    ASSERT_TRUE(sat.cfe(QStringLiteral("10")).has_value()) << "the equipment signed it";

    falhas.clear();
    EXPECT_TRUE(tela->ReenviarCFe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), TeCFE));
    EXPECT_EQ(sat.sends().size(), 1) << "one sale, one fiscal coupon";
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CHAVE_ACESSO").toString(), sat.cfe(QStringLiteral("10"))->chave);
}

INSTANTIATE_TEST_SUITE_P(Desfechos, EnvioIncerto, testing::ValuesIn(kEnviosIncertos), test::CaseName());

// Amounts reach the SAT text rounded half up on their decimal digits, as TO_CHAR rounds them:
// a half cent always goes up, whatever the binary value under it.
struct CasoMeioCentavo {
    const char* nome;
    double troco;
    const char* pago; // VMP_WA04: the cash handed over, paid plus change
};

const CasoMeioCentavo kMeiosCentavos[] = {
    {"DoisESessentaESeteEMeio", 2.675, "47.68"},
    {"UmCentavoEMeio", 1.005, "46.01"},
    {"DozeCentavosEMeio", 0.125, "45.13"},
    {"QuatroQuarentaEQuatroEMeio", 4.445, "49.45"},
    {"SemMeioCentavo", 5, "50.00"},
    // Sums whose binary value lies just below the half cent.
    {"DoisTrintaEQuatroEMeio", 2.345, "47.35"},
    {"UmTrezeEMeio", 1.135, "46.14"},
    {"VinteOitoEMeioCentavos", 0.285, "45.29"},
};

class MeioCentavoSat : public CupomFixture, public testing::WithParamInterface<CasoMeioCentavo> {};

TEST_P(MeioCentavoSat, ArredondadoComoOToChar)
{
    const CasoMeioCentavo& c = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET VALOR_TROCO = :t WHERE ID_CUPOM = 10"), {{"t", c.troco}});
    TSAT cliente(kCupomAnonimo, tcDBE);
    TNFCe cfe;
    cfe.id_NFCe = kCupomAnonimo;
    cliente.GerarTX2Sat(0, cfe, *tela->Q_Parametros_NFCe_DBE, nullptr);
    EXPECT_TRUE(cfe.NFCe.contains(QStringLiteral("VMP_WA04=") + QLatin1String(c.pago))) << cfe.NFCe.filter(QStringLiteral("VMP_")).join(' ').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA_PDV.FORMAT_VALOR_NFCE(45 + :t, 2) FROM DUAL"), {{"t", c.troco}}).toString(),
              db.scalar(QStringLiteral("SELECT REPLACE(TO_CHAR(45 + :t, 'FM99990D00'), ',', '.') FROM DUAL"), {{"t", c.troco}}).toString());
}

INSTANTIATE_TEST_SUITE_P(Valores, MeioCentavoSat, testing::ValuesIn(kMeiosCentavos), test::CaseName());

// ---- the print after the equipment accepted the CF-e ----

QList<fakes::FakeRequest> pedidosDeImpressao(const fakes::FakeSat& sat)
{
    QList<fakes::FakeRequest> r;
    for (const fakes::FakeRequest& p : sat.requests())
        if (p.path == "/ManagerAPIWeb/nfce/imprime")
            r << p;
    return r;
}

TEST_F(SAT, ImpressaoPeloEquipamentoNaImpressoraDoPdv)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    const QList<fakes::FakeRequest> impressoes = pedidosDeImpressao(sat);
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_EQ(impressoes.first().target.toStdString(),
              ("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + chave + "&Url=0&ModoImpressao=impressora&Impressora=IMPRESSORA-CAIXA"
                                                                  "&quantidade=1")
                  .toStdString());
    EXPECT_TRUE(interacao.printed().isEmpty()) << "the equipment prints on its own printer";
    EXPECT_TRUE(linhas(ui::clRed).isEmpty()) << linhas(ui::clRed).join('\n').toStdString();
}

TEST_F(SAT, ImpressaoEmPdfBaixadoNaPastaTemporaria)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET FORMA_IMPRESSAO = 'P'"));
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    const QList<fakes::FakeRequest> impressoes = pedidosDeImpressao(sat);
    ASSERT_EQ(impressoes.size(), 1);
    EXPECT_EQ(impressoes.first().target.toStdString(),
              ("/ManagerAPIWeb/nfce/imprime?ChaveNota=" + chave + "&Url=1&ModoImpressao=PDF").toStdString());
    // Printed from a folder of the client's own, never from the shared one, and gone with it.
    ASSERT_EQ(interacao.printed().size(), 1);
    const QFileInfo pdf(interacao.printed().first());
    EXPECT_EQ(pdf.fileName(), chave + QStringLiteral(".pdf"));
    EXPECT_NE(QDir(pdf.absolutePath()), QDir::temp());
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(chave + QStringLiteral(".pdf"))));
    EXPECT_FALSE(pdf.exists()) << "removed with the client";
    EXPECT_FALSE(QFileInfo::exists(pdf.absolutePath()));
    EXPECT_TRUE(linhas(ui::clRed).isEmpty()) << linhas(ui::clRed).join('\n').toStdString();
}

// A print that fails once the equipment has accepted the CF-e is told as a print failure: the
// coupon stays authorised with the equipment's key, and the send answers "A".
struct CasoImpressaoFalha {
    const char* nome;
    const char* formaImpressao;
    std::function<void(fakes::FakeSat&, test::ScriptedInteraction&)> preparar;
    const char* falha; // contained in the red line after "   Falha ao imprimir o CF-e: "
    bool pediuImpressao;
};

class ImpressaoQueFalha : public CupomFixture, public testing::WithParamInterface<CasoImpressaoFalha> {};

const CasoImpressaoFalha kImpressoesQueFalham[] = {
    {"ImpressoraDoEquipamentoFora", "E",
     [](fakes::FakeSat& sat, test::ScriptedInteraction&) {
         fakes::FakeAnswer erro;
         erro.status = 500;
         sat.inject(QStringLiteral("imprime"), erro);
     },
     "respondeu 500", true},
    {"PdfQueNaoBaixa", "P",
     [](fakes::FakeSat& sat, test::ScriptedInteraction&) {
         sat.injectText(QStringLiteral("imprime"), sat.url(QStringLiteral("/pdf/sumiu.pdf")));
     },
     "Não foi possível baixar o PDF do CF-e (HTTP 404).", true},
    {"PdfQueONavegadorNaoImprime", "P",
     [](fakes::FakeSat&, test::ScriptedInteraction& interacao) { interacao.setShellResult(false); },
     "Não foi possível mandar o PDF do CF-e à impressora: ", true},
    // The key the equipment answers names the PDF file: one that is not 44 digits is refused
    // before the PDF is even asked for.
    {"ChaveQueNaoEhNumeroNaoViraArquivo", "P",
     [](fakes::FakeSat& sat, test::ScriptedInteraction&) {
         fakes::FakeSatCfe cfe;
         cfe.idIntegracao = QStringLiteral("10");
         cfe.chave = QStringLiteral("../../../tmp/cfe-sat-invasor");
         sat.put(cfe);
     },
     "Chave de acesso inválida para o arquivo do CF-e: ../../../tmp/cfe-sat-invasor", false},
};

TEST_P(ImpressaoQueFalha, CupomAutorizadoEFalhaContadaAParte)
{
    const CasoImpressaoFalha& c = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET FORMA_IMPRESSAO = :f"), {{"f", c.formaImpressao}});
    c.preparar(sat, interacao);
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_EQ(r.situacao, QStringLiteral("A")) << r.descricaoRetorno.toStdString();
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_FALSE(coluna(kCupomAnonimo, "NUMERO_PROTOCOLO").toString().isEmpty());
    EXPECT_EQ(linhas(ui::clGreen), QStringList{QStringLiteral("   Autorizado o uso da CFe")});
    const QStringList vermelhas = linhas(ui::clRed);
    ASSERT_EQ(vermelhas.size(), 1) << vermelhas.join('\n').toStdString();
    EXPECT_TRUE(vermelhas.first().startsWith(QStringLiteral("   Falha ao imprimir o CF-e: "))) << vermelhas.first().toStdString();
    EXPECT_TRUE(vermelhas.first().contains(QString::fromUtf8(c.falha))) << vermelhas.first().toStdString();
    EXPECT_EQ(!pedidosDeImpressao(sat).isEmpty(), c.pediuImpressao);
    EXPECT_TRUE(coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString().contains(QStringLiteral("Falha ao imprimir o CF-e")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/cfe-sat-invasor.pdf")));
}

INSTANTIATE_TEST_SUITE_P(Falhas, ImpressaoQueFalha, testing::ValuesIn(kImpressoesQueFalham), test::CaseName());

// ---- coupons the equipment cannot take ----

struct CasoCupomRuim {
    const char* nome;
    const char* sql;
    const char* mensagem;
};

class CupomRuimSat : public CupomFixture, public testing::WithParamInterface<CasoCupomRuim> {};

const CasoCupomRuim kCuponsRuins[] = {
    {"SemItens", "DELETE ZORVA_PDV.CUPOM_ITEM WHERE ID_CUPOM = 10", "Atenção! O cupom não possui itens e não pode ser enviado!"},
    {"PagamentoMenorQueOTotal", "UPDATE ZORVA_PDV.CUPOM_RECEBIMENTO SET VALOR = 44.99 WHERE ID_CUPOM = 10",
     "Atenção! A soma dos recebimentos (44.99) é menor que o total do cupom (45.00)!"},
};

TEST_P(CupomRuimSat, MensagemNoLogNadaEnviadoSituacaoMantida)
{
    db.exec(QString::fromUtf8(GetParam().sql));
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_EQ(r.descricaoRetorno.toStdString(), GetParam().mensagem);
    EXPECT_TRUE(sat.requests().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
    EXPECT_EQ(linhas(ui::clRed), QStringList{QStringLiteral("   ") + QString::fromUtf8(GetParam().mensagem)});
    EXPECT_TRUE(coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString().contains(QString::fromUtf8(GetParam().mensagem)));
}

INSTANTIATE_TEST_SUITE_P(Cupons, CupomRuimSat, testing::ValuesIn(kCuponsRuins), test::CaseName());

struct CasoParametroSat {
    const char* nome;
    const char* sql;
    const char* mensagem;
};

class ParametroSat : public CupomFixture, public testing::WithParamInterface<CasoParametroSat> {};

const CasoParametroSat kParametrosSat[] = {
    {"SemEndereco", "UPDATE ZORVA_PDV.PDV SET SAT_IP = NULL",
     "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."},
    {"SemDelimitador", "UPDATE ZORVA_PDV.PARAMETROS SET SAT_DELIMITADOR = NULL",
     "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na zorva_pdv.parametros "
     "campo sat_delimitador."},
    {"SemAssinatura", "UPDATE ZORVA_PDV.PDV SET SAT_SIGN_AC = NULL", "A assinatura do SAT não está parametrizada."},
    {"ConsumidorSemCpfSemEndereco", "UPDATE ZORVA_PDV.CUPOM SET CPF = NULL WHERE ID_CUPOM = 10",
     "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
};

TEST_P(ParametroSat, MensagemENenhumEnvio)
{
    db.exec(QString::fromUtf8(GetParam().sql));
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_EQ(r.descricaoRetorno.toStdString(), GetParam().mensagem);
    EXPECT_TRUE(sat.sends().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
}

INSTANTIATE_TEST_SUITE_P(Parametros, ParametroSat, testing::ValuesIn(kParametrosSat), test::CaseName());

TEST_F(SAT, ReenvioDeCFeDesconhecidoEmProcessamentoVoltaADigitacaoEEnviaDeNovo)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 10"));
    EXPECT_TRUE(tela->ReenviarCFe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), TeCFE));
    EXPECT_EQ(sat.sends().size(), 1);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
}

TEST_F(SAT, ReenvioDeCFeAutorizadoNoEquipamentoNaoEnvia)
{
    fakes::FakeSatCfe conhecido;
    conhecido.idIntegracao = QStringLiteral("10");
    conhecido.chave = QStringLiteral("35261211222333000181599000000000000000000010");
    conhecido.numero = QStringLiteral("77");
    sat.put(conhecido);
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 10"));
    EXPECT_TRUE(tela->ReenviarCFe(kCupomAnonimo, &fita, normal(), QStringLiteral("ANA"), TeCFE));
    EXPECT_TRUE(sat.sends().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna(kCupomAnonimo, "NUMERO_DOCUMENTO").toInt(), 77);
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Atualização realizada!")));
}

TEST_F(SAT, CancelamentoDeCFeAutorizado)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("Cliente desistiu da compra"), &fita, QStringLiteral("ANA"), TeCFE);
    EXPECT_EQ(sat.cancellations(), QStringList{chave});
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("C"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").toString(), QStringLiteral("Cliente desistiu da compra"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_USER").toString(), QStringLiteral("ANA"));
    EXPECT_TRUE(linhas(ui::clGreen).contains(QStringLiteral("   Evento Registrado e Vinculado a CFe!")));
}

TEST_F(SAT, CancelamentoRecusadoPeloEquipamentoDesfazOCupom)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    sat.injectText(QStringLiteral("cancela"), QStringLiteral("|07007|Prazo de cancelamento excedido"));
    tela->CancelarCFe(kCupomAnonimo, QString(), QStringLiteral("Cliente desistiu"), &fita, QStringLiteral("ANA"), TeCFE);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_TRUE(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").isNull());
    EXPECT_TRUE(fita.Lines().join(QString()).contains(QStringLiteral("Problema ao Cancelar CFe pelo SAT.")));
}

TEST_F(SAT, CancelamentoDeCupomEmProcessamentoSoAvisa)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 10"));
    interacao.answer(ui::mrOk);
    tela->CancelarCFe(kCupomAnonimo, kChaveAnonimo, QStringLiteral("x"), &fita, QStringLiteral("ANA"), TeCFE);
    EXPECT_EQ(interacao.messages(),
              QStringList{QStringLiteral("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!")});
    EXPECT_TRUE(sat.cancellations().isEmpty());
}

const QString kCancelamentoIncerto =
    QStringLiteral("O SAT não confirmou o cancelamento do Cupom: ele pode ter sido cancelado no equipamento. O cupom fica "
                   "em processamento; um novo cancelamento consulta o SAT antes de enviar de novo.");

// A cancellation whose answer is lost keeps its record, the coupon in processing, and reports no
// failure; the next cancellation asks the equipment first: a CF-e it cancelled is settled without
// a second request, one it did not is cancelled then.
struct CasoCancelamentoIncerto {
    const char* nome;
    bool equipamentoCancelou;
    int cancelamentosEnviados; // after the second cancellation
    const char* motivoFinal;
};

class CancelamentoIncerto : public CupomFixture, public testing::WithParamInterface<CasoCancelamentoIncerto> {};

const CasoCancelamentoIncerto kCancelamentosIncertos[] = {
    {"RespostaPerdidaDepoisDeCancelar", true, 1, "Cliente desistiu"},
    {"RespostaPerdidaAntesDeCancelar", false, 2, "Segunda tentativa"},
};

TEST_P(CancelamentoIncerto, RegistroPendenteAcertadoPelaConsulta)
{
    const CasoCancelamentoIncerto& c = GetParam();
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    sat.loseNextCancelAnswer(c.equipamentoCancelou);
    interacao.answer(ui::mrOk);
    EXPECT_NO_THROW(tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("Cliente desistiu"), &fita, QStringLiteral("ANA"), TeCFE));
    EXPECT_EQ(interacao.messages(), QStringList{kCancelamentoIncerto}) << "not reported as failed";
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("P"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").toString(), QStringLiteral("Cliente desistiu"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_USER").toString(), QStringLiteral("ANA"));
    EXPECT_FALSE(db.connection().inTransaction());

    tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("Segunda tentativa"), &fita, QStringLiteral("ANA"), TeCFE);
    EXPECT_EQ(sat.cancellations().size(), c.cancelamentosEnviados);
    EXPECT_EQ(sat.cfe(QStringLiteral("10"))->stat, QStringLiteral("07000"));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("C"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").toString(), QString::fromUtf8(c.motivoFinal));
    EXPECT_EQ(interacao.messages().size(), 1) << interacao.messages().join(u'\n').toStdString();
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Atualização realizada!")));
}

INSTANTIATE_TEST_SUITE_P(Desfechos, CancelamentoIncerto, testing::ValuesIn(kCancelamentosIncertos), test::CaseName());

// While the equipment cannot be asked, the pending cancellation stays as it is and nothing is
// sent again.
TEST_F(SAT, CancelamentoPendenteSemConsultaFicaPendente)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    sat.loseNextCancelAnswer(true);
    interacao.answer(ui::mrOk);
    tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("Cliente desistiu"), &fita, QStringLiteral("ANA"), TeCFE);
    sat.injectText(QStringLiteral("consultaoffline"), QStringLiteral("Nenhum registro foi encontrado"));
    interacao.answer(ui::mrOk);
    EXPECT_NO_THROW(tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("x"), &fita, QStringLiteral("ANA"), TeCFE));
    EXPECT_EQ(interacao.messages(), (QStringList{kCancelamentoIncerto, kCancelamentoIncerto}));
    EXPECT_EQ(sat.cancellations().size(), 1);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("P"));
    EXPECT_EQ(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").toString(), QStringLiteral("Cliente desistiu"));
}

// A cancellation that never reached the equipment is undone: the coupon authorised, no record.
TEST_F(SAT, CancelamentoQueNaoChegaAoEquipamentoDesfazOCupom)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PDV SET SAT_PORTA = :p"), {{"p", QString::number(fakes::FakeServer::unusedPort())}});
    interacao.answer(ui::mrOk);
    EXPECT_THROW(tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("x"), &fita, QStringLiteral("ANA"), TeCFE), ui::Abort);
    ASSERT_EQ(interacao.messages().size(), 1);
    EXPECT_TRUE(interacao.messages()[0].startsWith(QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! ")));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_TRUE(coluna(kCupomAnonimo, "CANCELAMENTO_MOTIVO").isNull());
}

TEST_F(SAT, CancelamentoDepoisDoFechamentoDeCaixa)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    const QString chave = coluna(kCupomAnonimo, "CHAVE_ACESSO").toString();
    db.insert("ZORVA_PDV.FECHAMENTO", {{"ID_FECHAMENTO", 1}, {"SEQUENCIAL_PDV", 1}, {"DATA_FECHAMENTO", QDateTime(QDate(2025, 6, 10), QTime(22, 0))}});
    interacao.answer(ui::mrOk);
    EXPECT_THROW(tela->CancelarCFe(kCupomAnonimo, chave, QStringLiteral("x"), &fita, QStringLiteral("ANA"), TeCFE), ui::Abort);
    EXPECT_EQ(interacao.messages(), QStringList{QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! Fechamento de caixa já realizado.")});
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_TRUE(coluna(kCupomAnonimo, "CANCELAMENTO_DATA").isNull());
    EXPECT_TRUE(sat.cancellations().isEmpty()) << "nothing went to the equipment";
    EXPECT_EQ(sat.cfe(QStringLiteral("10"))->stat, QStringLiteral("06000"));
}

// A coupon already sent is never sent again by the send: authorised, or in processing (the
// resend asks the equipment first).
struct CasoJaEnviado {
    const char* nome;
    const char* situacao;
    const char* mensagem;
};

class CupomJaEnviado : public CupomFixture, public testing::WithParamInterface<CasoJaEnviado> {};

const CasoJaEnviado kJaEnviados[] = {
    {"Autorizado", "A", "   Este CF-e já foi autorizado pelo SAT: não é enviado de novo."},
    {"EmProcessamento", "P", "   Este CF-e está em processamento: use o reenvio, que consulta o SAT antes de enviar de novo."},
};

TEST_P(CupomJaEnviado, EnvioRecusadoNadaEnviado)
{
    const CasoJaEnviado& c = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = :s WHERE ID_CUPOM = 10"), {{"s", c.situacao}});
    const TRetornoManager r = tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE);
    EXPECT_NE(r.situacao, QStringLiteral("A"));
    EXPECT_TRUE(sat.sends().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QString::fromLatin1(c.situacao));
    EXPECT_EQ(linhas(ui::clRed), QStringList{QString::fromUtf8(c.mensagem)});
}

INSTANTIATE_TEST_SUITE_P(Situacoes, CupomJaEnviado, testing::ValuesIn(kJaEnviados), test::CaseName());

// Sent twice in a row, the second send finds the coupon authorised: one fiscal coupon.
TEST_F(SAT, SegundoEnvioDoMesmoCupomNaoEnvia)
{
    ASSERT_EQ(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    EXPECT_NE(tela->EnviarCFeSAT(kCupomAnonimo, &fita, normal(), TeCFE).situacao, QStringLiteral("A"));
    EXPECT_EQ(sat.sends().size(), 1);
}

TEST(ReplaceCaracteresSat, LetrasAcentuadasViramSimples)
{
    EXPECT_EQ(TF_SAT::ReplaceCaracteres(QStringLiteral("Ação Çà ÉÊË íÎ õÕ üÚ nº 1ª")),
              QStringLiteral("Acao Ca EEE iI oO uU n. 1."));
}

} // namespace
} // namespace zorva::edoc_test
