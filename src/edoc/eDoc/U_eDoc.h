#pragma once
// The electronic-document manager screen "Gerenciador e-Doc" (TF_eDoc): it takes the documents
// another screen hands over through the key list, turns each into the TX2 text of the manager
// server, posts it and reads the server's answers back into the document rows.
//
// This unit holds what every operation of the screen shares: the connection to the manager
// (configurarParametrosEDoc, ServerURL, the Cookie line inside IdHTTP1), the exception checks of
// an answer, the log panel RichProgresso, the automatic-numbering question, the active page's
// list query, the button switch and the page tests, the server clock; and the CT-e's TX2 layout
// (eDoc/CTeTX2.cpp). The pages' grids and the command handlers come with the screen itself.
#include "edoc/layouts/DocumentoMDFe.h"
#include "edoc/layouts/DocumentoNFe.h"
#include "edoc/manager/DocumentoTX2.h"
#include "edoc/manager/ManagerEDoc.h"
#include "edoc/manager/RetornoManager.h"
#include "edoc/services/ServicoAverbacao.h"
#include "edoc/dialogs/TelaGerenciador.h"
#include "edoc/printing/ImpressoesGerenciador.h"
#include "edoc/pdv/TiposPDV.h"
#include "shell/C_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace zorva::report {
class Report;
}

namespace zorva {

namespace report {
class Report;
}

class TF_eDocCancelamento;

// The emission mode of a document kind: its code in the documents, the name the screen uses and
// the contingency reason of the callers that need one.
struct TFormaEmissao {
    qint16 codigo = 1;
    QString descricao = QStringLiteral("Normal");
    QString MotivoContingencia;
};

class TF_eDoc : public TF_Single_Form5, public TelaGerenciador, public ImpressoesGerenciador {
    Q_OBJECT
public:
    explicit TF_eDoc(QWidget* owner = nullptr);
    ~TF_eDoc() override;

    // What the dialogs ask of the screen (TelaGerenciador, ImpressoesGerenciador) that is not a
    // method of its own below.
    double emitenteCTe() const override;
    bool abaRomaneioVisivel() const override;
    db::Dataset* notasSelecionadas() const override;
    db::Dataset* parametrosVendas() const override;
    db::Dataset* observacoes() const override;
    db::DataSource* fonteObservacoes() const override;
    const ui::TRichEdit& progresso() const override;

    // Pages, one per document kind; the list query of each.
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheetNFe;
    ui::TTabSheet* TabSheetCTe;
    ui::TTabSheet* TabSheetNFSe;
    ui::TTabSheet* TabSheetMDFe;
    ui::TTabSheet* TabSheetRomaneio;
    ui::TTabSheet* TabSheetViagem;
    ui::TTabSheet* TabSheetOrdemCompra;
    db::Dataset* Q_NFe;
    db::Dataset* Q_Cte;
    db::Dataset* Q_NFSe;
    db::Dataset* Q_MDFe;
    db::Dataset* Q_Romaneio;
    db::Dataset* Q_Viagem;
    db::Dataset* Q_OrdemCompra;

    // Command buttons.
    ui::TSpeedButton* btnEnvia;
    ui::TSpeedButton* btnResolve;
    ui::TSpeedButton* btnCancela;
    ui::TSpeedButton* btnImprime;
    ui::TSpeedButton* btnPreview;
    ui::TSpeedButton* btnReenvia;
    ui::TSpeedButton* btnExporta;
    ui::TSpeedButton* btnInutiliza;
    ui::TSpeedButton* btnEncerra;
    ui::TSpeedButton* btnAtualizaStatus;
    ui::TSpeedButton* btnObservacoesRomaneio;
    ui::TSpeedButton* btnDocumentos;
    ui::TSpeedButton* btnTermoCompromisso;
    ui::TSpeedButton* btnObservacoesCompraGado;
    ui::TSpeedButton* btnComprovante;

    ui::TRichEdit* RichProgresso;

    // The manager settings of the company of the active page's current row (codigo_empresa).
    db::Dataset* Q_Parametros;
    // CT-e layout queries (parameter id_cte).
    db::Dataset* Q_TagsCTe;
    db::Dataset* Q_TagsCTeInfNFe;
    db::Dataset* Q_TagsCTeInfOutros;
    db::Dataset* Q_TagsCTeCompPrest;
    db::Dataset* Q_TagsCTeCarga;
    db::Dataset* Q_TagsCTeSeguro;
    db::Dataset* Q_CTeDocAnteeriorEmissor;
    db::Dataset* Q_CteDocAnterior;
    db::Dataset* Q_TagsCTeDocMultimodal;
    db::Dataset* Q_TagsCTeComplemento;
    db::Dataset* Q_TagsCTeComplementoCompPrest;
    db::Dataset* Q_TagsCTeValePedagio;
    db::Dataset* Q_TagsCTeVeiculos;
    db::Dataset* Q_TagsCTeMotoristas;
    db::Dataset* Q_EnvEmail;

    // The connection: IdHTTP1 carries the address, the Cookie line and the time-outs.
    ManagerEDoc IdHTTP1;
    QString ServerURL;
    QString delimitador;

    // Reads the company's manager settings and configures the connection; a missing setting or
    // any failure is shown in an error box and the members keep their earlier values. cnpj: the
    // CNPJ of the Cookie when not null (an MDF-e of another issuer).
    void configurarParametrosEDoc(const QVariant& cnpj = QVariant());

    // Raises the error of an exception answer ("EXCEPTION" in any case): its class, a blank and
    // its message.
    void validaException(const QString& retorno) const;
    bool validaExceptionSemRetornarExcecao(const QString& retorno) const;

    // A line of the log panel: bold in its colour when not black. With CODIGO_PAIS_EMPRESA 5860
    // every non-empty line, informative ones included, is also shown in a warning box.
    void exibirLog(const QString& texto, ui::TColor cor = ui::clBlack);

    // NumeroAutomatico of the manager's configuration of a document kind ("NFCE", "NFE", "MDFE",
    // "CTE"); empty for any other kind or when absent.
    QString consultarNumeracaoAutomatica(const QString& documento);

    db::Dataset* retornarQueryAtiva() const;
    void habilitarBotoes(bool habilitar, bool manterAuxiliares = false);
    bool verificaPaginaCTe() const;
    bool verificaPaginaNFSe() const;
    bool verificaPaginaMDFe() const;
    PaginaRetorno paginaRetorno() const;

    // The screen's own temporary folder, with its trailing separator: made fresh on first use,
    // readable by this user only (downloaded and generated documents never go to the shared
    // folder under a predictable name), removed with everything in it when the screen closes.
    QString GetNomeDiretorioTemp() const;
    // The database server's clock (the host's data module is not ours: the module's connection
    // asks the same server). fDataServidor wraps any failure in "Erro ao buscar a Data Servidor".
    QDateTime fDataServidor() const;
    QDateTime ServerDate() const;

    // Description of a state letter (zorva_nfe.descricao_situacao).
    QString buscarDescricaoSituacao(const QString& situacao) const;
    LeitorRetornoManager leitorRetorno() const;
    // Consult of one CT-e by key; the answer is checked whole before it is split.
    TRetornoManager consultarCTePorChave(const QString& chave, double id);
    // The consult by key of the page in view: MDF-e, CT-e, else NF-e.
    TRetornoManager consultarDocumentoPorChave(const QString& chave, double id);
    // The answer routines of the page in view (RetornoManager.h).
    TRetornoManager interpretarRetornoManager(const QString& linha, double id) const;
    TRetornoManager processarRetornoManager(double id, const QString& chave, bool consultarNovamente,
                                            const QString& descricaoFormaEmissao, const QString& linha);

