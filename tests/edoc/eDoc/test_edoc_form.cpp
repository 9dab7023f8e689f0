// The manager screen's connection pieces: the settings of the company of the active page, their
// checks and the box that reports them, the log panel, the automatic-numbering question, the
// button switch and the page tests, and the consult by key that never lets a bad answer through.
#include "edoc/eDoc/U_eDoc.h"
#include "RespostaFake.h"
#include "fakes/FakeManager.h"
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

using fakes::FakeManager;

const QString kChave = QStringLiteral("42250111222333000181570010000001231000001234");

class TelaEDoc : public testing::Test {
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "ACME"},
                                                        {"CGC", "11.222.333/0001-81"}, {"UF", "SC"}});
        db.insert(QStringLiteral("ZORVA_NFE.PARAMETROS"),
                  {{"CODIGO_EMPRESA", 1}, {"VERSAO_CTE_MODAL", "4.00"}, {"EDOC_HOST", "127.0.0.1"},
                   {"EDOC_PORTA", QString::number(manager.port())}, {"EDOC_GRUPO", "MATRIZ"},
                   {"EDOC_USUARIO", "transmissor"}, {"EDOC_SENHA", "s3nh@"}, {"EDOC_DELIMITADOR", "|"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 10}, {"CODIGO_EMPRESA", 1}});
        tela.Q_Cte->SQL.SetText(QStringLiteral("SELECT ID_CTE, CODIGO_EMPRESA FROM ZORVA_FIS.CTE"));
        tela.Q_Cte->Open();
        tela.PageControl1->setActivePage(tela.TabSheetCTe);
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    FakeManager manager;
    TF_eDoc tela;
};

TEST_F(TelaEDoc, ConfiguraConexaoDaEmpresaDaLinhaAtual)
{
    tela.configurarParametrosEDoc();

    EXPECT_EQ(tela.ServerURL, manager.baseUrl());
    EXPECT_EQ(tela.delimitador, QStringLiteral("|"));
    EXPECT_EQ(tela.Q_Parametros->FieldByName(QStringLiteral("svc")).AsString(), QStringLiteral("SVC-AN"));
    EXPECT_EQ(tela.Q_Parametros->FieldByName(QStringLiteral("qtd_dias_notificacao")).AsInteger(), 50);
    tela.IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::CTe));
    EXPECT_EQ(manager.lastRequest().header("Cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=transmissor&senha=s3nh@;");
    EXPECT_TRUE(interacao.prompts().empty());
}

TEST_F(TelaEDoc, CnpjDoArgumentoSubstituiODaEmpresa)
{
    tela.configurarParametrosEDoc(QStringLiteral("99888777000100"));
    tela.IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::CTe));
    EXPECT_TRUE(manager.lastRequest().header("Cookie").startsWith("ManagerAPIWeb=cnpj=99888777000100&"));
}

struct CasoFaltante {
    const char* coluna;
    const char* mensagem;
};
void PrintTo(const CasoFaltante& c, std::ostream* os) { *os << c.coluna; }

class ConfiguracaoFaltante : public TelaEDoc, public testing::WithParamInterface<CasoFaltante> {};

TEST_P(ConfiguracaoFaltante, MostraACaixaEGuardaOsValoresAnteriores)
{
    tela.configurarParametrosEDoc();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET %1 = NULL, EDOC_PORTA = CASE WHEN '%1' = 'EDOC_PORTA' THEN NULL ELSE '1' END")
                .arg(QLatin1String(GetParam().coluna)));
    interacao.acknowledge();

    tela.configurarParametrosEDoc();

    ASSERT_EQ(interacao.prompts().size(), 1u);
    const test::Prompt& caixa = interacao.prompts().front();
    EXPECT_EQ(caixa.title, QStringLiteral("Gerenciador e-Doc"));
    EXPECT_EQ(caixa.type, ui::mtError);
    EXPECT_EQ(caixa.text, QStringLiteral("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\n")
                              + QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(tela.ServerURL, manager.baseUrl());
}

