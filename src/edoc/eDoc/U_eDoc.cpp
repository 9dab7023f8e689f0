#include "U_eDoc.h"

#include "edoc/printing/DocumentoModelo.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QCryptographicHash>
#include <QDir>
#include <QVBoxLayout>

namespace zorva {

namespace {

const char* const kSqlParametros =
    "SELECT p.edoc_usuario, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_senha, p.edoc_serie_scan,\n"
    "       p.edoc_motivos_contingencia, p.edoc_delimitador, zorva.so_numero(e.cgc) cnpj, p.impressoras_edoc,\n"
    "       p.versao_cte_modal,\n"
    "       CASE WHEN e.uf IN ('AC','AL','AP','DF','ES','MG','PB','RJ','RN','RO','RR','RS','SC','SE','SP','TO')\n"
    "            THEN 'SVC-AN' ELSE 'SVC-RS' END svc,\n"
    "       NVL(p.qtd_dias_notificacao, 50) qtd_dias_notificacao, e.cidade,\n"
    "       NVL(pf.enviar_email_boleto, 0) enviar_email_boleto, p.codigo_empresa,\n"
    "       NVL(p.identificacao_ambiente_nfe, 2) identificacao_ambiente_nfe, p.id_csrt_resp_tecnico,\n"
    "       NVL(p.envia_hash_resp_tecnico, 0) envia_hash_resp_tecnico,\n"
    "       NVL(p.ativa_controle_epec, 0) ativa_controle_epec,\n"
    "       NVL(p.controle_epec_intervalo, 0) controle_epec_intervalo\n"
    "  FROM ZORVA_NFE.PARAMETROS p\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = p.codigo_empresa\n"
    "  LEFT JOIN ZORVA_FIN.PARAMETROS pf ON pf.codigo_empresa = p.codigo_empresa\n"
    " WHERE p.codigo_empresa = :codigo_empresa";

} // namespace

TF_eDoc* F_eDoc = nullptr;

TelaGerenciador* TelaGerenciadorAberta()
{
    return F_eDoc;
}

ImpressoesGerenciador* ImpressoesGerenciadorAberto()
{
    return F_eDoc;
}

double TF_eDoc::emitenteCTe() const
{
    return FEmitente_CTe;
}

bool TF_eDoc::abaRomaneioVisivel() const
{
    return TabSheetRomaneio->TabVisible();
}

db::Dataset* TF_eDoc::notasSelecionadas() const
{
    return Q_NFeSelecionada;
}

db::Dataset* TF_eDoc::parametrosVendas() const
{
    return Q_ParametrosVendas;
}

db::Dataset* TF_eDoc::observacoes() const
{
    return Q_Observacoes;
}

db::DataSource* TF_eDoc::fonteObservacoes() const
{
    return DS_Observacoes;
}

const ui::TRichEdit& TF_eDoc::progresso() const
{
    return *RichProgresso;
}

TF_eDoc::TF_eDoc(QWidget* owner) : TF_Single_Form5(owner, QStringLiteral("F_eDoc"))
{
    setCaption(QStringLiteral("Gerenciador e-Doc"));
    CriaControles();
    CriaConsultasCTe();
    CriaTela();
    CriaPaginaMDFe();
    CriaObservacoes();
    CriaPaginaNFe();
    CriaPaginasRomaneio();
    CriaPaginaViagem();
    CriaPaginaNFSe();
    criaImpressaoFormulario();
    criaComprovantes();
    criaDocumentos();
    FormCreate(this);
}

TF_eDoc::~TF_eDoc() = default;

void TF_eDoc::CriaControles()
{
    auto botao = [this](const char* nome, const char* titulo) {
        return AddToolButton(*ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(titulo));
    };
    btnEnvia = botao("btnEnvia", "&Envia");
    btnResolve = botao("btnResolve", "&Resolve");
    btnCancela = botao("btnCancela", "&Cancela");
    btnImprime = botao("btnImprime", "&Imprime");
    btnPreview = botao("btnPreview", "&Visualiza");
    btnReenvia = botao("btnReenvia", "Reen&via");
    btnExporta = botao("btnExporta", "E&xporta");
    btnInutiliza = botao("btnInutiliza", "I&nutiliza");
    btnEncerra = botao("btnEncerra", "Encerra");
    btnAtualizaStatus = botao("btnAtualizaStatus", "Status");
    btnObservacoesRomaneio = botao("btnObservacoesRomaneio", "Observações");
    btnDocumentos = botao("btnDocumentos", "Documentos");
    btnTermoCompromisso = botao("btnTermoCompromisso", "Termo Compromisso");
    btnObservacoesCompraGado = botao("btnObservacoesCompraGado", "Observações");
    btnComprovante = botao("btnComprovante", "Comprovantes");

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    TabSheetNFe = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetNFe"), QStringLiteral("NF-e"));
    TabSheetCTe = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetCTe"), QStringLiteral("CT-e"));
    TabSheetNFSe = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetNFSe"), QStringLiteral("NFS-e"));
    TabSheetMDFe = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetMDFe"), QStringLiteral("MDF-e"));
    TabSheetRomaneio = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetRomaneio"), QStringLiteral("Romaneio"));
    TabSheetViagem = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetViagem"), QStringLiteral("Viagem"));
    TabSheetOrdemCompra =
        new ui::TTabSheet(PageControl1, QStringLiteral("TabSheetOrdemCompra"), QStringLiteral("Ordem de Compra"));

    Q_NFe = CriaConsultaTela(this, QStringLiteral("Q_NFe"), {});
    Q_Cte = CriaConsultaTela(this, QStringLiteral("Q_Cte"), {});
    Q_NFSe = CriaConsultaTela(this, QStringLiteral("Q_NFSe"), {});
    Q_MDFe = CriaConsultaTela(this, QStringLiteral("Q_MDFe"), {});
    Q_Romaneio = CriaConsultaTela(this, QStringLiteral("Q_Romaneio"), {});
    Q_Viagem = CriaConsultaTela(this, QStringLiteral("Q_Viagem"), {});
    Q_OrdemCompra = CriaConsultaTela(this, QStringLiteral("Q_OrdemCompra"), {});
    Q_Parametros = CriaConsultaTela(this, QStringLiteral("Q_Parametros"), QString::fromLatin1(kSqlParametros));
    CriaConsultasPDV(); // point of sale

    RichProgresso = new ui::TRichEdit(this, QStringLiteral("RichProgresso"));
    RichProgresso->setReadOnly(true);

    QVBoxLayout& coluna = FormColumn(*this);
    coluna.addWidget(PageControl1, 1);
    coluna.addWidget(RichProgresso);
    resize(900, 640);
}

void TF_eDoc::configurarParametrosEDoc(const QVariant& cnpj)
{
    try {
        Q_Parametros->Close();
        db::Dataset* lista = retornarQueryAtiva();
        if (!lista || !lista->Active())
            throw std::runtime_error("Nenhum documento selecionado para configurar o eDoc.");
        Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))
            .SetAsFloat(lista->FieldByName(QStringLiteral("codigo_empresa")).AsFloat());
        Q_Parametros->Open();
        const struct {
            const char* coluna;
            const char* mensagem;
        } obrigatorios[] = {
            {"edoc_host", "Atenção! Host não configurado!"},
            {"edoc_porta", "Atenção! Porta não configurada!"},
            {"edoc_grupo", "Atenção! Grupo não configurado!"},
            {"edoc_usuario", "Atenção! Usuario não configurado!"},
            {"edoc_senha", "Atenção! Senha não configurada!"},
            {"edoc_delimitador", "Atenção! Delimitador não configurado!"},
        };
        for (const auto& o : obrigatorios)
            if (Q_Parametros->FieldByName(QString::fromLatin1(o.coluna)).IsNull())
                throw std::runtime_error(o.mensagem);