    // CT-e TX2 layout (eDoc/CTeTX2.cpp).
    void gerarTX2CTe(TCTe& cte);
    bool validarTagsCTe(const QString& numero, int id);
    static bool validarUF(const QString& uf);
    // The CSRT hash of a CT-e: Base64 of the SHA-1 of the CSRT code followed by the access key.
    static QString calcularHashCSRT(const QString& codigoCSRT, const QString& chave);

    // NF-e TX2 layout (eDoc/NFeTX2.cpp, eDoc/NFeReferenciadas.cpp, eDoc/NFeItens.cpp). The
    // layout's queries are children of the screen made on first use, named after their groups.
    void gerarTX2NFe(TNFe& nfe);
    void validarCategoriaNotaEntrada(int idNota);
    void gerarTagsNotasReferenciadasNFe(QStringList& texto, int idNota);
    void gerarTagsCobrancaNFe(QStringList& texto, int idNota);
    void gerarTagsItensNFe(QStringList& texto, int idNota);
    void gerarTagsDetalheExportacaoItem(QStringList& texto, const QVariant& idItem);
    void gerarTagsPagamentoNFe(QStringList& texto, int idNota);
    void gerarTagsEmailNFe(QStringList& texto, int idNota);
    // The recipient's and the carrier's billing addresses of an invoice (each list joined by ",") and its number.
    void buscarEmailsNFe(int idNota, QString& destinatario, QString& transportadora, QString& numero);
    db::Dataset* consultaNFe(const QString& nome);
    // One-value look-ups of the NF-e: its model code ("55" when none), company, kind (0 entry,
    // 1 exit), and the sales intermediary of its category.
    QString buscarModeloDocumentoNFe(int idNota);
    QVariant buscarEmpresaNFe(int idNota);
    int buscarTipoDocumentoNFe(int idNota);
    QVariant buscarCnpjIntermediador(int idNota);
    QVariant buscarPerfilIntermediador(int idNota);
    // The environment letter of lblAmbiente ("P" when there is no caption).
    QString letraAmbienteEDoc() const;
    // DATA_VIGENCIA of the note's version; 30/12/1899 when the database gives none.
    QDateTime buscarDataVigenciaNotaTecnica(const QString& nota, const QString& modelo, const QString& ambiente,
                                            double versao, const QVariant& empresa);
    // Technical notes of an MDF-e (ZORVA_FIS.MDFE), on the database's clock.
    bool buscarEmpresaModeloMDFe(double idMdfe, double& empresa, QString& modelo);
    QDateTime buscarVigenciaNotaTecnicaMDFe(const QString& nota, double versao, double idMdfe);
    bool notaTecnicaVigenteMDFe(const QString& nota, double versao, double idMdfe);
    bool notaTecnica2021001VigenteMDFe(double idMdfe);
    // Helpers of the NF-e layout: one value of the NF-e's rows (parameter :id), the printer
    // preference, a group written from a query's first row, the NF-e back to typing.
    QVariant buscarCampoNFe(int idNota, const QString& sql);
    QVariant impressoraEDoc() const;
    void gerarTagsPrimeiraLinhaNFe(QStringList& texto, const QString& consulta, int idNota);
    void voltarNFeParaDigitacao(int idNota);

    // ---- The screen (eDoc/): frame, CT-e page, send and resolve, modes and status, commands ----
    // Frame (eDoc/Tela.cpp).
    ui::TPanel* pnlVerificaCertificado;
    ui::TLabel* lblInfoCertificado;
    ui::TLabel* lblInfoDataCertificado;
    ui::TPanel* Panel4;
    ui::TSpeedButton* b_SelecionarTodos;
    ui::TSpeedButton* b_DesmarcarTodos;
    ui::TSpeedButton* b_InverterSelecao;
    ui::TLabel* LblDanfeDacte;
    ui::TSpeedButton* BtnCertificados;
    ui::TSpeedButton* BtnMonitoramento;
    db::DataSource* DS_Cte;
    ui::TcxGrid* cxGridDBTCTeAvulso;
    db::Dataset* Q_CTeSelecionado;
    bool FSemControle = false;
    double FEmitente_CTe = 0;
    bool vPermiteContigenciaFSDA = false;
    bool utilizaSistemaMonitoramento = false;

    void gerenciarCTe();
    // The manager settings, certificate check, contingency reasons and CT-e modes of a CT-e list's
    // first row, before the screen shows.
    void configurarPaginaCTe(db::Dataset& lista);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void marcarPaginaAtiva(int marcar);
    void marcarTodosCTe(int marcar);
    void inverterSelecaoCTe();
    // The loading list's select-all offers to tick only the first 50 rows the grid shows.
    void marcarTodosRomaneio(int marcar);
    void inverterSelecaoRomaneio();
    void marcarTodosOrdemCompra(int marcar);
    void inverterSelecaoOrdemCompra();
    void cxGridDBTCTeAvulsoSelPropertiesEditValueChanged(QObject* Sender);

    // CT-e send and resolve (eDoc/TransmissaoCTe.cpp).
    void enviarFacade();
    void resolverFacade();
    db::Dataset* selecionarCTe() override;
    void selecionarCTeAvulso();
    void selecionarCTeViagem();
    void enviarCTe(db::Dataset& selecao);
    bool validaEnvioCTe(const QString& operacao);
    TRetornoManager transmitirLoteCTe(db::Dataset& selecao);
    void tratarRetornoCTe(const TRetornoManager& retorno, bool descartarRejeitado);
    void setarSituacaoCTeProcessamento(double id);
    void setarSituacaoCTeAutorizado(const TRetornoManager& retorno);
    void setarSituacaoCTeDenegado(double id);
    void setarSituacaoCTeDigitacao(double id);
    void setarSituacaoCTeCancelado(const QString& chave, const QString& modo, double id);
    // True (after its warning) when a live manifest carries the CT-e.
    bool cteVinculadoMDFe(double idCte, double idNota);
    void atualizarFormaEmissaoCTe(TCTe& cte);
    void gravarXmlCTe(const TRetornoManager& retorno);
    void descartarCTe(const QString& chave);
    QString buscarXmlCancelamentoCTe(const QString& chave);
    // A cancelled CT-e whose cancellation event was never stored, and the resolve that fetches it.
    bool canceladoSemXml(double idCte);
    void completarXmlCancelamentoCTe(double idCte, const QString& chave);
    void resolverListaCTe(db::Dataset& selecao);
    TRetornoManager resolverCTe(double id, const QString& chave);
    bool verificaServicoParalisado(const QString& retorno);
    void restaurarSelecao(db::Dataset& selecao);
    // Sets SEL of the list's rows with these ids (located by id: two CT-es may share a number in
    // different series) to what novaMarca gives for the current value.
    static void marcarCTes(db::Dataset& lista, const QVariantList& ids, const std::function<int(int)>& novaMarca);
    // The same over the rows whose column campo holds one of the ids.
    static void marcarLinhas(db::Dataset& lista, const QString& campo, const QVariantList& ids,
                             const std::function<int(int)>& novaMarca);

