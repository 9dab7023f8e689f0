// The boleto log's readers and the e-mail of a boleto: stored boletos written out, opened and
// printed, the notification queued for the client's financial addresses with the boleto
// attached, and the cases where nothing is queued.
#include "ArquivoEntregue.h"
#include "GeradorFixture.h"

#include "boleto/TDadosBoleto.h"
#include "database/FaultInjector.h"
#include "main/CaseName.h"

#include <QFile>
#include <QFileInfo>

namespace zorva::boleto_test {
namespace {

const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4 boleto guardado");

class Registro : public GeradorFixture {
protected:
    Registro()
    {
        titulo(21, 341);
        gerador = new TF_eDocImpressaoBoleto();
        F_eDocImpressaoBoleto = gerador;
    }
    ~Registro() override
    {
        gerador->Free();
        for (const QString& arquivo : ui.opened() + ui.printed())
            QFile::remove(arquivo);
    }

    void notificacaoConfigurada(const QStringList& emails)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = 5"));
        db.insert(QStringLiteral("ZORVA.PROCESSO_NOTIFICACAO"), {{"ID_PROCESSO_NOTIFICACAO", 1}, {"REMETENTE_DEFAULT", "cobranca@zorva.com.br"}});
        db.insert(QStringLiteral("ZORVA.AUTO_TEXTO"), {{"ID_AUTO_TEXTO", 5}, {"ID_PROCESSO_NOTIFICACAO", 1},
                                                       {"ASSUNTO", "Boleto <EMPRESA_RAZAO_SOCIAL>"},
                                                       {"MENSAGEM", "Vencimento <TITULO_DATA_VENCIMENTO> anexo <LISTA_ANEXO>"}});
        int id = 1;
        for (const QString& email : emails)
            db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", id++}, {"ID_ENTIDADE", 301}, {"TIPO_MAIL", "FI"}, {"EMAIL", email}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", 99}, {"ID_ENTIDADE", 301}, {"TIPO_MAIL", "FA"}, {"EMAIL", "faturamento@cliente.com"}});
    }

    TF_eDocImpressaoBoleto* gerador;
};

TEST_F(Registro, BoletoGuardadoEEscritoComONomeGuardadoNaPastaDoGerador)
{
    boletoGuardado(21, kPdf, QStringLiteral("../../outro/lugar/boleto 21.pdf"));
    const QString caminho = gerador->carregarBoleto(21);
    EXPECT_EQ(QFileInfo(caminho).fileName(), QStringLiteral("boleto 21.pdf"));
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QFileInfo(gerador->PastaBoletos()).absoluteFilePath());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), kPdf);
}

TEST_F(Registro, NomeEmBrancoVemDoTituloEDaHora)
{
    boletoGuardado(21, kPdf, QStringLiteral("  "));
    EXPECT_EQ(QFileInfo(gerador->carregarBoleto(21)).fileName(), QStringLiteral("Tit2118122026090000.pdf"));
}

TEST_F(Registro, TituloSemBoletoNaoAbreNada)
{
    EXPECT_FALSE(gerador->ImprimeBoletoGerado(true, 21));
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(Registro, BoletoGuardadoAbertoOuImpresso)
{
    boletoGuardado(21, kPdf);
    EXPECT_TRUE(gerador->ImprimeBoletoGerado(true, 21));
    EXPECT_TRUE(gerador->ImprimeBoletoGerado(false, 21));
    ASSERT_EQ(ui.opened().size(), 1);
    ASSERT_EQ(ui.printed().size(), 1);
    // Copies of their own outside the generator's folder, which goes with the generator.
    for (const QString& arquivo : {ui.opened().first(), ui.printed().first()}) {
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Boleto-"))) << arquivo.toStdString();
        EXPECT_TRUE(QFileInfo(arquivo).fileName().contains(QStringLiteral("-antigo"))) << arquivo.toStdString();
        EXPECT_FALSE(arquivo.startsWith(gerador->PastaBoletos()));
        EXPECT_TRUE(entregue(arquivo).pastaPrivada) << arquivo.toStdString();
        QFile copia(arquivo);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), kPdf);
    }
    EXPECT_NE(ui.opened().first(), ui.printed().first());
}

struct Modo {
    const char* nome;
    const char* modoUsuario;
    int imprimir;
    bool abre;
};

const Modo kModos[] = {
    {"usuario em modo visualizar abre mesmo pedindo impressao", "V", 1, true},
    {"impressao pedida imprime", "I", 1, false},
    {"gerador sem impressao abre", "I", 0, true},
};

class BoletosDaRodada : public Registro, public ::testing::WithParamInterface<Modo> {};

TEST_P(BoletosDaRodada, MescladosEAbertosOuImpressos)
{
    db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"),
              {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", UsuarioBanco()}, {"MODO_EMISSAO_DOCUMENTO_EDOC", GetParam().modoUsuario}});
    titulo(22, 341);
    naLista({21, 22});
    gerador->Imprimir = GetParam().imprimir;
    EXPECT_TRUE(gerador->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 12, 18), QString(), false, false, false));
    const QStringList saida = GetParam().abre ? ui.opened() : ui.printed();
    ASSERT_EQ(saida.size(), 1);
    EXPECT_TRUE((GetParam().abre ? ui.printed() : ui.opened()).isEmpty());
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), saida.first()}).trimmed(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Modos, BoletosDaRodada, ::testing::ValuesIn(kModos), test::CaseName());