        auto texto = [this](const char* coluna) { return Q_Parametros->FieldByName(QString::fromLatin1(coluna)).AsString(); };
        ParametrosManager p;
        p.host = texto("edoc_host");
        p.porta = texto("edoc_porta");
        p.grupo = texto("edoc_grupo");
        p.usuario = texto("edoc_usuario");
        p.senha = texto("edoc_senha");
        p.delimitador = texto("edoc_delimitador");
        p.cnpj = cnpj.isNull() ? texto("cnpj") : cnpj.toString();
        IdHTTP1.configurar(p);
        ServerURL = IdHTTP1.ServerURL();
        delimitador = IdHTTP1.delimitador();
    } catch (const std::exception& e) {
        ui::Interaction::instance().messageBox(
            QStringLiteral("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro retornado.\n")
                + QString::fromUtf8(e.what()),
            Caption(), ui::mbOK, ui::mtError);
    }
}

void TF_eDoc::validaException(const QString& retorno) const
{
    if (contemExcecao(retorno))
        throw ErroManager(textoExcecao(retorno, delimitador));
}

bool TF_eDoc::validaExceptionSemRetornarExcecao(const QString& retorno) const
{
    return contemExcecao(retorno);
}

void TF_eDoc::exibirLog(const QString& texto, ui::TColor cor)
{
    RichProgresso->AddLine(texto, cor, cor != ui::clBlack);
    if (RichProgresso->isEnabled() && RichProgresso->isVisible())
        RichProgresso->setFocus();
    if (!texto.isEmpty()) {
        const QVariant pais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
        if (!pais.isNull() && pais.toInt() == 5860)
            ui::Interaction::instance().messageDlg(
                QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\n")
                    + texto,
                ui::mtWarning, ui::mbOK);
    }
    ui::Interaction::instance().processEvents();
}