    // Emission modes, contingency and service status (eDoc/ModosEmissao.cpp).
    ui::TGroupBox* GroupBoxEdoc;
    ui::TLabel* lblAmbiente;
    ui::TLabel* lblSefaz;
    ui::TLabel* lblScan;
    ui::TComboBox* comboModo;
    ui::TGroupBox* GroupBoxMotivoContingencia;
    ui::TComboBox* ComboBoxMotivoContingencia;
    ui::TGroupBox* GroupBoxProgresso;
    ui::TPanel* pnlStatusComunicacaoManager;
    ui::TMemo* MemoMensagemFalhaComunicacao;
    ui::TTimer* TimerAtualizaStatus;

    void carregarModosCTe();
    TFormaEmissao formaEmissaoCTe() const;
    QString motivoContingenciaSelecionado() const;
    void carregarMotivosContingencia(const QString& motivos);
    void comboModoCloseUp(QObject* Sender);
    void alterarModo();
    void alterarModoCTe(const QString& modo);
    // What every document kind's mode change shares: the request with its log lines and the
    // answer checked, the box of the changed mode (the reason group shown for a contingency),
    // and the box of a failed change.
    void solicitarAlteracaoModo(TipoDocumentoManager tipo, const QString& nome);
    void avisarModoAlterado(const QString& modo, bool contingencia);
    void exibirFalhaAlteracaoModo(const std::exception& erro);
    void btnAtualizaStatusClick(QObject* Sender);
    void atualizarStatus();
    void atualizarStatusCTe();
    void validarStatusCTe(const QString& retorno);
    void validarModo(const QString& retorno);
    void verificarModoManager();
    QString retornaModoCTe();
    bool verificarCertificadoVencido(const QString& retorno);
    void exibirFalhaComunicacao(bool exibir, const QString& texto);
    void VerificaVencimentoCertificado(const QString& tipo);
    void TimerAtualizaStatusTimer(QObject* Sender);

    // The NF-e's EPEC contingency control: the alert of the invoices still pending in EPEC and
    // the timer that recounts them (eDoc/ContingenciaEPEC.cpp).
    ui::TPanel* pnlAlerta = nullptr;
    ui::TLabel* lblTextoDocumentosPendentes = nullptr;
    ui::TSpeedButton* btnContingencia = nullptr;
    ui::TTimer* TimerStandBy = nullptr;
    void CriaControleEPEC();
    void HabilitarControleContingenciaEPEC(bool Habilitar);
    void TrataIndicadoresContingencia(const TFormaEmissao& Forma_Emissao);
    void TimerStandByTimer(QObject* Sender);
    void btnContingenciaClick(QObject* Sender);

    // The user's printer preference for manager printing (eDoc/Preferencias.cpp).
    ui::TCheckBox* CheckUtilizaImpressaoEdoc;
    ui::TComboBox* ComboBoxImpressoras;
    QVariant vIdUsuarioPreferencias; // the preference row's id; null until it is stored
    QString vImpressoraGuardada;
    void carregarPreferenciasUsuario();
    void CheckUtilizaImpressaoEdocClick(QObject* Sender);
    void carregarImpressoras();
    void gravarPreferenciasUsuario();

    // Command buttons and the CT-e cancellation (eDoc/Comandos.cpp).
    db::Dataset* Q_CancelamentoCTe;
    void btnEnviaClick(QObject* Sender);
    void btnReenviaClick(QObject* Sender);
    void btnResolveClick(QObject* Sender);
    void btnCancelaClick(QObject* Sender);
    void cancelarFacade();
    void dadosCancelamento(const QString& justificativa, const QString& motivo, int reimprime,
                           int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota) override;
    bool verificaSelecaoCancelamentoCTe(db::Dataset& selecao);
    // What the CT-e cancellation and the MDF-e events share: the run of a command over the
    // selection (an abort or an error ticks it again, an error is also the log's red line), the
    // justification dialog made for one run (F_eDocCancelamento) and its question, the ids of the
    // selection, the manager's cancellation answer stored on the document, the error box of an event.
    using DialogoCancelamento = std::unique_ptr<TF_eDocCancelamento, void (*)(TF_eDocCancelamento*)>;
    void executarSobreSelecao(const std::function<void()>& comando, const std::function<void()>& remarcar);
    DialogoCancelamento prepararCancelamento();
    bool perguntarJustificativa(const QString& tipoReimpressao);
    static QList<double> idsSelecionados(db::Dataset& selecao, const QString& campo);
    QString gravarRetornoCancelamento(const QString& retorno, const QStringList& aceitos, const char* sqlGravacao, double id,
                                      QString& mensagem);
    static void avisarErroEvento(const QString& evento);
    void gerenciaCancelamentoCTe(db::Dataset& selecao);
    void cancelarCTe(double id);
    void cancelarCTeBanco(double id, const QVariant& dataCancelamento);
    QString validaRetornoCancelamentoCTe(const QString& retorno, double id);
    double documentoEmitidoForaSistema(double id);
    bool existeTituloRecebido(double id);

    // Cargo-insurance endorsement after sends, resolves and cancellations (eDoc/Averbacao.cpp).
    ui::TSpeedButton* btnAverbarSeguroManual;
    void btnAverbarSeguroClick(QObject* Sender);
    void averbarSeguroCTe(db::Dataset& selecao);
    void averbarCTes(db::Dataset& ctes);
    void gravarRetornoAverbacao(const TXMLAverbacao& retorno, bool cancelamento, double id);
    // The cancelled CT-es whose endorsement cancellation is still pending at an insurer that wants
    // it sent again, under key 1; returns Q_CTeSelecionado reopened on them.
    db::Dataset* Q_CtePendenteAverbacaoSeguro = nullptr;
    db::Dataset* selecionarCTeAverbacaoPendente();

    // ---- Dialogs of the manager (eDoc/Observacoes.cpp and the dialogs' units) ----
    // The text of the current document for the observations editor: one row with TIPO ("ne",
    // "ns", "ct", "mdf"), OBSERVACOES and ID, under cached updates (DS_Observacoes).
    db::Dataset* Q_Observacoes = nullptr;
    db::DataSource* DS_Observacoes = nullptr;
    // Reopens Q_Observacoes on one document: a note id (its entry and exit rows), a CT-e id or an
    // MDF-e id; the others null.
    void abrirObservacoes(const QVariant& idNotaFiscal, const QVariant& idCte, const QVariant& idMdfe);
    void CriaObservacoes();
    // Shows the observations editor over Q_Observacoes (opened by the caller), modally, and
    // releases it.
    void exibirObservacoes();
    // ---- end of the dialogs' members ----
    // The loading-list and purchase-order pages (eDoc/Romaneio.cpp).
    ui::TSpeedButton* btnExportaRomaneioExcel;
    db::DataSource* DS_Romaneio;
    ui::TcxGrid* cxGrid2;
    db::DataSource* DS_OrdemCompra;
    ui::TcxGrid* cxGridOrdemCompra;
    void gerenciarRomaneio();
    void gerenciarOrdemCompra(int id_ordem_compra_gado);
    bool existeApuracaoSigSifFechada(int idOrdem);
    bool existeGuiaRecolhimento(double idOrdem, double empresa);
    void observacoes();
    void btnObservacoesRomaneioClick(QObject* Sender);
    void btnObservacoesCompraGadoClick(QObject* Sender);
    void btnExportaRomaneioExcelClick(QObject* Sender);