TEST_F(Registro, ListaVaziaAvisaQueNaoHaBoleto)
{
    ui.acknowledge(QStringLiteral("Nenhum Boleto a Ser Impresso!"));
    EXPECT_TRUE(gerador->ImprimeBoletosGerados({}));
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(Registro, NotificacaoNaoPedidaOuEmpresaSemEnvio)
{
    notificacaoConfigurada({QStringLiteral("financeiro@cliente.com")});
    EXPECT_TRUE(gerador->GerarNotificacaoEnvioBoleto(false, 21));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 0"));
    EXPECT_EQ(gerador->NotificaEnvioBoleto(QString(), true, 21), ResultadoNotificacao::NaoSolicitada);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO")), 0);
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(Registro, DoisEnderecosFinanceirosNumaNotificacaoComOBoletoAnexo)
{
    notificacaoConfigurada({QStringLiteral("financeiro@cliente.com"), QStringLiteral("contas@cliente.com")});
    boletoGuardado(21, kPdf, QStringLiteral("boleto21.pdf"));
    EXPECT_EQ(gerador->NotificaEnvioBoleto(QString(), true, 21), ResultadoNotificacao::Enfileirada);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DESTINATARIO || '|' || REMETENTE || '|' || ASSUNTO || '|' || MENSAGEM || '|' || TABELA || '|' || CHAVE "
                                       "FROM ZORVA.NOTIFICACAO"))
                  .toString(),
              QStringLiteral("financeiro@cliente.com;contas@cliente.com|cobranca@zorva.com.br|Boleto TRANSPORTES ZORVA LTDA|"
                             "Vencimento 15/01/2027 anexo boleto21.pdf|ZORVA_FIN.TITULO_RECEBER|21"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME_ARQUIVO FROM ZORVA.NOTIFICACAO_ANEXO")).toString(), QStringLiteral("boleto21.pdf"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ANEXO FROM ZORVA.NOTIFICACAO_ANEXO")).toByteArray(), kPdf);
}

TEST_F(Registro, TituloSemBoletoNotificadoSemAnexo)
{
    notificacaoConfigurada({QStringLiteral("financeiro@cliente.com")});
    EXPECT_EQ(gerador->NotificaEnvioBoleto(QString(), true, 21), ResultadoNotificacao::Enfileirada);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO_ANEXO")), 0);
}

TEST_F(Registro, ClienteSemEnderecoFinanceiroNadaEnfileiradoEDito)
{
    notificacaoConfigurada({});
    EXPECT_EQ(gerador->NotificaEnvioBoleto(QString(), true, 21), ResultadoNotificacao::NadaEnfileirado);
    EXPECT_TRUE(gerador->GerarNotificacaoEnvioBoleto(true, 21));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO")), 0);
}

TEST_F(Registro, RodadaDizQuaisTitulosFicaramSemEmail)
{
    notificacaoConfigurada({});
    naLista({21});
    gerador->Faturamento = 1;
    ui.acknowledge(QStringLiteral("Nenhum e-mail foi enfileirado para o(s) título(s) NF21/1: falta o email do remetente ou o email financeiro do cliente."));
    EXPECT_TRUE(gerador->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 12, 18), QString(), false, true, false));
    EXPECT_EQ(logs(21), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO")), 0);
}

TEST_F(Registro, EmpresaSemParametrosDeNotificacaoAvisa)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET CODIGO_CLIENTE = 999"));
    ui.acknowledge(QStringLiteral("ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados."));
    EXPECT_EQ(gerador->NotificaEnvioBoleto(QString(), true, 21), ResultadoNotificacao::NadaEnfileirado);
}

} // namespace
} // namespace zorva::boleto_test

namespace zorva::boleto_test {
namespace {

struct OrigemBaixado {
    const char* nome;
    const char* origem;
    const char* gravado; // ORIGEM / JUSTIFICATIVA as stored
};

const OrigemBaixado kOrigens[] = {
    {"financeiro", "FINANCEIRO", "M/cliente pediu"},
    {"gestao de vendas", "GESTAO_VENDAS", "A/cliente pediu"},
    {"outra origem", "E-DOC", "/"},
};

class BoletoBaixado : public GeradorFixture, public ::testing::WithParamInterface<OrigemBaixado> {};

TEST_P(BoletoBaixado, RegistradoComOrigemEJustificativa)
{
    titulo(21, 341);
    TDadosBoleto dados;
    dados.sequencialTitulo = 21;
    dados.valorBoleto = 1500.25;
    dados.nomeArquivo = QStringLiteral("boleto-21.pdf");
    dados.arquivoBoleto = kPdf;
    GravaBoletoPlugBoleto(dados, QString::fromLatin1(GetParam().origem), QStringLiteral("cliente pediu"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ORIGEM || '/' || JUSTIFICATIVA FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toString(),
              QString::fromLatin1(GetParam().gravado));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BOLETO_IMPRESSO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toByteArray(), kPdf);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME_ARQUIVO || '/' || VALOR_BOLETO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toString(),
              QStringLiteral("boleto-21.pdf/1500.25"));
}

INSTANTIATE_TEST_SUITE_P(Origens, BoletoBaixado, ::testing::ValuesIn(kOrigens), test::CaseName());

TEST_F(GeradorFixture, BoletoBaixadoQueNaoGravaAvisaESegue)
{
    test::FaultInjector falhas(db);
    falhas.failAt(1);
    ui.acknowledge(test::FaultInjector::message());
    TDadosBoleto dados;
    dados.sequencialTitulo = 21;
    GravaBoletoPlugBoleto(dados, QStringLiteral("FINANCEIRO"), QString());
    EXPECT_TRUE(falhas.fired());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO")), 0);
}

} // namespace
} // namespace zorva::boleto_test
