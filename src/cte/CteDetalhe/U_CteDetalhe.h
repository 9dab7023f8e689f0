#pragma once
// The document editor of one CT-e ("Detalhe Conhecimento de Transporte Eletronico - CTe"). The
// console creates the one editor when it is created and hands it its own list dataset for every
// new, altered and deleted CT-e: the editor's data-aware controls are bound to the console's
// DS_MainTable (the two observation memos to its DS_Observacoes), and each child group of the
// CT-e (cargo, documents, insurance, services, vehicles, ...) lives in a query of the editor,
// typed through a row dialog that the editor creates once and frees with itself.
//
// A button that adds a child row first saves the CT-e (post, apply, commit hook, commit) and
// puts it back into edit, so that every child row is written, in its own transaction, for a CT-e
// that exists in the database; what the database computes on saving is read back afterwards
// (AtualizaValoresCalculados).
//
// A released CT-e (FECHADO 1) or an imported one (ORIGEM "I") shows with its main panel
// disabled. Re-enabling the panel skips every control whose Tag is 1: those keep whatever state
// their own rules gave them.
//
//     ServicoTela<EditorCte>::Registra(...);    // registraCteDetalhe() does it
//     F_CteDetalhe->NovoRegistro(*MainTable);   // from the console
#include "cte/ServicosCteDetalhe.h"
#include "shell/C_DetailGrid5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorva {

class TF_Cte;
class ListaTitulosReceber;

// The key an access-key field of the editor held when the user entered it ("0" when empty), and
// the one it holds when he leaves it; shared by the four key fields.
extern QString chaveAcessoOld;
extern QString chaveAcessoNew;

// Makes the console's editor seam create this editor.
void registraCteDetalhe();

// One child group of the CT-e: its query over the child table with the update object, the grid,
// the insert, alter and delete buttons with the grid's menu, and the row dialog typing a row.
struct GrupoFilhoCte;

// The columns of one party of the transport and the texts that name it.
struct ColunasParteCte;

// One party of the transport (sender, addressee, shipper, receiver, payer) as its tab shows it,
// so that one routine serves all five.
struct ParteCte {
    const ColunasParteCte* colunas = nullptr;
    ui::TTabSheet* aba = nullptr;
    ui::TDBEdit* codigo = nullptr;
    ui::TSpeedButton* pesquisa = nullptr;
    ui::TDBRadioGroup* tipo = nullptr;
    // Place or property: the panel, its caption and the code edit the address type binds.
    ui::TPanel* painel = nullptr;
    ui::TLabel* rotulo = nullptr;
    ui::TDBEdit* local = nullptr;
    ui::TSpeedButton* pesquisaLocal = nullptr;
    // The delivery places of the party's entity, "NOVO LOCAL ..." (code 0) first.
    ui::TPanel* painelLocalEntrega = nullptr;
    ui::TDBLookupComboBox* localEntrega = nullptr;
    db::Dataset* locais = nullptr;
    ui::TSpeedButton* btnCep = nullptr;
    ui::TDBEdit* cep = nullptr;
    ui::TDBEdit* numero = nullptr;
    // The code when its edit was entered and left; the payer keeps none.
    double* codigoOld = nullptr;
    double* codigoNew = nullptr;
};

class TF_CteDetalhe : public TF_DetailGrid5, public EditorCte {
    Q_OBJECT
public:
    explicit TF_CteDetalhe(QWidget* owner = nullptr);
    ~TF_CteDetalhe() override;