INSTANTIATE_TEST_SUITE_P(
    Colunas, ConfiguracaoFaltante,
    testing::Values(CasoFaltante{"EDOC_HOST", "Atenção! Host não configurado!"},
                    CasoFaltante{"EDOC_PORTA", "Atenção! Porta não configurada!"},
                    CasoFaltante{"EDOC_GRUPO", "Atenção! Grupo não configurado!"},
                    CasoFaltante{"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
                    CasoFaltante{"EDOC_SENHA", "Atenção! Senha não configurada!"},
                    CasoFaltante{"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}),
    [](const testing::TestParamInfo<CasoFaltante>& info) { return std::string(info.param.coluna); });

TEST_F(TelaEDoc, ExcecaoDoServidorViraErroComClasseEMensagem)
{
    tela.configurarParametrosEDoc();
    try {
        tela.validaException(QStringLiteral("EXCEPTION|EspdManCTeHandleNotFoundException|Handle inexistente"));
        FAIL();
    } catch (const ErroManager& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("EspdManCTeHandleNotFoundException Handle inexistente"));
    }
    EXPECT_NO_THROW(tela.validaException(QStringLiteral("Lote recebido")));
    EXPECT_TRUE(tela.validaExceptionSemRetornarExcecao(QStringLiteral("exception")));
}

TEST_F(TelaEDoc, LogPanelCoresENegrito)
{
    tela.exibirLog(QStringLiteral("Montando lote"));
    tela.exibirLog(QStringLiteral("Rejeitado"), ui::clRed);
    tela.exibirLog(QString());
    tela.exibirLog(QStringLiteral("Autorizado"), ui::clGreen);

    EXPECT_EQ(tela.RichProgresso->Lines(),
              (QStringList{QStringLiteral("Montando lote"), QStringLiteral("Rejeitado"), QString(), QStringLiteral("Autorizado")}));
    EXPECT_FALSE(tela.RichProgresso->LineBold(0));
    EXPECT_TRUE(tela.RichProgresso->LineBold(1));
    EXPECT_EQ(tela.RichProgresso->LineColor(3), ui::clGreen);
    EXPECT_TRUE(interacao.prompts().empty());
}

TEST_F(TelaEDoc, Pais5860MostraCadaLinhaNaoVazia)
{
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CODIGO_PAIS_EMPRESA", 5860}});
    interacao.acknowledge().acknowledge().acknowledge();

    tela.exibirLog(QStringLiteral("Montando lote"));
    tela.exibirLog(QString(), ui::clRed);
    tela.exibirLog(QString());
    tela.exibirLog(QStringLiteral("CTe: 1 : Resultado: 204  Rejeicao"), ui::clRed);
    tela.exibirLog(QStringLiteral("Autorizado"), ui::clGreen);

    const QString cabecalho =
        QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\n");
    QStringList textos;
    for (const auto& p : interacao.prompts()) {
        EXPECT_EQ(p.type, ui::mtWarning);
        textos << p.text;
    }
    EXPECT_EQ(textos, (QStringList{cabecalho + QStringLiteral("Montando lote"),
                                   cabecalho + QStringLiteral("CTe: 1 : Resultado: 204  Rejeicao"),
                                   cabecalho + QStringLiteral("Autorizado")}));
    EXPECT_EQ(tela.RichProgresso->Lines().size(), 5);
}

TEST_F(TelaEDoc, OutroPaisNaoMostraCaixa)
{
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CODIGO_PAIS_EMPRESA", 1058}});
    tela.exibirLog(QStringLiteral("CTe: 1 : Resultado: 204  Rejeicao"), ui::clRed);
    EXPECT_TRUE(interacao.prompts().empty());
}

TEST_F(TelaEDoc, NumeracaoAutomaticaDoManager)
{
    tela.configurarParametrosEDoc();
    EXPECT_EQ(tela.consultarNumeracaoAutomatica(QStringLiteral("CTE")), QStringLiteral("0"));
    manager.setNumeroAutomatico(true);
    EXPECT_EQ(tela.consultarNumeracaoAutomatica(QStringLiteral("CTE")), QStringLiteral("1"));
    EXPECT_EQ(manager.lastRequest().target, "/ManagerAPIWeb/cte/modo?GetConfig=1");
    EXPECT_EQ(tela.consultarNumeracaoAutomatica(QStringLiteral("NFSE")), QString());
    manager.inject(QStringLiteral("cte"), QStringLiteral("modo"), respostaFake("MODOOPERACAO=NORMAL"));
    EXPECT_EQ(tela.consultarNumeracaoAutomatica(QStringLiteral("CTE")), QString());
}

TEST_F(TelaEDoc, BotoesEAuxiliares)
{
    tela.habilitarBotoes(false, true);
    EXPECT_FALSE(tela.btnEnvia->isEnabled());
    EXPECT_FALSE(tela.btnAtualizaStatus->isEnabled());
    EXPECT_TRUE(tela.btnDocumentos->isEnabled());
    EXPECT_TRUE(tela.btnComprovante->isEnabled());
    tela.habilitarBotoes(false);
    EXPECT_FALSE(tela.btnDocumentos->isEnabled());
    tela.habilitarBotoes(true);
    EXPECT_TRUE(tela.btnEnvia->isEnabled());
}

TEST_F(TelaEDoc, PaginasEConsultaAtiva)
{
    EXPECT_EQ(tela.retornarQueryAtiva(), tela.Q_Cte);
    for (ui::TTabSheet* aba : {tela.TabSheetNFe, tela.TabSheetCTe, tela.TabSheetNFSe, tela.TabSheetMDFe,
                               tela.TabSheetRomaneio, tela.TabSheetViagem, tela.TabSheetOrdemCompra})
        aba->setTabVisible(false);
    EXPECT_FALSE(tela.verificaPaginaCTe());
    tela.TabSheetViagem->setTabVisible(true);
    tela.PageControl1->setActivePage(tela.TabSheetViagem);
    EXPECT_TRUE(tela.verificaPaginaCTe()) << "CT-es listed under a trip are handled as CT-es";
    EXPECT_EQ(tela.retornarQueryAtiva(), tela.Q_Viagem);
    tela.TabSheetMDFe->setTabVisible(true);
    tela.PageControl1->setActivePage(tela.TabSheetMDFe);
    EXPECT_TRUE(tela.verificaPaginaMDFe());
    EXPECT_FALSE(tela.verificaPaginaNFSe());
    EXPECT_EQ(tela.paginaRetorno(), PaginaRetorno::MDFe);
}

TEST_F(TelaEDoc, DataDoServidorDeBanco)
{
    const QDateTime agora = tela.fDataServidor();
    EXPECT_TRUE(agora.isValid());
    EXPECT_LE(qAbs(agora.secsTo(tela.ServerDate())), 2);
}

TEST_F(TelaEDoc, ConsultaPorChaveLeODocumentoDoServidor)
{
    tela.configurarParametrosEDoc();
    fakes::FakeManagerDocument d;
    d.kind = QStringLiteral("cte");
    d.chave = kChave;
    d.protocolo = QStringLiteral("142250000000001");
    d.numero = QStringLiteral("123");
    d.serie = QStringLiteral("1");
    manager.put(d);

    const TRetornoManager r = tela.consultarCTePorChave(kChave, 10);

    EXPECT_EQ(r.situacao, QStringLiteral("A"));
    EXPECT_EQ(r.descricaoSituacao, QStringLiteral("Autorizada"));
    EXPECT_EQ(r.protocolo, QStringLiteral("142250000000001"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("123"));
}

TEST_F(TelaEDoc, ReconsultaPelaPaginaEmVista)
{
    tela.configurarParametrosEDoc();
    fakes::FakeManagerDocument d;
    d.kind = QStringLiteral("cte");
    d.chave = kChave;
    d.situacao = QStringLiteral("REGISTRADA");
    manager.put(d);

    const TRetornoManager r = tela.processarRetornoManager(10, kChave, true, QStringLiteral("FS-DA"), QStringLiteral("REGISTRADA 999"));

    EXPECT_EQ(manager.lastRequest().path, "/ManagerAPIWeb/cte/consulta");
    EXPECT_EQ(r.situacao, QStringLiteral("P"));
    EXPECT_EQ(r.codigoRetorno, QStringLiteral("999"));
    EXPECT_EQ(r.descricaoFormaEmissao, QStringLiteral("FS-DA"));

    tela.TabSheetCTe->setTabVisible(false);
    tela.PageControl1->setActivePage(tela.TabSheetNFe);
    EXPECT_THROW(tela.consultarDocumentoPorChave(kChave, 10), ErroManager) << "the fake holds no NF-e: an empty answer";
    EXPECT_EQ(manager.lastRequest().path, "/ManagerAPIWeb/nfe/consulta");
}

// Bad answers to a consult: a clear message, nothing half read.
class RespostaRuim : public TelaEDoc, public testing::WithParamInterface<std::pair<const char*, QByteArray>> {};

TEST_P(RespostaRuim, ErroClaroSemRetorno)
{
    tela.configurarParametrosEDoc();
    manager.inject(QStringLiteral("cte"), QStringLiteral("consulta"), respostaFake(GetParam().second));
    try {
        tela.consultarCTePorChave(kChave, 10);
        FAIL() << "a bad answer was read";
    } catch (const ErroManager& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("Manager eDoc"))) << e.texto().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, RespostaRuim,
    testing::Values(std::pair<const char*, QByteArray>{"vazia", ""},
                    std::pair<const char*, QByteArray>{"semDelimitador", "Erro interno"},
                    std::pair<const char*, QByteArray>{"cortada", "1|42250111222333000181570010000001231000001234|10"},
                    std::pair<const char*, QByteArray>{"naoUtf8", "1|x|100|Autoriza\xE7\xE3o|AUTORIZADA|S||||1|1"},
                    std::pair<const char*, QByteArray>{"dezMegabytes", QByteArray(10 * 1024 * 1024, 'a')}),
    [](const testing::TestParamInfo<std::pair<const char*, QByteArray>>& info) { return std::string(info.param.first); });

TEST(HashCSRT, Base64DoSha1DoCodigoSeguidoDaChave)
{
    // SHA-1("abc") = a9993e364706816aba3e25717850c26c9cd0d89d
    EXPECT_EQ(TF_eDoc::calcularHashCSRT(QStringLiteral("a"), QStringLiteral("bc")), QStringLiteral("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
}

TEST(ValidarUF, ParesDaLista)
{
    EXPECT_TRUE(TF_eDoc::validarUF(QString()));
    EXPECT_TRUE(TF_eDoc::validarUF(QStringLiteral("sc")));
    EXPECT_TRUE(TF_eDoc::validarUF(QStringLiteral("fn")));
    EXPECT_TRUE(TF_eDoc::validarUF(QStringLiteral("RO")));
    EXPECT_FALSE(TF_eDoc::validarUF(QStringLiteral("PX")));
    EXPECT_FALSE(TF_eDoc::validarUF(QStringLiteral("PM"))) << "P and M meet across two pairs (S-P, M-G)";
    EXPECT_FALSE(TF_eDoc::validarUF(QStringLiteral("GS")));
}

} // namespace
} // namespace zorva::edoc_test
