#pragma once
// "Título Pagar Detalhe": the editor of one payable title, always the current row of the
// payables list's query (it keeps no copy of the row). The list opens it with NovoRegistro or
// AlteraRegistro, or shows it without editing for a title that may only be viewed; the
// goods-return wizard drives it in returns mode, where Gravar saves inside the wizard's
// transaction.
//
// Which controls are open is worked out at every show from the row's state, the approval state,
// the origin and the user's rights (AtivaDesativaControle and the show's rules); the close opens
// them all again.
//
// Sections: Cabecalho.cpp (origin, company, species, number, supplier, contract, enrolment and
// the favoured party), Documento.cpp (the tab "Documento"), Valores.cpp (its net value and the
// rules of its value fields), HistoricoPagamento.cpp (what was paid, and its print),
// Sublistas.cpp (the actions around the modality, occurrence and invoice lists), Visoes.cpp
// (the invoice's due dates, the conversion, the exchange rate and the advances), this
// unit's .cpp (construction, show, save and close).
#include "payables/ServicosTituloPagar.h"
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <memory>
#include <utility>

namespace zorva {

class TF_Titulo_Pagar;

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe(TF_Titulo_Pagar& lista);
    ~TF_Titulo_Pagar_Detalhe() override;

    // Header.
    ui::TPanel* pnlCabecalho;
    ui::TDBText* DBText1; // key
    ui::TDBEdit* DBEdit20;
    ui::TSpeedButton* b_Empresa;
    ui::TDBText* DBText2;
    ui::TDBEdit* DBEdit15;
    ui::TSpeedButton* B_Especie;
    ui::TDBText* DBText3;
    ui::TDBEdit* DBEdit1;
    ui::TDBEdit* DBEdit2;
    ui::TSpeedButton* b_Fornecedor;
    ui::TDBText* DBText4;
    ui::TDBText* DBText5;
    ui::TDBEdit* DBEdit13;
    ui::TSpeedButton* B_Local;
    ui::TDBText* DBText6;
    ui::TLabel* lblContrato;
    ui::TDBEdit* DBEdit18;
    ui::TSpeedButton* B_Contrato;
    ui::TLabel* lblDocumento;
    ui::TDBEdit* dbdtDocumento;
    ui::TSpeedButton* b_Matricula;
    ui::TDBRadioGroup* RG_Origem;
    ui::TDBText* DBText_CotacaoDia;
    ui::TLabel* lblCotacaoDia;
    ui::TSpeedButton* b_parcela;

    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheet1;
    ui::TTabSheet* TabSheet2;
    ui::TTabSheet* tbFavorecido;
    ui::TTabSheet* TabSheet4;
    ui::TTabSheet* TabSheet3;
    ui::TTabSheet* TabSheet5;
    ui::TTabSheet* tabAnexos;
    ui::TTabSheet* TabSheet6;
    ui::TTabSheet* TabSheet7;
    ui::TTabSheet* tbs_Conversao;
    ui::TTabSheet* tabTitulosAdiantamento;
    ui::TTabSheet* tbHistoricoCancelamentoBaixa;

    // Tab "Documento".
    ui::TLabel* Label6;
    ui::TDBDateEdit* DBDateEdit1;
    ui::TDBDateEdit* DBDateEdit2;
    ui::TDBDateEdit* DBDateEdit3;
    ui::TDBEdit* DBEdit7;
    ui::TDBEdit* DBEdit4;
    ui::TSpeedButton* b_indice;
    ui::TDBText* DBText7;
    ui::TDBEdit* cxDBCalcEdit1; // discount
    ui::TDBComboBox* DBComboBox1;
    ui::TDBDateEdit* DBDateEdit4;
    ui::TDBEdit* DBEdit16;
    ui::TDBEdit* DBEdit8;
    ui::TDBEdit* dbMultaPerc;
    ui::TDBEdit* DBEdit9;
    ui::TDBEdit* dbMoraPerc;
    ui::TDBEdit* DBEdit12;
    ui::TDBEdit* DBEdit14;
    ui::TDBText* DBText_Abatimento;
    ui::TDBText* DBText_ValorAtualizado;
    ui::TDBEdit* DBEdit10;
    ui::TSpeedButton* b_Banco;
    ui::TDBText* DBText8;
    ui::TDBEdit* DBEdit11;
    ui::TDBEdit* dbEdtTaxaBoleto;
    ui::TLabel* Label45;
    ui::TDBText* DBText28;
    ui::TPanel* pnlFechamentoCambio;
    ui::TLabel* lblFechamentoCambio;
    ui::TDBEdit* DBEdit3; // exchange-closing value
    ui::TDBMemo* edmObservacao;
    ui::TDBMemo* edmObservacaoPagEletronico;
    ui::TPageControl* PageControl2;
    ui::TTabSheet* tbsObservacao;
    ui::TTabSheet* tbsObservacaoPagEletronico;