    // The NFS-e page (eDoc/NFSe.cpp, eDoc/NFSeRps.cpp).
    db::DataSource* DS_NFSe;
    ui::TcxGrid* cxGridNFSeDBTb;
    db::Dataset* Q_TagsNFSe;
    db::Dataset* Q_TagsNFSeBirigui;
    db::Dataset* Q_ItensNFSeBirigui;
    db::Dataset* Q_DadosImpressaoNFSe;
    db::Dataset* Q_FaturaNFSe;
    void gerenciarNFSe(int chave);
    void configurarModosNFSe();
    db::Dataset* selecionarNFSe();
    void enviarNFSe(db::Dataset& selecao);
    void enviarLoteNFSe(db::Dataset& selecao);
    void gerarNFSe(TNFe& nfe);
    void gerarTagImpressoraNFSe(QStringList& texto);
    void gerarTagsEmailNFSe(QStringList& texto, int idNota);
    void interpretarRetornoNFSe(const QString& linha, TRetornoManager& retorno);
    void processarRetornoNFSe(const TRetornoManager& retorno);
    void atualizarStatusNFSe();
    void resolverNFSe(db::Dataset& selecao);
    void resolverNFSeManager(db::Dataset& selecao);
    QString consultarNFSePorHandle(const QString& handle);
    QString consultarNFSePorIntegracao(const QString& id);
    QString consultarNFSePorRps(const QString& cnpj, const QString& rps, const QString& serie);
    QString consultarNFSeExistente(const QString& linha);
    bool encontrouNFSe(const QString& resposta);
    QString buscarHandleNFSe(double id);
    void descartarNFSe(double id);
    bool verificaSelecaoReenviarEmailNFSe(db::Dataset& selecao);
    void gerenciaReenvioemailsNFSe(db::Dataset& selecao);
    void gerenciaEnvioemailsNFSe(db::Dataset& notas);
    void enviarEmailNFSe(double id, const QString& nome, const QString& numero, double entidade);
    QString cidadeEmpresaNFSe() const;
    bool formaCidadeNFSe() const;
    QString cnpjEmpresaNFSe() const;

    // Boxes moved by the cancellation dialog go back when the note is not cancelled (eDoc/CancelamentoNFe.cpp).
    void desfazerTransferenciaNaoCancelada(double idNota);

    // The NFS-e conference report (eDoc/RelatorioNFSe.cpp).
    db::Dataset* Q_DanfeConferenciaNFSe = nullptr;
    db::DataSource* DS_DanfeConferenciaNFSe = nullptr;
    db::Dataset* Q_DanfeConferenciaFaturaNFSe = nullptr;
    db::Dataset* Q_DanfeConferenciaItemNFSe = nullptr;
    void imprimirRelatorioNFSe(const QString& dispositivo);
    static QString valorAproxTributosNFSe(double total, const QVariant& percentual);

    // The trip and MDF-e tabs offered beside a loading list or a trip (eDoc/ViagemRomaneio.cpp).
    int v_sequencial_romaneio_viagem = 0;
    int v_id_viagem_romaneio = 0;
    void verificarViagemRomaneio(double sequencialRomaneio);
    void verificarMDFeViagem(double idViagem);
    // The trip page: the closed CT-es of the trips under key 14 (eDoc/Viagem.cpp).
    int v_sequencial_romaneio_selecionado = 0;
    int v_sequencial_viagem_selecionada = 0;
    db::DataSource* DS_Viagem = nullptr;
    ui::TcxGrid* cxGridDBTViagem = nullptr;
    void CriaPaginaViagem();
    void gerenciarViagem();
    void PageControl1Change(QObject* Sender);
    void Q_RomaneioAfterScroll(db::Dataset& DataSet);
    void Q_ViagemAfterScroll(db::Dataset& DataSet);
    void marcarTodosViagem(int marcar);
    void inverterSelecaoViagem();
    void cxGridDBTViagemSelPropertiesEditValueChanged(QObject* Sender);
    void habilitarBotoesSelecaoCTe();
    // A grid of CT-es with the check column, as the CT-e and trip pages show them; the value
    // columns of its list go between the parties and the creator, and every column takes the
    // width of its title and texts (eDoc/Tela.cpp).
    struct ColunaGrade {
        const char* campo;
        const char* titulo;
    };
    ui::TcxGrid* criaGradeCTe(ui::TTabSheet* aba, const QString& nome, db::DataSource* fonte,
                              std::initializer_list<ColunaGrade> valores);
    void gerarBoletosNFe(db::Dataset& selecao);
    void informarChaveNFSe(const QString& numero);

    // Shipping files of the loading-list page, queued as e-mail attachments (eDoc/ArquivoExpedicao.cpp).
    int FcontrolaExibicaoMSGExpedicao = 0;
    bool vExisteAutoTexto = false;
    db::Dataset* Q_LayoutArquivoCampos;
    void enviarArquivosExpedicao(db::Dataset& selecao);
    // After a send or an e-mail re-send on the loading-list page: the carrier e-mail, then the
    // shipping files of the selected NF-es.
    void enviarEmailsRomaneio();
    void gerarArquivoExpedicao(db::Dataset& campos, const QString& numero, double empresa, const QString& nomeDest,
                               double idLayout, double idNota, double idEntidadeDest);
    QString completarCampoExpedicao(const QString& formato, const QVariant& valor);
    QString formatoLayoutExpedicao(double idLayout);
    void enviarEmailArquivoExpedicao(const QString& arquivo, const QString& email, double empresa, const QString& numero,
                                     const QString& idNota);
    // ---- Point of sale: NFC-e and its NF-e form, modes, CF-e SAT (eDoc/NFCe*.cpp, eDoc/CFeSAT.cpp) ----
    // Public methods for the host's point-of-sale program; the point-of-sale tables are read on
    // the connection named kConexaoPDV, which that program registers before it calls them.
    db::Dataset* Q_Parametros_NFCe_DBE;
    db::Dataset* Q_NFCe;
    db::Dataset* Q_Cancelamento_NFCe;
    TTipoConexao FtipoConexao = tcDBE;
    TOrigemEnvio_Log fOrigemEnvioNota = oePDV;
    bool exceptionStandBy = false;