    // The record-editor protocol on the console's list. Each call first binds the editor's
    // controls to the console that owns MTable.
    void NovoRegistro(db::Dataset& MTable) override;
    void AlteraRegistro(db::Dataset& MTable) override;
    void ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno) override;
    void ConsultaRegistro(db::Dataset& MTable);
    void B_GravaClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    // Leaving a new CT-e that a row group stored asks first (No removes it).
    void FormClose(QObject* Sender, ui::TCloseAction& Action);

    // The console whose list the editor works on; throws while there is none.
    TF_Cte& Console() const;

    // ---- Form fields ----

    // The last lookup statement handed to a search dialog.
    QString SQL;
    // Edit mask of CNPJ fields, read at every show.
    QString MASK_CNPJ;
    // The company requires the fiscal data of carried documents.
    bool ObrigaDadosFiscais = false;
    // Category before and after its last change; null until a category is known.
    QVariant old_categoria_transporte;
    QVariant new_categoria_transporte;
    // City codes of the service start and end before and after their last change; 0 is none.
    double oldInicioPrestacaoServico = 0;
    double newInicioPrestacaoServico = 0;
    double oldFinalPrestacaoServico = 0;
    double newFinalPrestacaoServico = 0;
    // Party codes when their edits were entered and left.
    double codigoRemetenteNew = 0;
    double codigoRemetenteOld = 0;
    double codigoDestinatarioNew = 0;
    double codigoDestinatarioOld = 0;
    double codigoExpedidorNew = 0;
    double codigoExpedidorOld = 0;
    double codigoRecebedorNew = 0;
    double codigoRecebedorOld = 0;

    // Rules of the console's save that the issuer and the places run too. Unset, the issuer is
    // accepted and the out-of-state series is left to the save.
    std::function<bool()> validaEmpresaEmitente;
    std::function<void()> atualizaSerieNumeroCTeForaEstado;

    // ---- Tool bar and pages ----

    ui::TSpeedButton* b_Fechar;
    // Everything below the tool bar; the release lock disables it.
    ui::TPanel* pnlPrincipal;

    ui::TPageControl* pcPrincipal;
    ui::TTabSheet* tbsDados;
    ui::TTabSheet* tbsRementente;
    ui::TTabSheet* tbsDestinatario;
    ui::TTabSheet* tbsxpedidor;
    ui::TTabSheet* tbsRecebedor;
    ui::TTabSheet* tbsTomador;
    ui::TTabSheet* tbsServicosImpostos;
    ui::TTabSheet* TabSheetCobranca;
    ui::TTabSheet* tbsTransporte;
    ui::TTabSheet* tbsObservacao;

    ui::TPageControl* pcDados;
    ui::TTabSheet* tbsGeral;
    ui::TTabSheet* tbsCteNormal;
    ui::TTabSheet* tbsCteComplementoValores;
    ui::TTabSheet* tbsCteAnulacaoValores;
    ui::TTabSheet* tabSheetDocAnterior;
    ui::TPageControl* pcCteNormal;
    ui::TTabSheet* tbsCarga;
    ui::TTabSheet* tbsSeguro;
    ui::TTabSheet* tbsCteSubstituicao;

    ui::TPageControl* pcRementente;
    ui::TTabSheet* tbsDadosRementente;
    ui::TTabSheet* tbsDocumentos;
    ui::TPageControl* pcDocumentos;
    ui::TTabSheet* tbsNfe;
    ui::TTabSheet* tbsNotaFiscal;
    ui::TTabSheet* tbsOutros;

    ui::TPageControl* pcDestinatario;
    ui::TTabSheet* tbsDadosDestinatario;
    ui::TTabSheet* tbsLocalEntregaDestinatario;

    ui::TPageControl* pgcServicosImpostos;
    ui::TTabSheet* tbsPrestacaoServico;
    ui::TTabSheet* tbsImpostosGeral;
    ui::TPageControl* pgcImpostos;
    ui::TTabSheet* tbsICMS;
    ui::TTabSheet* tbsPisCofins;
    ui::TTabSheet* tbDifal;

    ui::TPageControl* pcTransporte;
    ui::TTabSheet* tbsTransporteGeral;
    ui::TPageControl* pcTransporteGeral;
    ui::TTabSheet* tbsVeiculo;
    ui::TTabSheet* tbsMotorista;
    ui::TTabSheet* tbsValePedagio;
    ui::TTabSheet* tbsDespesaSubContratacao;
    ui::TTabSheet* TBS_PagamentoFrete;

    // ---- Header: company, issuer, category, numbering, dates, purpose ----

    ui::TDBLookupComboBox* lcbEmpresa;
    ui::TDBEdit* edtEmitente;
    ui::TSpeedButton* btnPesquisaEntidade;
    ui::TDBText* txtEmitenteRazaoSocial;
    ui::TDBEdit* edtCodigoCategoria;
    ui::TSpeedButton* btnPesquisaCategoria;
    ui::TDBText* txtDescCategoria;
    ui::TDBEdit* dbeEspecie;
    ui::TDBEdit* dbeSerieNota;
    ui::TDBEdit* dbeNumeroDocumento;
    ui::TcxDBDateEdit* edtDataEmissao;
    ui::TcxDBDateEdit* edtDataSaida;
    ui::TDBLookupComboBox* dbeTipoServico;
    ui::TDBLookupComboBox* dbeFinalidadeEmissao;
    ui::TDBLookupComboBox* lcbFormaPagamento;
    ui::TDBLookupComboBox* lcbModal;
    ui::TDBEdit* dbeChaveAcesso;
    ui::TLabel* lblChaveAcessoReferenciada;
    ui::TDBEdit* dbeChaveAcessoReferenciada;

    // Places: code field, search button, city name and state of each.
    ui::TDBEdit* dbeLocalEmissaoCidade;
    ui::TSpeedButton* btnLocalEmissao;
    ui::TDBText* txtLocalEmissaoCidade;
    ui::TDBText* txtLocalEmissaoUF;
    ui::TDBEdit* dbeLocalInicioPrestacaoCidade;
    ui::TSpeedButton* btnLocalInicioPrestacao;
    ui::TDBText* txtLocalInicioPrestacaoCidade;
    ui::TDBText* txtLocalInicioPrestacaoUF;
    ui::TDBEdit* dbeLocalFinalPrestacaoCidFINade;
    ui::TSpeedButton* btnLocalFinalPrestacao;
    ui::TDBText* txtLocalFinalPrestacaoCidade;
    ui::TDBText* txtLocalFinalPrestacaoUF;

    // Route.
    ui::TPanel* pnlRota;
    ui::TDBEdit* edtRota;
    ui::TSpeedButton* btnRota;
    ui::TSpeedButton* btnNovaRota;
    ui::TDBText* txtDescricaoRota;
    ui::TDBEdit* edtDistanciaRota;

    // ---- Complement, annulment and substitution pages ----

    ui::TDBEdit* DBEdit100;
    ui::TDBEdit* dbeChaveAcessoAnulado;
    ui::TcxDBDateEdit* edtDataDeclaracaoNaoContribuinte;
    ui::TPanel* pnlCteSubstituicao;
    ui::TDBEdit* dbeChaveAcessoSubstituido;
    ui::TRadioButton* rdbTomadorContribuinte;
    ui::TGroupBox* grpTomadorContribuinte;
    ui::TRadioButton* rdbChaveAcessoCteTomador;
    ui::TDBEdit* dbeChaveAcessoCteEmitidoTomador;
    ui::TRadioButton* rdbChaveAcessoNfeTomador;
    ui::TDBEdit* dbeChaveAcessoNfeEmitidoTomador;
    ui::TRadioButton* rdbInfNfeCteTomador;
    ui::TGroupBox* grpInformacaoSubstuicaoTomador;
    ui::TDBLookupComboBox* dbeModeloSubstiuicao;
    ui::TDBEdit* dbeCNPJEmitente;
    ui::TDBEdit* dbeCTESUBSERIE;
    ui::TDBEdit* dbeCTESUBSUBSERIE;
    ui::TDBEdit* dbeCTESUBNUMERODOCUMENTO;
    ui::TcxDBCalcEdit* dbeValorTomador;
    ui::TcxDBDateEdit* dbeCTESUBDATAEMISSAO;
    ui::TRadioButton* rdbTomadorNaoContribuinte;
    ui::TGroupBox* grpTomadorNaoContribuinte;
    ui::TDBEdit* dbeChaveAcessoCteAnulacao;

    // ---- Parties ----

    ui::TDBEdit* edtRemetenteEntidade;
    ui::TSpeedButton* btnPesquisaRemetenteEntidade;
    ui::TDBText* txtRemetenteRazaoSocial;
    ui::TDBRadioGroup* rgRementeTipoEndereco;
    ui::TPanel* pnlRemetenteLocalPropriedade;
    ui::TGroupBox* grpEnderecoRemetente;
    ui::TDBEdit* edtRemetenteCep;
    ui::TDBEdit* edtRemetenteNumero;
    ui::TLabel* lblRemetenteLocalPropriedade;
    ui::TDBEdit* edtRemetenteLocalPropriedade;
    ui::TSpeedButton* btnPesquisaRemetenteLocalPropriedade;
    ui::TPanel* pnlLocalEntregaREM;
    ui::TDBLookupComboBox* DBLookupComboBox1;
    ui::TSpeedButton* btnCEP;
    ui::TDBCheckBox* chkDesativarValidacaoCndRemetente;
    ui::TDBLookupComboBox* lcbModeloDocumento;

    ui::TDBEdit* edtDestinatarioEntidade;
    ui::TSpeedButton* btnPesquisaDestinatarioEntidade;
    ui::TDBText* txtDestinarioRazaoSocial;
    ui::TDBRadioGroup* rdgDestinatarioEndTipo;
    ui::TPanel* pnlDestinatarioLocalPropriedade;
    ui::TGroupBox* grpEnderecoDestinatario;
    ui::TDBEdit* edtDestinatarioCep;
    ui::TDBEdit* edtDestinatarioNumero;
    ui::TLabel* lblDestinatarioLocalPropriedade;
    ui::TDBEdit* edtDestinatarioLocalPropriedade;
    ui::TSpeedButton* btnPesquisaDestinatarioLocalPropriedade;
    ui::TPanel* pnlLocalEntregaDEST;
    ui::TDBLookupComboBox* DBLookupComboBox2;
    ui::TSpeedButton* btnCepDest;
    ui::TDBCheckBox* chkDesativarValidacaoCndDestinatario;
    ui::TDBCheckBox* chkRetiradaDiferente;
    ui::TDBEdit* edtRetiradaCNPJ;
    ui::TDBEdit* edtRetiradaRazaoSocial;
    ui::TDBEdit* EdtRetiradaCEP;
    ui::TSpeedButton* sbPesquisaCEP;
    ui::TDBEdit* edtRetiradaEndereco;
    ui::TDBEdit* edtRetiradaNumero;
    ui::TDBEdit* edtRetiradaBairro;
    ui::TDBEdit* edtRetiradaCidade;
    ui::TDBEdit* edtRetiradaUF;

    ui::TDBEdit* edtExpedidorEntidade;
    ui::TSpeedButton* btnPesquisaExpedidor;
    ui::TDBText* txtRazaoSocialExpedidor;
    ui::TDBRadioGroup* cxDBRadioGroup2;
    ui::TPanel* Panel10;
    ui::TGroupBox* grpEnderecoExpedidor;
    ui::TDBEdit* edtExpedidorCEP;
    ui::TDBEdit* edtExpedidorNumero;
    ui::TLabel* Label12;
    ui::TDBEdit* DBEdit2;
    ui::TSpeedButton* SpeedButton2;
    ui::TPanel* pnlLocalEntregaEXP;
    ui::TDBLookupComboBox* DBLookupComboBox5;
    ui::TSpeedButton* btnCepExp;

    ui::TDBEdit* edtRecebedorEntidade;
    ui::TSpeedButton* btnPesquisaRecebdor;
    ui::TDBText* txtRazaoSocialRecebedor;
    ui::TDBRadioGroup* rdgRecebedorEndTipo;
    ui::TPanel* pnlRecebedorLocalPropriedade;
    ui::TGroupBox* grpEnderecoRecebedor;
    ui::TDBEdit* edtRecebedorCEP;
    ui::TDBEdit* edtRecebedorNumero;
    ui::TLabel* lblRecebedorLocalPropriedade;
    ui::TDBEdit* edtRecebedorLocalPropriedade;
    ui::TSpeedButton* SpeedButton1;
    ui::TPanel* pnlLocalEntregaRecebedor;
    ui::TDBLookupComboBox* DBLookupComboBox4;
    ui::TSpeedButton* btnCepRec;

    ui::TDBRadioGroup* rdgPapelTomador;
    ui::TPanel* pnlDadosTomador;
    ui::TDBEdit* edtTomadorEntidade;
    ui::TSpeedButton* btnPesquisaTomadorEntidade;
    ui::TDBText* txtTomadorEntidade;
    ui::TDBRadioGroup* rdgTomadorEndTipo;
    ui::TPanel* pnlTomadorEndLocal;
    ui::TSpeedButton* btnPesquisaTomadorLocalPropriedade;
    ui::TGroupBox* grpEnderecoTomador;
    ui::TDBEdit* edtTomadorCep;
    ui::TDBEdit* edtTomadorNumero;
    ui::TLabel* lblTomadorLocalPropriedade;
    ui::TDBEdit* edtTomadorLocalPropriedade;
    ui::TPanel* pnlLocalEntregaTOM;
    ui::TDBLookupComboBox* DBLookupComboBox3;
    ui::TSpeedButton* btnCepTom;

    // ---- Services, taxes, transport, observations ----

    ui::TcxDBCalcEdit* edtValorPrestacaoServico;
    ui::TcxDBCalcEdit* dbeValorServicoReceber;
    ui::TcxDBDateEdit* edtDataPrestacao;
    ui::TcxDBCalcEdit* edtValorTotalCarga;
    ui::TDBEdit* edtProdutoPredominante;

    ui::TcxDBCalcEdit* edtDifaBaseCalcUFTermino;
    ui::TcxDBCalcEdit* edtDifaAliquotaUFDestino;
    ui::TcxDBCalcEdit* edtDifaPercentualPartilha;
    ui::TcxDBCalcEdit* edtDifaValorICMSInicio;
    ui::TcxDBCalcEdit* edtDifaValorICMSDestino;
    ui::TcxDBCalcEdit* edtDifaPercentualPobreza;
    ui::TcxDBCalcEdit* edtDifaValorCombatePobreza;
    ui::TcxDBCalcEdit* edtAliquotaReducaoUfDest;
    // Copied from the ICMS rate; kept hidden.
    ui::TcxDBCalcEdit* edtDifaAliquotaInterEstadual;
    ui::TDBRadioGroup* grpFormaDifalConsumidor;

    // The CFOP above the tax pages, the ICMS and the PIS/COFINS blocks.
    ui::TDBEdit* edtImpCfop;
    ui::TSpeedButton* btnPesquisaCfop;
    ui::TDBText* txtImpNomeCfop;
    ui::TDBEdit* edtImpSituacaoTributaria;
    ui::TSpeedButton* btnPesquisaSituacaoTributaria;
    ui::TDBText* txtImpSituacaoTributaria;
    ui::TcxDBCalcEdit* edtImpBaseCalculo;
    ui::TcxDBCalcEdit* edtImpAliquota;
    ui::TcxDBCalcEdit* edtImpAliquotaReducao;
    ui::TcxDBCalcEdit* edtImpValorImposto;
    ui::TDBCheckBox* rdbImpostosSimplesNacional;
    ui::TDBCheckBox* ckbICMS_BASE_ZERO;
    ui::TDBEdit* edtCodigoSituacaoPisCofins;
    ui::TSpeedButton* btnPesquisaSituacaoPisCofins;
    ui::TDBText* txtDescSituacaoPisCofins;
    ui::TcxDBCalcEdit* edtBasePisCofins;
    ui::TcxDBCalcEdit* edtAliquotaPis;
    ui::TcxDBCalcEdit* edtAliquotaCofins;
    ui::TcxDBCalcEdit* edtValorPis;
    ui::TcxDBCalcEdit* edtValorCofins;

    ui::TDBEdit* dbeCIOT;
    ui::TDBEdit* edtResponsavelCIOT;
    ui::TDBRadioGroup* rdgEmissorDocAnterior;

    ui::TGroupBox* grpObservacoesGerais;
    ui::TDBMemo* dbmObservacoesGerais;
    ui::TGroupBox* grpObservacoesFisco;
    ui::TDBMemo* dbmObservacoesFisco;

    // ---- Queries: choice lists, delivery places, trip ----

    db::Dataset* Q_FormaPagamento;
    db::Dataset* Q_Modal;
    db::Dataset* Q_Finalidade;
    db::Dataset* Q_TipoServico;
    db::Dataset* Q_ModeloDocumentoTomador;
    db::Dataset* Q_ModeloDocumento;
    db::Dataset* Q_LocalEntregaREM;
    db::Dataset* Q_LocalEntregaDEST;
    db::Dataset* Q_LocalEntregaTOM;
    db::Dataset* Q_LocalEntregaREC;
    db::Dataset* Q_LocalEntregaEXP;
    db::Dataset* Q_DadosViagem;
    // The authorised CT-e of an access key (:CHAVE_ACESSO), of any company.
    db::Dataset* Q_ChaveAcesso;

    // ---- Child groups ----

    db::Dataset* Q_CteCarga;
    db::Dataset* Q_CteComplemento;
    db::Dataset* Q_CteDocumentosNFe;
    db::Dataset* Q_CteDocumentosNotaFiscal;
    db::Dataset* Q_CteDocumentosOutros;
    db::Dataset* Q_CteSeguro;
    db::Dataset* Q_CteServicoComponente;
    db::Dataset* Q_CteValePedagio;
    db::Dataset* Q_CteTituloReceber;
    db::Dataset* Q_SubContratacao;
    db::Dataset* Q_CteVeiculo;
    db::Dataset* Q_CteMotorista;
    db::Dataset* Q_documentoAnterior;
    db::Dataset* Q_PagamentoFrete;

    db::DataSource* DS_CteCarga;
    db::DataSource* DS_CteComplemento;
    db::DataSource* DS_CteDocumentosNFe;
    db::DataSource* DS_CteDocumentosNotaFiscal;
    db::DataSource* DS_CteDocumentosOutros;
    db::DataSource* DS_CteSeguro;
    db::DataSource* DS_CteServicoComponente;
    db::DataSource* DS_CteValePedagio;
    db::DataSource* DS_CteTituloReceber;
    db::DataSource* DS_SubContratacao;
    db::DataSource* DS_CteVeiculo;
    db::DataSource* DS_CteMotorista;
    db::DataSource* DS_documentoAnterior;
    db::DataSource* DS_PagamentoFrete;

    ui::TDBGrid* grdCarga;
    ui::TDBGrid* grdServicos;
    ui::TDBGrid* grdDocumentosNotaFiscal;
    ui::TDBGrid* grdDocumentosOutros;
    ui::TDBGrid* grdValePedagio;
    ui::TDBGrid* grdSeguro;
    ui::TDBGrid* grdDocumentosNFe;
    ui::TDBGrid* grdSubContratacao;
    ui::TDBGrid* grdVeiculo;
    ui::TDBGrid* grdMotorista;
    ui::TDBGrid* grdDocumentoAnterior;
    ui::TcxGrid* grdCobrancaDBTV;
    ui::TcxGrid* CXG_PagamentoFrete;

    ui::TSpeedButton* btnInserirCarga;
    ui::TSpeedButton* btnAlterarCarga;
    ui::TSpeedButton* btnExcluirCarga;
    ui::TSpeedButton* btnInserirServicos;
    ui::TSpeedButton* btnAlterarServicos;
    ui::TSpeedButton* btnExcluirServicos;
    ui::TSpeedButton* btnInserirNotaFiscal;
    ui::TSpeedButton* btnAlterarNotaFiscal;
    ui::TSpeedButton* btnExcluirNotaFiscal;
    ui::TSpeedButton* btnInserirOutros;
    ui::TSpeedButton* btnEditarOutros;
    ui::TSpeedButton* btnExcluirOutros;
    ui::TSpeedButton* btnInserirValePedagio;
    ui::TSpeedButton* btnAlterarValePedagio;
    ui::TSpeedButton* btnExcluirValePedagio;
    ui::TSpeedButton* btnInserirSeguro;
    ui::TSpeedButton* btnAutorizarSeguro;
    ui::TSpeedButton* btnAlterarSeguro;
    ui::TSpeedButton* btnExcluirSeguro;
    ui::TSpeedButton* btnInserirNfe;
    ui::TSpeedButton* btnAlterarNfe;
    ui::TSpeedButton* btnExcluirNfe;
    ui::TSpeedButton* btnImportarXML;
    ui::TSpeedButton* btnInserirSubContratacao;
    ui::TSpeedButton* btnAlterarSubContratacao;
    ui::TSpeedButton* btnExcluirSubContratacao;
    ui::TSpeedButton* btnInserirVeiculo;
    ui::TSpeedButton* btnAlterarVeiculo;
    ui::TSpeedButton* btnExcluirVeiculo;
    ui::TSpeedButton* btnInserirMotorista;
    ui::TSpeedButton* btnAlterarMotorista;
    ui::TSpeedButton* btnExcluirMotorista;
    ui::TSpeedButton* btinseredoc;
    ui::TSpeedButton* btdeletedoc;
    ui::TSpeedButton* btInsereCobranca;
    ui::TSpeedButton* btAlteraCobranca;
    ui::TSpeedButton* btExcluiCobranca;
    ui::TSpeedButton* B_AddPagFrete;
    ui::TSpeedButton* B_ModPagFrete;
    ui::TSpeedButton* B_ExcluiPagFrete;

    ui::TPopupMenu* ppCarga;
    ui::TPopupMenu* ppComponentesPrestacao;
    ui::TPopupMenu* ppDocumentosNotaFiscal;
    ui::TPopupMenu* ppDocumentosDeclaracao;
    ui::TPopupMenu* ppValePedagio;
    ui::TPopupMenu* ppSeguro;
    ui::TPopupMenu* ppDocumentosNFe;
    ui::TPopupMenu* ppSubContratacao;
    ui::TPopupMenu* ppVeiculo;
    ui::TPopupMenu* ppMotorista;
    ui::TPopupMenu* ppCobranca;

    // ---- Lifecycle ----

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormResize(QObject* Sender);
    // Commit hook: with 0 the observations of the CT-e are posted inside the save transaction.
    void confirmaObservacoes(int Operacao);

    void pcPrincipalChange(QObject* Sender);
    void pcDadosChange(QObject* Sender);
    void dbeTipoServicoCloseUp(QObject* Sender);
    void dbeFinalidadeEmissaoCloseUp(QObject* Sender);
    void lcbModeloDocumentoCloseUp(QObject* Sender);

    // Caption of the release button and the lock of the main panel.
    void atualizaBotaoLiberar();
    // Pages by purpose and category.
    void configuraAbasTipoCTe();
    // Document pages by the sender's document model, and the lock of that model.
    void configuraAbasDocumentos();
    void configuraAbaSubContratacao();
    void habilitaParticipantesComplemento();
    void exibeChaveReferenciada(bool Exibe);
    // The company's own carrier becomes the issuer when none is set; the issuer's exit runs.
    void emitentePadraoEmpresa();
    void Desabilita_Validacao_CND();

    // ---- Header, numbering, places, route ----

    void btnPesquisaEntidadeClick(QObject* Sender);
    void edtEmitenteExit(QObject* Sender);
    // The issuer's snapshot, then its series and number. DBEditEmitente is the field whose exit
    // called it (the issuer, or the start or end place); nothing happens while it is empty.
    void OnExitEmitente(ui::TDBEdit* DBEditEmitente);
    void edtCodigoCategoriaEnter(QObject* Sender);
    void btnPesquisaCategoriaClick(QObject* Sender);
    void edtCodigoCategoriaExit(QObject* Sender);
    void dbeSerieNotaExit(QObject* Sender);

    // The next number of the issuer (entity id), series and kind for the CT-e.
    double GeraNumeroCte(const QVariant& vEntidade, const QVariant& vSerie, const QVariant& vEspecie,
                         const QVariant& vIdCTe);
    // Series and kind from a manual-document category, else from the issuer's carrier; a
    // series or kind different from the CT-e's brings a new number. Kind, series and number are
    // in and out.
    void BuscaSerieEspecie(QVariant& vEspecie, QVariant& vSerie, QVariant& vNumero, const QVariant& vIdEntidade,
                           const QVariant& vIdCategoria);

    void btnLocalEmissaoClick(QObject* Sender);
    void btnLocalInicioPrestacaoClick(QObject* Sender);
    void btnLocalFinalPrestacaoClick(QObject* Sender);
    void dbeLocalInicioPrestacaoCidadeEnter(QObject* Sender);
    void dbeLocalFinalPrestacaoCidFINadeEnter(QObject* Sender);
    void dbeLocalEmissaoCidadeExit(QObject* Sender);
    void dbeLocalInicioPrestacaoCidadeExit(QObject* Sender);
    void dbeLocalFinalPrestacaoCidFINadeExit(QObject* Sender);
    // Kind 0 emission, 1 start, 2 end: the city's name, state and id into the place's columns.
    void atualizaCidade(ui::TDBEdit* Codigo, ui::TDBText* Nome, int Tipo, ui::TDBText* UF);

    void btnRotaClick(QObject* Sender);
    void edtRotaExit(QObject* Sender);
    void btnNovaRotaClick(QObject* Sender);
    // The route between the shipper's (else sender's) and the receiver's (else addressee's) CEP.
    void localizaRotaDefault();
    void dbeCIOTExit(QObject* Sender);
    // Refuses the payer's service value beyond its available credit (CT-es in typing only).
    void validaLimiteCredito();

    // ---- Totals, titles, release ----

    void AtualizaValoresCalculados();
    void GeraTitulosReceber();
    void B_FecharClick(QObject* Sender);
    void validaDespesasSubContratacao();

    // Previous transport documents, typed in their grid.
    void btinseredocClick(QObject* Sender);
    void btdeletedocClick(QObject* Sender);
    void btnImportarXMLClick(QObject* Sender);
    // Authorises the current insurance through a supervisor's login.
    void btnAutorizarSeguroClick(QObject* Sender);
    // The authorisation columns and button show only for the issuer's insurance.
    void Q_CteSeguroAfterScroll(db::Dataset& DataSet);
    // Freight payments: their dialog exists only while one of these runs.
    void B_AddPagFreteClick(QObject* Sender);
    void B_ModPagFreteClick(QObject* Sender);
    void B_ExcluiPagFreteClick(QObject* Sender);

    // ---- Rules of the party, tax, substitution, origin, carried-document and title sections
    // that the show, the page changes and the release run ----

    void rdgPapelTomadorPropertiesChange(QObject* Sender);
    void rdbTomadorContribuinteClick(QObject* Sender);
    void rdbTomadorNaoContribuinteClick(QObject* Sender);
    void rdbChaveAcessoCteTomadorClick(QObject* Sender);
    void rdbChaveAcessoNfeTomadorClick(QObject* Sender);
    void rdbInfNfeCteTomadorClick(QObject* Sender);
    // Bring the flag column, box and fields of one payer option in step with it; the columns are
    // written only while the CT-e is in edit.
    void configuraTomadorContribuinte();
    void configuraTomadorNaoContribuinte();
    void configuraChaveCteTomador(int flag);
    void configuraChaveNfeTomador(int flag);
    void configuraInfNfeCteTomador(int flag);
    // One payer key option: its flag column, its key column and the key's edit.
    void configuraChaveTomador(const char* colunaFlag, const char* colunaChave, ui::TDBEdit* chave, int flag);
    void dbeCNPJEmitenteExit(QObject* Sender);
    void validaCTeSubstituto();
    void validaRemetenteDocumento();
    // The issuer's document of an access key (positions 7-20) and its series (23-25): series 920
    // to 969 name a CPF issuer, any other a CNPJ issuer. False, after its warning, when the
    // document is not acceptable.
    bool validaCnpjCpfChaveAcesso(const QString& cnpjCpf, const QString& serie);
    // Positions 21-22 of the key as typed; empty for a blank key.
    QString modeloDocumentoChaveAcesso(const QString& chaveAcesso) const;
    // Loads the authorised CT-e of the key into the CT-e being edited; a key without one is
    // refused with a warning and changes nothing.
    void dados_cte_origem(const QString& p_chave_acesso);
    void dbeChaveAcessoReferenciadaEnter(QObject* Sender);
    void DBEdit100Enter(QObject* Sender);
    void dbeChaveAcessoSubstituidoEnter(QObject* Sender);
    void dbeChaveAcessoAnuladoEnter(QObject* Sender);
    void dbeChaveAcessoReferenciadaExit(QObject* Sender);
    void DBEdit100Exit(QObject* Sender);
    void dbeChaveAcessoSubstituidoExit(QObject* Sender);
    void dbeChaveAcessoAnuladoExit(QObject* Sender);
    void SetPisCofins(bool AtualizacaoForcada);
    void SetICMS(bool AtualizacaoForcada);
    void configuraCamposPisCofins();
    void configuraCamposICMS();
    // Takes the reduction rate off the ICMS base once: off the base before any reduction, so
    // that leaving the rate or the reduction again does not reduce it again.
    void atualizaICMSReducao();
    void aplicaAliquotaICMS();

    // ---- Services and taxes: the handlers of their pages ----

    void pgcServicosImpostosChange(QObject* Sender);
    void edtValorPrestacaoServicoExit(QObject* Sender);
    void dbeValorServicoReceberExit(QObject* Sender);
    void btnPesquisaCfopClick(QObject* Sender);
    void edtImpCfopExit(QObject* Sender);
    void edtImpCfopKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaSituacaoTributariaClick(QObject* Sender);
    void edtImpSituacaoTributariaExit(QObject* Sender);
    void edtImpSituacaoTributariaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtImpBaseCalculoExit(QObject* Sender);
    void edtImpAliquotaExit(QObject* Sender);
    void edtImpAliquotaReducaoExit(QObject* Sender);
    void rdbImpostosSimplesNacionalClick(QObject* Sender);
    void ckbICMS_BASE_ZEROClick(QObject* Sender);
    void btnPesquisaSituacaoPisCofinsClick(QObject* Sender);
    void edtCodigoSituacaoPisCofinsExit(QObject* Sender);
    void edtCodigoSituacaoPisCofinsKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtAliquotaPisExit(QObject* Sender);
    void edtAliquotaCofinsExit(QObject* Sender);
    void edtDifaAliquotaUFDestinoExit(QObject* Sender);
    void edtAliquotaReducaoUfDestExit(QObject* Sender);
    void grpFormaDifalConsumidorClick(QObject* Sender);
    // The service total is typed only in an open complement CT-e.
    void configuraValorPrestacao();
    // Amounts shown with the display formats of their columns.
    void formataValores();

    // Receivable titles: added and changed through the receivables list (which the editor drives
    // without showing it), deleted here with their link.
    void insereTituloReceber();
    // The new-row routine of the receivables list while the editor drives it: a title of this
    // CT-e, for its payer's client, numbered after the CT-e.
    void novoTituloReceberCTe(ListaTitulosReceber& lista, db::Dataset& DataSet);
    void excluiTituloReceber(const QVariant& chave);
    void btInsereCobrancaClick(QObject* Sender);
    void btAlteraCobrancaClick(QObject* Sender);
    void btExcluiCobrancaClick(QObject* Sender);

    // ---- Parties: entity codes and snapshots ----

    void btnPesquisaRemetenteEntidadeClick(QObject* Sender);
    void btnPesquisaDestinatarioEntidadeClick(QObject* Sender);
    void btnPesquisaExpedidorClick(QObject* Sender);
    void btnPesquisaRecebdorClick(QObject* Sender);
    void btnPesquisaTomadorEntidadeClick(QObject* Sender);
    void edtRemetenteEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtDestinatarioEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtExpedidorEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtRecebedorEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtTomadorEntidadeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtRemetenteEntidadeEnter(QObject* Sender);
    void edtDestinatarioEntidadeEnter(QObject* Sender);
    void edtExpedidorEntidadeEnter(QObject* Sender);
    void edtRecebedorEntidadeEnter(QObject* Sender);
    // The code check: id and name from the register, inactive entities refused, then the
    // delivery places, the snapshot, the address type and the default route.
    void edtRemetenteEntidadeExit(QObject* Sender);
    void edtDestinatarioEntidadeExit(QObject* Sender);
    void edtExpedidorEntidadeExit(QObject* Sender);
    void edtRecebedorEntidadeExit(QObject* Sender);
    void edtTomadorEntidadeExit(QObject* Sender);
    // The party's snapshot (registration, address of its address type, phone, e-mail) from the
    // register; only while the row is edited.
    void atualizaDadosRemetente();
    void atualizaDadosDestinatario();
    void atualizaDadosExpedidor();
    void atualizaDadosRecebedor();
    void atualizaDadosTomador();

    // ---- Parties: address types, delivery places, postal codes ----

    void rgRementeTipoEnderecoPropertiesChange(QObject* Sender);
    void rdgDestinatarioEndTipoPropertiesChange(QObject* Sender);
    void cxDBRadioGroup2PropertiesChange(QObject* Sender);
    void rdgRecebedorEndTipoPropertiesChange(QObject* Sender);
    void rdgTomadorEndTipoPropertiesChange(QObject* Sender);
    void rdgTomadorEndTipoClick(QObject* Sender);
    void DBLookupComboBox1CloseUp(QObject* Sender);
    void DBLookupComboBox2CloseUp(QObject* Sender);
    void DBLookupComboBox5CloseUp(QObject* Sender);
    void DBLookupComboBox4CloseUp(QObject* Sender);
    void DBLookupComboBox3CloseUp(QObject* Sender);
    void Q_LocalEntregaREMBeforeOpen(db::Dataset& DataSet);
    void Q_LocalEntregaDESTBeforeOpen(db::Dataset& DataSet);
    void Q_LocalEntregaEXPBeforeOpen(db::Dataset& DataSet);
    void Q_LocalEntregaRECBeforeOpen(db::Dataset& DataSet);
    void Q_LocalEntregaTOMBeforeOpen(db::Dataset& DataSet);
    void btnPesquisaRemetenteLocalPropriedadeClick(QObject* Sender);
    void btnPesquisaDestinatarioLocalPropriedadeClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void btnPesquisaTomadorLocalPropriedadeClick(QObject* Sender);
    void edtRemetenteLocalPropriedadeExit(QObject* Sender);
    void edtDestinatarioLocalPropriedadeExit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void edtRecebedorLocalPropriedadeExit(QObject* Sender);
    void edtTomadorLocalPropriedadeExit(QObject* Sender);
    void edtRemetenteCepExit(QObject* Sender);
    void edtDestinatarioCepExit(QObject* Sender);
    void edtExpedidorCEPExit(QObject* Sender);
    void edtRecebedorCEPExit(QObject* Sender);
    void edtTomadorCepExit(QObject* Sender);
    void btnCEPClick(QObject* Sender);
    void btnCepDestClick(QObject* Sender);
    void btnCepExpClick(QObject* Sender);
    void btnCepRecClick(QObject* Sender);
    void btnCepTomClick(QObject* Sender);

    // The pick-up address: typed while its box is ticked, filled from the postal-code service.
    void chkRetiradaDiferenteClick(QObject* Sender);
    void pcDestinatarioChange(QObject* Sender);
    void sbPesquisaCEPClick(QObject* Sender);
    void EdtRetiradaCEPExit(QObject* Sender);

    // New-delivery-place mode (CEP and number typed) or the normal state of the party of the tab.
    void configEditsEndereco(ui::TTabSheet* ActivePage);
    // A delivery place chosen in the combo of the party whose tab is showing; 0 is a new place.
    void loockupClose(double idLocalEntrega);
    // The address of a CEP from the configured source (an empty newCEP searches first).
    void pesquisaCEP(const QString& newCEP, QString& cep, QString& endereco, QString& cidade, QString& bairro,
                     QString& uf, QString& pais, double& id_cidade);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Building the form.
    void criaPaginas();
    void criaCabecalho();
    void criaLocais(QWidget* pagina);
    void criaPaginasFinalidade();
    void criaParticipantes();
    void ligaPartes();
    void ligaSubstituicao();
    void criaRetirada();
    void preencheRetirada(bool comCep);
    void recusaCepRetirada(int resultado);
    void criaServicosImpostos();
    void criaCfop();
    void criaICMS();
    void criaPisCofins();
    void criaDifal();
    void ligaImpostos();
    // Save and refresh: the CT-e saved, back in edit, and the values the database computes read.
    void gravaEAtualiza();
    void criaTransporte();
    void criaObservacoes();
    void criaConsultas();
    void criaGrupos();
    void ligaEventos();
    // The row dialogs read the console: they are made once the editor knows it.
    void criaDialogos();
    template <class Dialogo, class... Argumentos>
    void criaDialogo(Dialogo*& global, Argumentos&&... argumentos);

    // Controls bound to the CT-e row, bound to the console's source once it is known.
    template <class Controle>
    Controle* campoCte(QWidget* pai, const char* nome, const char* campo);
    ui::TDBLookupComboBox* listaCte(QWidget* pai, const char* nome, const char* campo, db::Dataset* lista);
    ui::TDBRadioGroup* gruposCte(QWidget* pai, const char* nome, const char* campo, const QStringList& itens);
    void ligaConsole(db::Dataset& MTable);

    // The child-group protocol.
    void executaGrupo(GrupoFilhoCte& grupo, int operacao);
    void reabreGrupos();
    // Saves the CT-e with its observations.
    void gravaCte();
    // The save, new and close commands of the record editor, aware of a new CT-e that a row
    // group stored before the user saved it.
    void ligaGravacao();
    void gravaDesfazendoNaFalha(const std::function<void()>& grava);
    void descartaCteNovo();
    // True from the save-first of a new CT-e until the user saves or leaves it.
    bool novoGravadoAntes_ = false;
    // Saves the CT-e and puts it back into edit when it is being edited.
    void gravaCteSeEditando();

    // Show steps.
    void mostraPrimeirasPaginas();
    void configuraPelaFinalidade();
    void reabreListas();
    // The substitute payer's options: the page's option from the CT-e's own keys, the five
    // option flags from `bandeiras` (the CT-e itself, or the origin CT-e of a load).
    void marcaSubstituicao(const db::Dataset& bandeiras);
    // The load of an origin CT-e, by section.
    void criaConsultaChaveAcesso();
    void ligaChavesAcesso();
    void entraChaveAcesso(ui::TDBEdit* chave);
    void saiChaveAcesso(ui::TDBEdit* chave, const char* gemea);
    void copiaCabecalhoOrigem();
    void copiaEnderecoOrigem(int indice);
    void copiaGruposOrigem();
    bool complemento() const;
    std::unique_ptr<ListaTitulosReceber> listaTitulosReceber(const QVariant& chave, const QString& situacoes);
    void configuraCabecalho();
    void leParametrosEmpresa();
    void configuraSubstituicao();
    void configuraDifal();
    void lembraCidades();

    // The CT-e row.
    db::Dataset& Cte() const;
    db::Field& campo(const char* nome) const;
    bool editando() const;
    qint64 idCte() const;
    QString origemCep() const;
    QString destinoCep() const;
    int finalidadeEscolhida() const;
    void focaSePuder(QWidget* controle);
    // True while the editor is on screen, its show sequence included.
    bool exibindo() const;

    // The party logic, for the party given.
    ParteCte& parte(int indice);
    ParteCte* parteDaAba(const ui::TTabSheet* aba);
    void pesquisaEntidade(ParteCte& p);
    void entraCodigo(ParteCte& p);
    void saiCodigo(ParteCte& p);
    void atualizaDados(ParteCte& p);
    void limpaEnderecoParte(ParteCte& p);
    void mudaTipoEndereco(ParteCte& p);
    void reabreLocais(ParteCte& p);
    void pesquisaLocal(ParteCte& p);
    void saiLocal(ParteCte& p);
    bool novoLocal(ParteCte& p);
    void escreveEnderecoCep(ParteCte& p, bool consulta, const QString& newCEP);
    void saiCep(ParteCte& p);
    void clicaCep(ParteCte& p);
    void defineNumero(db::Field& campo, const QVariant& valor);
    void bloqueiaPainel(QWidget* painel, bool habilita);
    // A CT-e the editor may store: new, or neither released nor out of typing.
    bool cteEmDigitacao() const;
    // Something typed that a save would store (the CT-e's fields or its observations).
    bool temAlteracoes() const;
    // Every data control of every page disabled while the CT-e is not in typing; enabled again
    // (those it disabled) when it returns to typing.
    void travaDados();
    // Refuses storing a CT-e that is not in typing; one with nothing typed is left as it is.
    bool recusaGravacaoForaDigitacao();

    QPointer<TF_Cte> console_;
    std::vector<QPointer<QWidget>> travados_;
    std::vector<ui::DataAware*> camposCte_;
    std::vector<std::unique_ptr<GrupoFilhoCte>> grupos_;
    std::vector<ParteCte> partes_;
    bool emExibicao_ = false;
    // The reduction the ICMS base on screen already carries; unset, the one last read or saved.
    std::optional<double> reducaoNaBase_;
    // Frees a dialog the editor made and clears its global, last made first.
    std::vector<std::function<void()>> liberaDialogos_;
};

} // namespace zorva