    ui::TDBText* DBText_ValorLiquido;

    // Tab "Histórico Pagamento" (HistoricoPagamento.cpp).
    db::Dataset* Q_HistoricoPagamento;
    db::DataSource* DS_HistoricoPagamento;
    db::Dataset* Q_Liquidado;
    db::Dataset* Q_ValorAtualizado;
    ui::TDBGrid* DBGridHistorico;
    ui::TPanel* pnlLegenda;
    ui::TPanel* pnlMoedaNacional;
    ui::TPanel* pnlCotacao;
    ui::TPanel* pnlMoedaEstrangeira;
    ui::TLabel* lblMoedaNacional;
    ui::TLabel* lblMoedaEstrangeira;
    ui::TLabel* lblLiquidadoN;
    ui::TLabel* lblLiquidado1E;
    ui::TLabel* lblLiquidado2E;
    ui::TLabel* lblEmAberto;
    ui::TLabel* lblValorLiquidadoN;
    ui::TLabel* lblValorLiquidado1E;
    ui::TLabel* lblValorLiquidado2E;
    ui::TLabel* lblValorEmAberto;
    ui::TButton* b_imprimir;
    ui::TMenuItem* Imprime1;
    // The history's text as designed; its settlements member is followed by "/*FILTRO*/".
    QString sql_baixa;
    // Tabs "Histórico Cancelamento PagFor" and "Hist. Cancelamento Baixa".
    db::Dataset* Q_CancelamentoPagFor;
    ui::TDBGrid* DBGridCancelamentoPagFor;
    db::Dataset* Q_CancelamentoBaixa;
    ui::TDBGrid* DBGridCancelamentoBaixa;

    // Views around the title (Visoes.cpp).
    ui::TButton* b_Vencimentos;
    ui::TButton* b_AnexosNota;
    ui::TMenuItem* Vencimentos1;
    db::Dataset* Q_ConversaoOrigem;
    db::Dataset* Q_ConversaoDestino;
    ui::TDBGrid* dbg_Origem;
    ui::TDBGrid* dbg_Destino;
    db::Dataset* Q_Cotacao;
    db::Dataset* Q_TitulosAdiantamento;
    ui::TDBGrid* dbgTitulosAdiantamento;

    // Satellite commands.
    ui::TButton* b_adiciona;
    ui::TButton* b_modifica;
    ui::TButton* b_exclui;
    // Apportionment table (shown with the unified chart of accounts).
    ui::TPanel* pnlTabelaRateio;
    ui::TEdit* edtTabelaRateio;
    ui::TSpeedButton* b_TabelaRateio;
    ui::TLabel* lblDescricaoTabelaRateio;
    ui::TButton* b_AplicaTabelaRateio;
    ui::TMenuItem* AdicionaModalidade1;
    ui::TMenuItem* ModificaModalidade1;
    ui::TMenuItem* ExcluiModalidade1;
    ui::TMenuItem* AdicionaOcorrencia1;
    ui::TMenuItem* ExcluiOcorrencia1;
    ui::TButton* b_adicionaModalidade;
    ui::TButton* b_modificaModalidade;
    ui::TButton* b_excluiModalidade;
    ui::TButton* b_adicionaOcorrencia;
    ui::TButton* b_excluiOcorrencia;
    ui::TButton* b_adicionaAnexo;
    ui::TButton* b_modificaAnexo;
    ui::TButton* b_excluiAnexo;
    ui::TDBGrid* grdAnexos;
    db::Dataset* Q_Anexos;
    db::UpdateSql* UPD_Anexos;
    db::DataSource* DS_Anexos;

    // Tab "Favorecido".
    ui::TDBEdit* edtFavorecido;
    ui::TSpeedButton* btnFavorecido;
    ui::TLabel* lblCNPJ;
    ui::TDBText* DBText_RazaoFavorecido;
    ui::TDBText* DBText_CgcFavorecido;
    ui::TDBText* DBText_BancoFav;
    ui::TDBText* DBText_AgenciaFav;
    ui::TDBText* DBText_ContaFav;