    // Transmission (eDoc/NFCeEnvio.cpp).
    void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                                 TOrigemEnvio_Log Origem_Envio_log);
    bool EnviarNFCe(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                    TTipoEnvioNFCe TipoEnvio);
    double GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio);
    void RegistrarLogNFCe(const QString& Ocorrencia, ui::TRichEdit* mmFita, double idCupom);
    void GravarXMLRetornoSefaz(const QString& XMLEnvio_RetornadoSEFAZ, const QString& RetornoSEFAZ, double id_cupom);
    db::Connection& conexaoPDV() const;
    TRetornoManager enviarNFCeManager(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& forma,
                                      TTipoEnvioNFCe TipoEnvio);
    TRetornoManager lerRetornoConsultaNFCe(const QString& retorno, double idCupom);
    TRetornoManager processarRetornoNFCe(const QString& chave, const QString& retorno, const QString& descricaoForma,
                                         TTipoEnvioNFCe TipoEnvio, double idCupom);
    TRetornoManager consultarNFCePorChave(const QString& chave, double idCupom, TTipoEnvioNFCe TipoEnvio);
    bool validarSituacaoNFCe(double idCupom, const QString& operacao, const TFormaEmissao& forma);
    void tratarRetornoNFCe(const TRetornoManager& retorno, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio);
    void setarSituacaoNFCeAutorizada(const TRetornoManager& retorno);
    void setarSituacaoNFCeDenegada(double idCupom);
    void setarSituacaoNFCeDigitacao(double idCupom);
    void setarSituacaoNFCeProcessamento(double idCupom);
    void setarSituacaoNFCeNaoTransmitida(double idCupom);
    void setarSituacaoNFCeCancelada(double idCupom, const QString& data, const QString& motivo, const QString& usuario);
    void abrirNFCe(double idCupom);
    QString validarConteudoNFCe(double idCupom);
    void gravarSituacaoNFCe(double idCupom, const char* situacao, const QString& falha);
    void gravarPDV(const QString& prefixo, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);
    void CriaConsultasPDV();

    // TX2 layout (eDoc/NFCeTX2.cpp).
    void gerarTX2NFCe(TNFCe& nfce, ui::TRichEdit* mmFita);
    void gerarTX2PagamentosNFCe(TNFCe& nfce, QStringList& linhas, const QVariant& empresa, const QString& modelo,
                                const QString& ambiente);
    db::Dataset* consultaNFCe(const QString& nome);
    QString letraAmbienteNFCe();

    // Follow-up operations (eDoc/NFCeOperacoes.cpp).
    QString ResolverNFCe(double id_cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio);
    bool ReenviarNFCe(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                      const QString& UserName, TTipoEnvioNFCe TipoEnvio, int docPendente);
    void TratarRejeicaoManagerNFCe(const QString& retorno, double idCupom);
    TRetornoManager ConsultarNFCe(double id_Cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita,
                                  TTipoEnvioNFCe TipoEnvio);
    void CancelarNFCe(double id_Cupom, const QString& chave_Acesso, const QString& Justificativa,
                      ui::TRichEdit* mmFita, const QString& UserName, TTipoEnvioNFCe TipoEnvio);
    void ImprimirNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita);
    void PreviewNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita);
    QString ImprimirNFe_NFCeManagerEdoc(const QString& ID_CUPOM, const QString& chave_acesso, TTipoEnvioNFCe TipoEnvio,
                                        const QString& TipoImpressao);
    void EnviarEmailNFCe(double idCupom, const QString& Emails, const QString& Chave_Acesso, ui::TRichEdit* mmFita,
                         TTipoEnvioNFCe TipoEnvio);
    void RecuperarXMLNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita, double id_Cupom, TTipoEnvioNFCe TipoEnvio);
    void DescartarNFCe(double id_cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio);
    TRetornoManager InutilizarNFCe(const QString& Serie, const QString& NotaIni, const QString& NotaFin,
                                   const QString& motivo, bool MostrarExcecao, TTipoEnvioNFCe TipoEnvio);
    void CarregarMotivosContingenciaNFCe(ui::TComboBox* Combo);
    bool verificarManagerAtivoNFCe();
    void verificarFechamentoCaixa(double idCupom);

    // Emission modes of the manager and of the points of sale (eDoc/NFCeModos.cpp).
    QString ConsultaFormaEmissaoNFCE();
    QString ConsultaFormaEmissaoNFE();
    void SetarModoManagerNFCe(const QString& modo);
    void AlterarModoNFeParametros(const QString& modo);
    void AtualizarTipoEmissaoPDVs(const QString& TipoEmissao, TTipoConexao TipoConexao, double Codigo_Empresa,
                                  const QString& Motivo_Contingencia, const QDateTime& Data_Contingencia);
    void InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                               const QString& Motivo, const QString& Usuario, const QString& ContingenciaForma,
                               TTipoConexao TipoConexao);
    TStatusNFCe ConsultarStatusNFCe(ui::TRichEdit* mmFita);
    TStatusNFCe ValidarStatusNFCe(const QString& retorno);
    TStatusNFCe ConsultarStatusNFe(ui::TRichEdit* mmFita);
    TStatusNFCe ValidarStatusNFeParametros(const QString& retorno);
    QString ConsultarStatusNFeParametros();

    // CF-e SAT (eDoc/CFeSAT.cpp).
    TRetornoManager EnviarCFeSAT(double id_Cupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                                 TTipoEnvioNFCe TipoEnvio);
    bool ReenviarCFe(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                     const QString& UserName, TTipoEnvioNFCe TipoEnvio);
    void CancelarCFe(double id_Cupom, const QString& chave_Acesso, const QString& Justificativa, ui::TRichEdit* mmFita,
                     const QString& UserName, TTipoEnvioNFCe TipoEnvio);
    QString tomarCupomParaEnvioSAT(double id_Cupom);
    // A cancellation whose outcome was unknown, settled by the equipment's consult: "C" when it
    // cancelled the CF-e, "A" (the record undone) when it did not, empty while it cannot tell.
    QString acertarCancelamentoPendenteCFe(double id_Cupom, ui::TRichEdit* mmFita);
    // ---- end of the point of sale ----

    // ---- CT-e printing, preview, e-mail, XML export and voiding (eDoc/Impressao.cpp); the DACTE
    // conference reports (eDoc/DacteConferencia.cpp) ----
    db::Dataset* Q_email;
    db::Dataset* Q_DacteConferencia;
    db::Dataset* Q_DocDacte;
    db::Dataset* Q_ServicoDacte;
    db::Dataset* Q_DacteTransportador;
    std::shared_ptr<report::Report> DacteConferencia;
    std::shared_ptr<report::Report> ppRCT;
    // Prints a report on the default printer without a dialog (tests print into a PDF instead).
    std::function<void(report::Report&)> imprimirRelatorioDireto;
    void ligaImpressao();
    void imprimeFacade();
    void previewFacade();
    void reenviarEmailFacade();
    void exportarXmlFacade();
    void inutilizarFacade();
    void imprimirCTe();
    void previewCTe();
    bool verificaSelecaoReenviarEmailCTe(db::Dataset& selecao);
    bool verificaSelecaoExportaXMLCTe(db::Dataset& selecao);
    void gerenciaReenvioEmailsCte(db::Dataset& selecao);
    void reenviarEmailCTe(const QString& chave, const QString& nome, const QString& numero, double idEntidade);
    void gerenciaExportacao(db::Dataset& selecao, const QString& pasta);
    void exportarXmlCTe(const QString& chave, const QString& pasta);
    // Downloads the PDF whose address the manager answers to this request into the temporary
    // folder; throws when the download fails or what arrives is not a PDF.
    QString baixarPDFManager(const RequisicaoManager& requisicao, const QString& nomeArquivo);
    // One document's PDF at the manager: its name in messages ("CTe 12"), the request that answers
    // its address, the name of its temporary file and a line logged before its download.
    struct PDFManager {
        QString rotulo;
        RequisicaoManager requisicao;
        QString nomeArquivo;
        QString aviso;
    };
    // The documents' PDFs downloaded and merged into one file named nomeMesclado, for every page
    // that shows or prints the manager's PDFs. A download that fails or is not a PDF, or a merge
    // that fails, is logged in red naming the document, and the answer is empty: nothing is shown.
    QString mesclarPDFsManager(const QList<PDFManager>& documentos, const QString& nomeMesclado);
    // Files of documents written into the temporary folder, removed when the screen closes.
    QStringList arquivosTemporarios;
    mutable std::unique_ptr<QTemporaryDir> pastaTemporaria_;
    void removerArquivosTemporarios();
    void criarDacteConferencia();
    void abrirDacteConferencia(int manual);
    void DacteConferenciaBeforePrint(report::Report& relatorio);
    void ppHeaderBand1BeforePrint(report::Report& relatorio);
    void ppDetailBand4BeforePrint();
    void ppDetailBand6BeforePrint(report::Report& relatorio);
    void Q_DacteConferenciaAfterOpen(db::Dataset& q);

    // ---- Freight letter, trip fuelling, CT-e invoicing undo, observations (eDoc/CartaFrete.cpp) ----
    db::Dataset* Q_CartaFrete;
    db::Dataset* Q_CartaFreteImpressa;
    db::Dataset* qryImpressaocartaFrete;
    db::Dataset* Q_CTE_Viagem_Abastecimento;
    db::Dataset* Q_VerificaFat_NFe_CTe;
    db::Dataset* Q_VerificaControle;
    std::shared_ptr<report::Report> ppCartaFrete;
    std::shared_ptr<report::Report> ppRViagemAbastecimento;
    ui::TSpeedButton* btnDesfazerFaturamentoCTe;
    ui::TSpeedButton* btnObservacoesViagem;
    void criarCartaFrete();
    void imprimeCartaFrete(bool p_imprimir) override;
    void reimprimirCartaFrete(bool p_imprimir);
    void registrarImpressaoCartaFrete(double idCartaFrete);
    void exibirCartaFrete(bool p_imprimir);
    void ppCartaFreteBeforePrint(report::Report& relatorio);
    void ajustarCabecalhoCartaFrete(report::Report& relatorio, bool exibir);
    bool verificarCabecalhoCartaFrete();
    void geraNotaEntradaCartaFrete();
    void previewAbastecimentoViagem(bool p_imprimir) override;
    void btnDesfazerFaturamentoCTeClick(QObject* Sender);
    void desfaturarCTe(double viagem, double cte);
    void btnObservacoesViagemClick(QObject* Sender);
    bool validarObservacoesCTe(db::Dataset& selecao);
    void Q_VerificaControleBeforeOpen(db::Dataset& q);

    // ---- Documents button, boleto hand-off, certificates (eDoc/Documentos.cpp) ----
    db::Dataset* Q_ParametrosPlugBoleto = nullptr;
    db::Dataset* Q_SolicitaPlugBoleto = nullptr;
    // The registration route of the invoice pages: the notes of the loading lists (key 13), the
    // titles of the current NF-e's note, and the boleto observation of the current title's account.
    db::Dataset* Q_NotasPlugBoleto = nullptr;
    db::Dataset* Q_NotaSaidaPlugBoleto = nullptr;
    db::Dataset* Q_Obs_Bancos = nullptr;
    QString sql_impressao_duplicata;
    QString FSQLPlugBoleto;
    db::Dataset* Q_Documentos_Financeiros = nullptr;
    db::Dataset* Q_VerificaVovuvoru = nullptr;
    db::Dataset* Q_Impressao_Duplicata = nullptr;
    db::Dataset* Q_Impressao_Duplicata_MetodoC = nullptr;
    db::Dataset* Q_DuplicataSemTitulo = nullptr;
    db::Dataset* Q_Duplicata_Vovuvoru = nullptr;
    db::Dataset* QVoucher = nullptr;
    db::Dataset* Q_Relatorio = nullptr;
    std::shared_ptr<report::Report> ppVoucher;
    std::shared_ptr<report::Report> ppRelatorio;
    // The queries and reports of the documents, and the paper panel's "Documentos".
    void criaDocumentos();
    void btnDocumentosClick(QObject* Sender);
    // The invoice pages' papers: duplicates by the imprime_duplicata setting, boletos, return
    // vouchers and the pending delivery stubs.
    void imprimirDocumentosFinanceiros();
    // Key 7 from the invoices, Q_Documentos_Financeiros reopened on them.
    void abrirDocumentosFinanceiros(db::Dataset& notas, bool somenteAutorizadas);
    // QVoucher with ppVoucher, Q_Relatorio with ppRelatorio (eDoc/RelatoriosDocumentos.cpp).
    void criaRelatoriosDocumentos();
    void ppVoucherBeforePrint(report::Report& relatorio);
    QString buscarTipoRemessa();
    void atualizarNotasPlugBoleto();
    void restaurarSQLPlugBoleto();
    void enviarBoletosPlugBoleto();
    void imprimirBoletosPlugBoleto();
    void gerarNossoNumero(double titulo);
    void fecharQueriesPlugBoleto();
    // Before the titles to register open: the loading-list page's notes (key 9) or the NF-e
    // page's titles (key 10) as the titles' criterion.
    void Visi();
    void criaConsultasPlugBoleto();
    void Q_NotasPlugBoletoBeforeOpen();
    void Q_NotaSaidaPlugBoletoBeforeOpen();
    void Q_Obs_BancosBeforeOpen();
    void gerarBoletosLocais(db::Dataset& lista, int operacao);
    bool verificarHomologacaoBoletos();
    void BtnCertificadosClick(QObject* Sender);
    // The duplicate query by line of business and the loading list's representatives.
    db::Dataset* escolherSqlDuplicata(const QString& ramo, int vovuvoru, const QString& distribuir, int representantesTipo3) const;

    // ---- Trip monitoring, traceability, commitment term (eDoc/Monitoramento.cpp) ----
    db::Dataset* Q_RomaneioEnvioXMLMonitoramento = nullptr;
    db::Dataset* Q_RomaneioXMLSafeTrace = nullptr;
    void BtnMonitoramentoClick(QObject* Sender);
    void enviarViagemMonitoramento();
    void cancelarViagemMonitoramento();
    void enviarRomaneioSafeTrace();
    void btnTermoCompromissoClick(QObject* Sender);
    // ---- end of printing and companion documents ----