QString TF_eDoc::consultarNumeracaoAutomatica(const QString& documento)
{
    TipoDocumentoManager tipo;
    if (documento == QLatin1String("NFCE"))
        tipo = TipoDocumentoManager::NFCe;
    else if (documento == QLatin1String("NFE"))
        tipo = TipoDocumentoManager::NFe;
    else if (documento == QLatin1String("MDFE"))
        tipo = TipoDocumentoManager::MDFe;
    else if (documento == QLatin1String("CTE"))
        tipo = TipoDocumentoManager::CTe;
    else
        return {};
    return valorConfiguracaoManager(IdHTTP1.executar(CatalogoManager::configuracao(tipo)),
                                    QStringLiteral("NumeroAutomatico"));
}

db::Dataset* TF_eDoc::retornarQueryAtiva() const
{
    const ui::TTabSheet* ativa = PageControl1->ActivePage();
    if (ativa == TabSheetNFe)
        return Q_NFe;
    if (ativa == TabSheetRomaneio)
        return Q_Romaneio;
    if (ativa == TabSheetOrdemCompra)
        return Q_OrdemCompra;
    if (ativa == TabSheetCTe)
        return Q_Cte;
    if (ativa == TabSheetViagem)
        return Q_Viagem;
    if (ativa == TabSheetNFSe)
        return Q_NFSe;
    if (ativa == TabSheetMDFe)
        return Q_MDFe;
    return nullptr;
}

void TF_eDoc::habilitarBotoes(bool habilitar, bool manterAuxiliares)
{
    for (ui::TSpeedButton* b : {btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview, btnReenvia, btnExporta,
                                btnInutiliza, btnEncerra, btnAtualizaStatus, btnObservacoesRomaneio, btnDocumentos,
                                btnTermoCompromisso, btnObservacoesCompraGado, btnComprovante})
        b->setEnabled(habilitar);
    if (manterAuxiliares)
        for (ui::TSpeedButton* b :
             {btnObservacoesRomaneio, btnDocumentos, btnTermoCompromisso, btnObservacoesCompraGado, btnComprovante})
            b->setEnabled(true);
}