    // Cost split of the title (tab "Distribuição Financeira") and its totals.
    db::Dataset* Q_Custo;
    db::UpdateSql* UPD_Custo;
    db::DataSource* DS_Custo;
    db::Dataset* Q_TotalCusto;
    ui::TDBGrid* DBGridCusto;
    ui::TDBText* DBText_ValorTitulo;
    ui::TLabel* lblDistribuido;
    ui::TLabel* lblADistribuir;

    // Occurrences of the title (tab "Ocorrências").
    db::Dataset* Q_Ocorrencia;
    db::UpdateSql* UPD_Ocorrencia;
    db::DataSource* DS_Ocorrencia;
    ui::TDBGrid* DBGridOcorrencia;

    // Inbound invoices of the title (tab "Nota Entrada"), and for an advance its compensations
    // (the tab is then "Compensação").
    db::Dataset* Q_NotaEntrada;
    db::DataSource* DS_NotaEntrada;
    ui::TGroupBox* gbNotaEntrada;
    ui::TDBGrid* DBGridNotas;
    db::Dataset* Q_Total;
    ui::TPanel* pnlCompensacao;
    ui::TLabel* lblValorAdiantamento;
    ui::TLabel* lblCompensado;
    ui::TLabel* lblRessarcido;
    ui::TLabel* lblSaldo;
    db::Dataset* Q_TipoBaixa;
    ui::TGroupBox* gbTipoBaixa;
    ui::TDBGrid* DBGridTipoBaixa;

    std::unique_ptr<CustoTituloPagar> F_Titulo_Pagar_Detalhe_Custo;
    std::unique_ptr<ModalidadeTituloPagar> F_Titulo_Pagar_Detalhe_Modalidade;
    std::unique_ptr<ParcelasTituloPagar> F_GerarParcelasContasPagar;
    std::unique_ptr<OcorrenciaTituloPagar> F_Titulo_Pagar_Detalhe_Ocorrencia;
    std::unique_ptr<AnexosTituloPagar> F_Titulo_Pagar_Detalhe_Anexos;