public:
    // ---- Paper invoices (eDoc/ImpressaoFormulario.cpp) ----
    ui::TSpeedButton* btnImprimeNota;
    ui::TSpeedButton* BtnCancelaIntegral;
    ui::TSpeedButton* btnDocumentosPy;
    ui::TSpeedButton* btnComprovantePy;
    db::Dataset* Q_NotaFiscal;
    db::Dataset* Q_ItemNota;
    db::Dataset* ppQ_Reports;
    std::shared_ptr<report::Report> CurrentReport;
    void criaImpressaoFormulario();
    void btnImprimeNotaClick(QObject* Sender);
    void imprimirNotasFormulario(db::Dataset& selecao);
    void CriaNovoReport();
    void criarPipelinesNotaFiscal(double id);
    void removerPipelinesNotaFiscal();
    void Q_NotaFiscalAfterScroll(db::Dataset& DataSet);
    void AtribuiPropriedadesImpressora();
    void cancelarImpressao(int pImprime);
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);
    void BtnCancelaIntegralClick(QObject* Sender);
    void BtnCancelaFormularioClick(QObject* Sender);

    // ---- Delivery receipts and stubs (eDoc/Comprovantes.cpp) ----
    db::Dataset* Q_ComprovanteQuebra;
    db::Dataset* Q_Comprovante;
    db::Dataset* Q_ComprovanteTitulos;
    db::Dataset* Q_ComprovanteTotal;
    db::Dataset* Q_Canhotos;
    db::Dataset* Q_ComprovanteRastreabilidade;
    std::shared_ptr<report::Report> ppComprovante;
    std::shared_ptr<report::Report> ppRastreabilidade;
    std::shared_ptr<report::Report> ppCanhotos;
    void criaComprovantes();
    void btnComprovanteClick(QObject* Sender);
    void imprimirComprovantes(db::Dataset& selecao);
    void imprimeComprovante(int linhas, bool Visualiza);
    void imprimeRelacaoCanhotos(bool Visualiza);
    void imprimeRastreabilidade(bool Visualiza);
    int geraDocSemValidadeFiscal(double id);