bool TF_eDoc::verificaPaginaCTe() const
{
    return TabSheetCTe->TabVisible()
           || (TabSheetViagem->TabVisible() && PageControl1->ActivePage() == TabSheetViagem);
}

bool TF_eDoc::verificaPaginaNFSe() const
{
    return TabSheetNFSe->TabVisible() && PageControl1->ActivePage() == TabSheetNFSe;
}

bool TF_eDoc::verificaPaginaMDFe() const
{
    return TabSheetMDFe->TabVisible() && PageControl1->ActivePage() == TabSheetMDFe;
}

PaginaRetorno TF_eDoc::paginaRetorno() const
{
    if (verificaPaginaMDFe())
        return PaginaRetorno::MDFe;
    if (verificaPaginaCTe())
        return PaginaRetorno::CTe;
    if (verificaPaginaNFSe())
        return PaginaRetorno::NFSe;
    return PaginaRetorno::NFe;
}

QString TF_eDoc::GetNomeDiretorioTemp() const
{
    return PastaTemporaria(pastaTemporaria_);
}

QDateTime TF_eDoc::ServerDate() const
{
    return DataHoraServidor();
}

QDateTime TF_eDoc::fDataServidor() const
{
    try {
        return DataHoraServidor();
    } catch (const std::exception&) {
        throw std::runtime_error("Erro ao buscar a Data Servidor");
    }
}

QString TF_eDoc::buscarDescricaoSituacao(const QString& situacao) const
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT substr(zorva_nfe.descricao_situacao(:situacao),1,100) "
                                            "descricao_situacao FROM dual"),
                             {{QStringLiteral("situacao"), situacao}})
        .toString();
}

LeitorRetornoManager TF_eDoc::leitorRetorno() const
{
    return LeitorRetornoManager(delimitador, paginaRetorno(),
                                [this](const QString& situacao) { return buscarDescricaoSituacao(situacao); });
}

QStringList TF_eDoc::consultarLinhas(const RequisicaoManager& requisicao, int campos)
{
    const RespostaConsulta lida = checarRespostaConsulta(IdHTTP1.executarBytes(requisicao), delimitador, campos);
    if (!lida.valida())
        throw ErroManager(lida.erro);
    return lida.linhas;
}

TRetornoManager TF_eDoc::consultarPorChave(const RequisicaoManager& requisicao, int campos, double id)
{
    return interpretarRetornoManager(consultarLinhas(requisicao, campos).first(), id);
}

TRetornoManager TF_eDoc::consultarCTePorChave(const QString& chave, double id)
{
    return consultarPorChave(CatalogoManager::consultaCTePorChave(chave), kCamposConsultaChaveCTe, id);
}

TRetornoManager TF_eDoc::consultarDocumentoPorChave(const QString& chave, double id)
{
    if (verificaPaginaMDFe())
        return consultarMDFe(chave, id);
    if (verificaPaginaCTe())
        return consultarCTePorChave(chave, id);
    return consultarPorChave(CatalogoManager::consultaNFePorChave(chave), kCamposConsultaChaveNFe, id);
}

TRetornoManager TF_eDoc::interpretarRetornoManager(const QString& linha, double id) const
{
    return leitorRetorno().interpretarRetornoManager(linha, id);
}

TRetornoManager TF_eDoc::processarRetornoManager(double id, const QString& chave, bool consultarNovamente,
                                                 const QString& descricaoFormaEmissao, const QString& linha)
{
    return leitorRetorno().processarRetornoManager(
        id, chave, consultarNovamente, descricaoFormaEmissao, linha,
        [this](const QString& c, double i) { return consultarDocumentoPorChave(c, i); });
}

QString TF_eDoc::calcularHashCSRT(const QString& codigo, const QString& chave)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((codigo + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

QString codigoCSRT()
{
    return qEnvironmentVariable("ZORVA_CSRT_CODIGO");
}

} // namespace zorva