    bool AtivaOuDesativa = false;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    int gerou_parcela = 0;
    bool nao_gravou = false;
    int oldOrigem = -1;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void B_GravaClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void b_parcelaClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);
    void Grava() override;
    // Post, apply and commit the title's pending changes, then the row back in edit; on a
    // failure the row goes back in edit too and the error propagates.
    void Gravar(db::Dataset& DataSet);
    void AtivaDesativaControle();
    void AjustaDataEmissao();
    // Before adding (0), changing (1) or deleting (2) a cost-split row: the user's right, and for
    // an approved or visaed title the right to change its split; a refusal ends the action.
    void VerificaPermissaoDistribuicao(int acao);

    // Values and charges (Valores.cpp): the net value of the row as it stands on the screen, and
    // its refresh into the row (with the stored title's updated value) while the row is edited.
    double ValorLiquidoCalculado();
    void Calcula_Valor_Liquido();
    void AjustaFechamentoCambio();
    QString CifraMoeda(const QVariant& indice);
    double CotacaoIndice(const QVariant& indice);
    // The title's index is not the national currency.
    bool MoedaEstrangeira();
    void dbMultaPercExit(QObject* Sender);
    void dbMoraPercExit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void DBEdit16Exit(QObject* Sender);
    void cxDBCalcEdit1Exit(QObject* Sender);
    void DBComboBox1Exit(QObject* Sender);
    void dbEdtTaxaBoletoExit(QObject* Sender);
    void DataDescontoExit(QObject* Sender);
    void DBDateEdit2Exit(QObject* Sender);
    void DBDateEdit3Exit(QObject* Sender);
    void DBEdit7Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void b_indiceClick(QObject* Sender);
    void DBEdit10Exit(QObject* Sender);
    void b_BancoClick(QObject* Sender);

    // Actions of the editor's sub-lists (Sublistas.cpp). The modality rows refer to the title: a
    // title being inserted is saved first.
    void b_adicionaModalidadeClick(QObject* Sender);
    void b_modificaModalidadeClick(QObject* Sender);
    void b_excluiModalidadeClick(QObject* Sender);
    // Saves the title before a satellite row refers to it (the wizard's save in returns mode)
    // and puts it back in edit.
    void GravaAntesDoSatelite();
    // A click on the occurrence grid's description shows the occurrence's observation.
    void DBGridOcorrenciaCellClick(int coluna);
    // Apportionment table: its search, its exit (the description) and its application to the
    // title's cost split.
    void b_TabelaRateioClick(QObject* Sender);
    void edtTabelaRateioExit(QObject* Sender);
    void b_AplicaTabelaRateioClick(QObject* Sender);
    // After an occurrence, whose database rules may have changed the title: the row read again
    // from the database, the cost split reopened and the header locked.
    void RecarregaTitulo();

    // "&Vencimentos": the due dates of the invoice of the invoice tab.
    void b_VencimentosClick(QObject* Sender);
    // " &Anexos": the attachments of the invoice of the invoice tab and of its titles.
    void b_AnexosNotaClick(QObject* Sender);

    // Payment history (HistoricoPagamento.cpp). TotalPagoSemModalidade leaves the history
    // filtered to the settlements of no modality; its caller reopens it.
    double TotalPagoSemModalidade();
    void MostraPaineisMoeda(bool estrangeira);
    void b_imprimirClick(QObject* Sender);

    // Header (Cabecalho.cpp).
    void RG_OrigemEnter(QObject* Sender);
    void RG_OrigemClick(QObject* Sender);
    void RG_OrigemChange(QObject* Sender);
    void RG_OrigemExit(QObject* Sender);
    void desabilita_origem_avulso();
    void habilita_origem_previsao();
    void AplicaLocalCobrancaUsuario();
    void VerificaEmpresaPermitida(int Empresa, QWidget* Controle);
    void b_EmpresaClick(QObject* Sender);
    void DBEdit20Exit(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void DBEdit15Exit(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void b_FornecedorClick(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void B_ContratoClick(QObject* Sender);
    void DBEdit18Exit(QObject* Sender);
    void b_MatriculaClick(QObject* Sender);
    void btnFavorecidoClick(QObject* Sender);
    void edtFavorecidoExit(QObject* Sender);
    void AjustaDocumentoFavorecido();
    // The origin option of a code, by the list the academic setting chose (-1 when absent).
    int PosicaoOrigem(const QString& codigo) const;
    // The title's invoice links are removed with the next save (the origin no longer has them).
    bool RemoveNotasAoGravar() const { return removeNotas_; }

    // The payables list whose current row the editor edits.
    TF_Titulo_Pagar& Lista() const { return lista_; }

    // The title number as stored: symbols become a full stop and accented vowels lose the accent.
    static QString NormalizaNumeroTitulo(const QString& texto);

private:
    void criaCabecalho(QWidget* painel);
    void criaDocumento(ui::TTabSheet* aba);
    void criaFavorecido(ui::TTabSheet* aba);
    void criaAbasSatelites();
    void ligaValores();
    void habilitaDataDesconto(bool comDesconto, QWidget* foco);
    bool conflitoDataDesconto();
    void criaHistoricoPagamento();
    void criaVisoes();
    void reabreVisoes();
    void reabreHistorico();
    void MostraHistoricoPagamento();
    void EntraHistoricoPagamento();
    QString ValorEmAberto();
    std::pair<QVariant, QVariant> MoedasPagamento();
    void regrasEstadoAprovacao();
    void bloqueiaFolhaPagamento();
    void bloqueiaTributacaoEntrada();
    void regrasMetodoC();
    void reabreNotas();
    void reabreCompensacao();
    void criaNotas();
    void criaTabelaRateio();
    void criaOcorrencias();
    void criaAnexos();
    void criaCusto();
    void reabreCusto();
    void reabreOcorrencias();
    void removeNotasNaTransacao();
    void reabreTudo();
    // The title's occurrences, cost split and attachments.
    void reabreListas();
    bool prazoMinimoAtendido();
    void coresCabecalho();
    // "Cotação Dia" (in the header and on the tab "Documento") and the exchange closing, with
    // their captions.
    void mostraCotacaoDia(bool visivel);
    void mostraFechamentoCambio(bool visivel);
    db::Dataset& titulo() const;
    bool listaVisivel() const;

    TF_Titulo_Pagar& lista_;
    bool removeNotas_ = false;
    bool voltandoOrigem_ = false;
};

extern TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;

// F3 in a code edit clicks its search button (with soHabilitado, only while the button is enabled).
void TeclaF3(ui::TDBEdit* edit, ui::TSpeedButton* botao, bool soHabilitado);

} // namespace zorva