private:
    void CriaTela();
    void CriaPaginasRomaneio();
    void CriaPaginaNFSe();
    void CriaConsultasRpsNFSe();
    void CriaModosEmissao(QWidget* pai);
    void ligaComandos();
    // ---- end of the screen's members ----

private:
    // A consult at the manager: the lines of a valid answer (ErroManager otherwise), or the
    // first one read as the document's result.
    QStringList consultarLinhas(const RequisicaoManager& requisicao, int campos);
    TRetornoManager consultarPorChave(const RequisicaoManager& requisicao, int campos, double id);
    void CriaControles();
    void CriaConsultasCTe();

public:
    // ---- NF-e II: the NF-e page, its send and resolve, the selection and the cancellation, the
    // invoicing undo, the follow-up hooks, e-mail, XML, printing and preview (eDoc/PaginaNFe.cpp,
    // ModosNFe.cpp, TransmissaoNFe.cpp, CancelamentoNFe.cpp, DesfazerFaturamento.cpp,
    // PosEnvioNFe.cpp, ImpressaoNFe.cpp) ----
    ui::TPanel* Panel1 = nullptr;
    ui::TPanel* Pnl_Impressao = nullptr;
    ui::TGroupBox* GroupCancelamento = nullptr;
    ui::TSpeedButton* BtnCancelaFormulario = nullptr;
    ui::TSpeedButton* btnDesfazer = nullptr;
    ui::TDBText* DBText4 = nullptr;
    // A click on the access key opens its popup, whose item copies the key.
    ui::TPopupMenu* ppChaveAcesso = nullptr;
    ui::TMenuItem* CopiarChaveAcesso1 = nullptr;
    void DBText4Click(QObject* Sender);
    void CopiarChaveAcesso1Click(QObject* Sender);
    db::DataSource* DS_NFe = nullptr;
    db::Dataset* Q_NFeSelecionada = nullptr;
    db::Dataset* Q_ParametrosVendas = nullptr;
    db::Dataset* Q_cancelamento = nullptr;
    db::Dataset* Q_DanfeConferencia = nullptr;
    bool utilizaIntegracaoSafeTrace = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;
    bool V_ExistGuiaRecolhimento = false;
    int V_QtdeReentradaSelecionado = 0;
    // Set by the caller that opens the screen: 1 asks for the invoicing-date control.
    int vParametroDataFaturamento = 0;
    QString vDataFaturamento;
    int vCodigoEmpresa = 0;
    QString vRetornoCancelamentoNFe;
    QStringList sDanfes;

    // The page (eDoc/PaginaNFe.cpp).
    void CriaPaginaNFe();
    void gerenciarNFe(int idNota, TNFe& nfe);
    db::Dataset* selecionarNFe() override;
    void selecionarNotasOrdemCompra();
    void selecionarNotasRomaneio();
    void atualizarListaNFe(db::Dataset& linhas);
    void atualizarNumeracaoNFe(db::Dataset& selecao);
    bool paginaRomaneioVisivel() const;
    bool paginaOrdemCompraVisivel() const;

    // NF-e modes and status (eDoc/ModosNFe.cpp).
    void carregarModosNFe();
    TFormaEmissao formaEmissaoSelecionada() const;
    void alterarModoNFe(const QString& modo);
    void atualizarStatusNFe();
    QString validarStatus(const QString& retorno);
    void gravarFormaEmissaoNFe(int idNota, int formaEmissao);
    void exibirRetornoDocumento(const TRetornoManager& retorno, const QString& prefixo);

    // Send and resolve (eDoc/TransmissaoNFe.cpp).
    bool validarSelecaoNFe(const QString& operacao);
    void enviarNFeFacade(db::Dataset& selecao);
    TRetornoManager enviarLoteNFe(db::Dataset& selecao);
    TRetornoManager reenviarNFe(const QString& idNota, const QString& chave);
    void processarRetornoNFe(const TRetornoManager& retorno, bool lote);
    void resolverNFeFacade(db::Dataset& Q_Notas) override;
    // The resolve of the current selection (selecionarNFe).
    void resolverNFeFacade();
    TRetornoManager resolverNFe(double idNota, const QString& chave);
    TRetornoManager consultarNFe(const QString& chave, double idNota);
    void descartarNFe(const QString& chave);
    void setarFormaEmissaoNFe(TNFe& nfe);
    void setarSituacaoNFeProcessamento(double idNota);
    // The authorised state goes in with its XML (empty: the stored XML stays), in one unit.
    void setarSituacaoNFeAutorizada(const TRetornoManager& retorno, const QString& xml = {});
    void setarSituacaoNFeDigitacao(double idNota);
    void setarSituacaoNFeDenegada(double idNota);
    // The authorised XML of an answer: its own, else the manager's; empty for an error answer.
    QString gravarXMLNFeAutorizada(const TRetornoManager& retorno);
    void validarRegraTransportadora(double idNota);
    void validarDataFaturamentoRomaneio();
    void validarControleDataFaturamento(const QString& dataFaturamento, const QDateTime& dataSaida, int empresa);

    // Cancellation (eDoc/CancelamentoNFe.cpp): the branch of cancelarFacade for the invoice pages.
    void cancelarNFeFacade();
    void verificaSelecaoCancelamento(db::Dataset& selecao);
    void gerenciaCancelamento(db::Dataset& selecao);
    void cancelarNFe(const QString& chave, double idNota);
    TRetornoManager validaRetornoCancelamento(const QString& retorno, const QString& chave, double idNota);
    void setarSituacaoNFeCancelada(const QString& chave, const QString& protocolo, const QString& data, double idNota);
    QString buscarXMLCancelamentoNFe(const QString& chave);
    void cancelarNotaFiscalBanco(double idNota, const QVariant& dataCancelamento);
    void cancelarNotaPapel(double idNota);
    bool VerificaBO(double idNota);
    void abrirCancelamento(double idNota);

    // Invoicing undo (eDoc/DesfazerFaturamento.cpp).
    void btnDesfazerClick(QObject* Sender);
    void verificaSelecaoFaturamento(db::Dataset& selecao);
    void dispararReclassificacao(const QString& romaneio, const QString& operacao);
    bool verificarReclassificacaoRomaneio(double romaneio);
    void liberarControleICMSSTRetido(const QString& notaSaida);
    void excluirControleICMSSTRetido(double notaSaida);

    // Follow-up hooks (eDoc/PosEnvioNFe.cpp).
    void verificarPagamentosCartao();
    void capturarTransacoesCartao();
    void validarPreAutorizacoesSupplierPay();
    void enviarFaturamentoSupplierPay();
    void solicitarBoletosSupplierPay();
    void cancelarFaturamentoSupplierPay(double idNota, const QString& numero = {});
    void EnviarEmailTransportadora(db::Dataset& selecao);
    QString formatarDataCampo(const QString& valor, const QString& mascara);
    QString formatarNumeroCampo(const QString& mascara, const QVariant& valor);
    // The tax-book model code of a point-of-sale coupon; empty when the coupon has none.
    QString buscarModeloDocumentoCupom(double idCupom);
    void verificaSelecaoObservacoes(db::Dataset& selecao);

    // E-mail, XML, printing and preview (eDoc/ImpressaoNFe.cpp).
    void imprimirNFe();
    void configurarUnidadeTributada();
    bool verificaSelecaoReenviarEmail(db::Dataset& selecao);
    void gerenciaReenvioemails(db::Dataset& selecao);
    void reenviarEmailNFe(const QString& chave, const QString& nome, const QString& numero, double idEntidade);
    bool verificaSelecaoExportaXml(db::Dataset& selecao);
    void exportarXMLNFe(const QString& chave, const QString& pasta, double id);
    void visualizarNFe();
    void visualizarNFSe();
    void verificaSelecaoAutorizada(db::Dataset& selecao);
    bool verificarTitulosQuitados();
    bool validarSelecaoImpressaoPapel();
    void setarSituacaoNotaImpressa(double idNota);
    // The conference report of the NF-es of key 5, shown or printed ("Screen" or "Printer").
    void imprimirDanfeConferencia(const QString& dispositivo, bool cancelada);
    // A document the manager answers with an address, saved into the file.
    void baixarArquivoManager(const QString& endereco, const QString& arquivo);
    // The manager printer the user chose (empty: the manager's default printer).
    QString impressoraSelecionada() const;
    // ---- end of NF-e II ----
    // ---- MDF-e: its TX2 layout (eDoc/MDFeTX2.cpp), the page with its send, resolve and status
    // (eDoc/TransmissaoMDFe.cpp), its events and outputs (eDoc/EventosMDFe.cpp) ----
    void gerarTX2MDFe(TMDFe& mdfe, double lote);
    void gravarTX2MDFe(const TMDFe& mdfe);
    double proximoNumeroLoteMDFe();
    // The layout's queries, children of the screen made on first use.
    db::Dataset* consultaMDFe(const QString& nome);

    db::DataSource* DS_MDFe = nullptr;
    ui::TcxGrid* cxGridDBTVMDFe = nullptr;
    db::Dataset* Q_MDFeSelecionado = nullptr;
    db::Dataset* Q_CancelamentoMDFe = nullptr;
    db::Dataset* Q_EncerramentoMDFe = nullptr;
    db::Dataset* Q_DadosCondutorMDFe = nullptr;
    db::Dataset* Q_MDFeEmail = nullptr;
    ui::TSpeedButton* btnInserirCondutor = nullptr;
    ui::TSpeedButton* btnObservacaoMDFe = nullptr;

    void gerenciarMDFe();
    void configurarModosMDFe();
    TFormaEmissao formaEmissaoMDFe() const;
    void alterarModoMDFe(const QString& modo);
    db::Dataset* selecionarMDFe() override;
    void marcarMDFes(int marcar);
    void enviarMDFe(db::Dataset& selecao);
    bool validarOperacaoMDFe(const QString& operacao);
    TRetornoManager enviarLoteMDFe(db::Dataset& selecao);
    void gravarFormaEmissaoMDFe(TMDFe& mdfe);
    void processarRetornoMDFe(const TRetornoManager& retorno, bool resolvendo);
    void gravarXMLMDFe(const TRetornoManager& retorno);
    void exibirRetornoMDFe(const TRetornoManager& retorno);
    void setarSituacaoMDFeProcessamento(double id);
    void setarSituacaoMDFeAutorizado(const TRetornoManager& retorno);
    void setarSituacaoMDFeCancelado(const QString& chave, double id);
    void setarSituacaoMDFeDenegado(double id);
    void setarSituacaoMDFeDigitacao(double id);
    void setarSituacaoMDFeEncerrado(const TRetornoManager& retorno);
    void consultarStatusMDFe();
    void validarStatusMDFe(const QString& retorno);
    // Consult by key, with the Cookie of the manifest's own issuer (it may be another CNPJ than
    // the company's).
    TRetornoManager consultarMDFe(const QString& chave, double id);
    QString buscarXMLCancelamentoMDFe(const QString& chave);
    void descartarMDFe(const QString& chave);
    void resolverMDFe(db::Dataset& selecao);
    TRetornoManager resolverMDFeManager(double id, const QString& chave);
    void remarcarSelecaoMDFe(db::Dataset& documentos);

    // Events: cancellation, closing of the trip, inclusion of a driver; each in one transaction.
    void cancelarFacadeMDFe();
    bool verificaSelecaoCancelamentoMDFe(db::Dataset& selecao);
    void gerenciaCancelamentoMDFe(db::Dataset& selecao);
    void cancelarMDFe(double id);
    QString validaRetornoCancelamentoMDFe(const QString& retorno, double id);
    void btnEncerraClick(QObject* Sender);
    void encerrarFacade();
    void gerenciaEncerramentoMDFe(db::Dataset& selecao);
    void encerrarMDFe(double id);
    void btnInserirCondutorClick(QObject* Sender);
    void inserirCondutorMDFe();
    QVariant pesquisarCondutorMDFe();
    void gravarCondutorMDFe(db::Dataset& condutor, double id, int sequencia);
    // Outputs: e-mail to the parties, XML export, PDF preview, print on the manager's printer.
    bool verificaSelecaoReenviarEmailMDFe(db::Dataset& selecao);
    void gerenciaReenvioEmailsMDFe(db::Dataset& selecao);
    void enviarEmailMDFe(const QString& chave, double id, const QString& numero);
    bool verificaSelecaoExportaXMLMDFe(db::Dataset& selecao);
    void exportarXMLMDFe(const QString& chave, const QString& pasta);
    void previewMDFe();
    void imprimirMDFe();
    // Observations of a manifest in typing (INFORMACAO_COMPLEMENTAR, the layout's infCpl).
    bool verificaSelecaoObservacaoMDFe(db::Dataset& selecao);
    void btnObservacaoMDFeClick(QObject* Sender);

private:
    void CriaPaginaMDFe();
};

// The one manager screen, while it exists (the dialogs of the manager read it).
extern TF_eDoc* F_eDoc;

// Answers of the cancellation dialog and the state of the cancellation under way.
extern QString vJustificativaCancelamento;
extern QString vMotivoCancelamento;
extern int vReimprime;
extern int vIdRecepcaoProduto;
extern int vSequencialPedidoDestino;
extern bool vCancelamentoNota;
extern QString vTipoReimpressao;
extern QString vRetornoCancelamentoCTe;
// The current user's entity id, found when the preferences are loaded (0 without an employee row).
extern qint64 vIdEntidadeUsuario;

// The last answer of an MDF-e cancellation.
extern QString vRetornoCancelamentoMDFe;
// Conference headers printed since the last reset of the DACTE conference preview.
extern int vContadorDacte;

// Puts the manager screen behind the console's e-Doc button (at module load).
void registraEDoc();

// The CSRT code of the technical responsible, read from ZORVA_CSRT_CODIGO; empty when unset.
QString codigoCSRT();

} // namespace zorva
