#pragma once
// "Detalhes do Título a Receber": the record editor of the list's current title. Its data
// controls are bound to the list's DS_Titulo_Receber; saving posts the list's row, which runs
// the title's checks and after-post steps in the list. On opening, the editor decides which
// fields may change (by the title's state, origin and approval, and the user's right
// alterar_titulo), and the "Documento" tab's fields look their codes up and carry the rules of
// bank, account, index, value and due date. The other tabs show the title's history.
//
// The screens of boletos and returns are not part of this build: their buttons say so.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Receber_Novo;
class TF_Acompanhamento_Titulo_Receber;
class TF_Titulo_Receber_Novo_Detalhe_Instrucao;
class TF_GerarParcelasContasReceber;

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe(TF_Titulo_Receber_Novo& lista);
    ~TF_Titulo_Receber_Novo_Detalhe() override;

    int plano_contas_unificado = 0;
    int nUtilizaEmpresaLocal = 0;
    bool PesquisarConta = false;
    double OldCodBanco = 0;
    double NewCodBanco = 0;
    double mora = 0;
    double multa = 0;
    bool gerou_parcela = false;
    bool gerou_abatimento_integral = false;
    QString numero;
    // The bank and account key when the account was last checked.
    QVariant old_banco;
    QVariant old_conta;

    ui::TPageControl* PageControl1;
    ui::TTabSheet* tsDocumento;
    ui::TTabSheet* tsInstrucoes;
    ui::TTabSheet* tsBoleto;
    ui::TTabSheet* tsNegociacao;
    ui::TTabSheet* tsHistoricoRecebimento;
    ui::TTabSheet* tsConversao;
    ui::TTabSheet* tsPefin;
    ui::TTabSheet* tsLucrosPerdas;
    ui::TTabSheet* tsObservacoes;
    ui::TTabSheet* tsComentarios;
    ui::TTabSheet* tsComissao;
    ui::TTabSheet* tsHistCancelamento;

    // "Documento"
    ui::TDBEdit* dbeEmpresaLocal;
    ui::TSpeedButton* btEmpresaLocal;
    ui::TDBText* dbtEmpresaLocal;
    ui::TDBEdit* dbeEmpresa;
    ui::TSpeedButton* btEmpresa;
    ui::TDBText* dbtEmpresa;
    ui::TDBEdit* dbeEspecie;
    ui::TSpeedButton* btEspecie;
    ui::TDBText* dbtEspecie;
    ui::TDBEdit* dbeNumero;
    ui::TLabel* lbDocumentoOrigem;
    ui::TDBText* dbtDocumentoOrigem;
    ui::TDBEdit* dbeCliente;
    ui::TSpeedButton* btCliente;
    ui::TDBText* dbtCliente;
    ui::TLabel* lbCNPJ;
    ui::TDBEdit* dbeEmitente;
    ui::TSpeedButton* btEmitente;
    ui::TDBText* dbtEmitente;
    ui::TDBEdit* dbeAgente;
    ui::TSpeedButton* btAgente;
    ui::TDBText* dbtAgente;
    ui::TLabel* lbConta;
    ui::TDBEdit* dbeConta;
    ui::TSpeedButton* btConta;
    ui::TDBText* dbtConta;
    ui::TLabel* lbObjetoCusto;
    ui::TDBEdit* dbeObjetoCusto;
    ui::TSpeedButton* btObjetoCusto;
    ui::TDBText* dbtObjetoCusto;
    ui::TDBEdit* dbeEspecieCobranca;
    ui::TSpeedButton* btEspecieCobranca;
    ui::TDBText* dbtEspecieCobranca;
    ui::TDBEdit* dbeBanco;
    ui::TSpeedButton* btBanco;
    ui::TDBText* dbtBanco;
    ui::TLabel* lbNumeroConta;
    ui::TDBEdit* dbeNumeroConta;
    ui::TSpeedButton* btNumeroConta;
    ui::TDBText* dbtNumeroConta;
    ui::TPanel* pnCorrespondente;
    ui::TDBText* dbtBancoCorrespondente;
    ui::TDBText* dbtContaCorrespondente;
    ui::TDBRadioGroup* rgOrigem;
    ui::TLabel* lbEmissao;
    ui::TDBEdit* dbeDataEmissao;
    ui::TDBEdit* dbeVencimentoOriginal;
    ui::TDBEdit* dbeVencimento;
    ui::TDBEdit* dbeDataDesconto;
    ui::TDBText* dbtUsuarioCriacao;
    ui::TDBText* dbtDataCriacao;
    ui::TDBText* dbtUsuarioAprovacao;
    ui::TDBText* dbtDataAprovacao;
    ui::TDBText* dbtNotaSaida;
    ui::TDBText* dbtEspecieNota;
    ui::TDBText* dbtSerieNota;
    ui::TDBEdit* dbeValor;
    ui::TDBEdit* dbeMulta;
    ui::TDBEdit* dbeMoraDiaria;
    ui::TDBEdit* dbeDesconto;
    ui::TDBEdit* dbeDespesas;
    ui::TDBEdit* dbeAbatimento;
    ui::TDBEdit* dbeValorAtualizado;
    ui::TDBEdit* dbeIndice;
    ui::TSpeedButton* btIndice;
    ui::TDBText* dbtIndice;
    ui::TLabel* lbCotacaoDia;
    ui::TDBEdit* dbeNumeroBanco;
    ui::TDBEdit* dbeObservacao;
    ui::TDBEdit* dbeValorFechamentoCambio;
    ui::TDBText* dbtSituacaoAprovacao;
    ui::TSpeedButton* b_parcela;
    // Approval of a manual title.
    ui::TSpeedButton* B_EnviarAprovacao;
    ui::TPanel* pnlSituacaoAprovacao;
    ui::TLabel* lbAprovacao;
    ui::TLabel* lbSituacaoAprovacao;

    // Information tabs.
    db::Dataset* Q_Baixa;
    db::DataSource* DS_Baixa;
    ui::TDBGrid* grdBaixa;
    db::Dataset* Q_Comentario;
    db::UpdateSql* Upd_Comentario;
    db::DataSource* DS_Comentario;
    ui::TDBGrid* grdComentario;
    ui::TSpeedButton* btAdicionaComentario;
    ui::TSpeedButton* btModificaComentario;
    ui::TSpeedButton* btExcluiComentario;
    db::Dataset* Q_HistCancelamentoBaixa;
    ui::TDBGrid* grdHistCancelamento;
    // "Documento": what was received in each currency, and the exchange-contract conversion.
    ui::TPanel* pnMoedas;
    ui::TLabel* lbLiquidado;
    ui::TLabel* lbMoedaNacional;
    ui::TLabel* lbMoedaE1;
    ui::TLabel* lbMoedaE2;
    ui::TLabel* lbMoedaDolar;
    ui::TLabel* lbRecebidoNacional;
    ui::TLabel* lbRecebidoE1;
    ui::TLabel* lbRecebidoE2;
    ui::TLabel* lbRecebidoDolar;
    db::Dataset* Q_Cotacao;
    ui::TPanel* pnConversao;
    ui::TLabel* lbValorCambio;
    ui::TLabel* lbCotacaoHoje;
    ui::TLabel* lbLiquidadoConversao;
    ui::TLabel* lbAbertoConversao;
    ui::TLabel* lbValorLiquidado;
    ui::TLabel* lbLiqE1Conversao;
    ui::TLabel* lbLiqE2Conversao;
    // "Comissão".
    db::Dataset* Q_Comissao;
    ui::TDBGrid* grdComissao;
    db::Dataset* Q_ConversaoOrigem;
    db::Dataset* Q_ConversaoDestino;
    ui::TDBGrid* grdConversaoOrigem;
    ui::TDBGrid* grdConversaoDestino;
    ui::TLabel* lbComissaoTransferida;
    db::Dataset* Q_Bordero;
    ui::TRadioGroup* rgDestinoBordero;
    ui::TCheckBox* cbRetornadoCarteira;
    // "Instruções".
    db::Dataset* Q_Instrucao;
    db::UpdateSql* Upd_Instrucao;
    db::DataSource* DSQ_Instrucao_Titulo;
    ui::TDBGrid* grdInstrucao;
    ui::TSpeedButton* btAdicionaInstrucao;
    ui::TSpeedButton* btModificaInstrucao;
    ui::TSpeedButton* btExcluiInstrucao;
    ui::TPopupMenu* PopupInstrucao;
    ui::TMenuItem* AdicionaInstrucao1;
    ui::TMenuItem* ExcluiInstrucao1;
    // The title's id at the boleto-registration service.
    db::Dataset* Q_SolicitaPlugBoleto;
    ui::TSpeedButton* btVisualizaBoleto;
    ui::TSpeedButton* btAtualizarBoleto;
    ui::TSpeedButton* btEnviaBoleto;
    ui::TSpeedButton* btComplementar;
    ui::TSpeedButton* btSubstituir;
    ui::TPanel* pnBotoesBoleto;
    db::Dataset* qryTituloReceberBoleto;
    ui::TDBGrid* grdBoleto;
    db::Dataset* Q_BoletoSerasa;
    db::Dataset* Q_OrigemSerasa;
    ui::TDBGrid* grdOrigemSerasa;
    ui::TSpeedButton* btVisualizaPefin;
    db::Dataset* Q_IndiceLucroPerda;
    ui::TDBLookupComboBox* cbIndiceLucroPerda;
    ui::TDBEdit* dbeDataLucroPerda;
    ui::TDBEdit* dbeValorLucroPerda;
    db::Dataset* Q_Observacao;
    db::UpdateSql* Upd_Observacao;
    ui::TDBGrid* grdObservacao;
    ui::TSpeedButton* btAdicionaObservacao;
    ui::TSpeedButton* btModificaObservacao;
    ui::TSpeedButton* btExcluiObservacao;

    TF_Acompanhamento_Titulo_Receber* F_Acompanhamento = nullptr;
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Instrucao = nullptr;
    TF_GerarParcelasContasReceber* F_GerarParcelas = nullptr;

    TF_Titulo_Receber_Novo& Lista() const { return lista_; }
    // The titulo_devolucao of the goods-return wizard that opened the list (false without one):
    // the title is typed inside the wizard's transaction, so saving writes it there without the
    // editor's own commit and leaving asks nothing.
    bool TituloDevolucao() const;

    void FormShow(QObject* Sender);
    // "Boleto": the title's boleto log and its five buttons; "Serasa/PEFIN": the item's boleto.
    void btAtualizarBoletoClick(QObject* Sender);
    void btVisualizaBoletoClick(QObject* Sender);
    void btEnviaBoletoClick(QObject* Sender);
    void btComplementarClick(QObject* Sender);
    void btSubstituirClick(QObject* Sender);
    void btVisualizaPefinClick(QObject* Sender);
    // Refuses a title of an outgoing invoice that is not authorised.
    void VerificaSituacaoNota(const QVariant& p_sequencial_titulo_receber);
    // A title with a supplier's authorisation code can only show and send its boleto.
    void RestringeBoletoFornecedor();
    void HabilitaBotoesBoleto();
    void LeBoletos();
    void LePefin();
    // After the complementary or substitute title dialog: the open value read again and the
    // editor's rules applied again.
    void DepoisDoComplemento();
    void Grava() override;
    // Saves, then a new title: the client's CNPJ, the species' rates and the advance cleared.
    void B_NovoClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void FormActivate(QObject* Sender);
    void b_parcelaClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);
    // "Conversão": the conversions of the title go to key 50 of the key list; the origin titles of
    // them all and the destination titles of the last one are read.
    void LeConversoes();
    // "Comissão": the new titles that took over the title's commission, one line each.
    void LeComissaoTransferida();
    void LeComissao();
    // The amounts received in the national currency, in the two foreign ones and in dollars;
    // the column heads take the currencies' symbols and a foreign column shows only when it has
    // something to show.
    struct ResumoMoedas {
        double VALOR_LIQUIDO_N = 0;
        double VALOR_LIQUIDO_E1 = 0;
        double VALOR_LIQUIDO_E2 = 0;
        double VALOR_LIQUIDO_DOLAR = 0;
        QVariant moedaE1;
        QVariant moedaE2;
    };
    ResumoMoedas LeResumoMoedas();
    void MostraResumoMoedas();
    // The exchange-contract conversion of the title (Q_Cotacao) and its amounts at today's rate.
    struct ResumoConversao {
        double VALOR_LIQUIDADO_CONVERSAO = 0;
        double VALOR_ABERTO_CONVERSAO = 0;
        double VALOR_LIQUIDADO = 0;
        double VALOR_LIQE1_CONVERSAO = 0;
        double VALOR_LIQE2_CONVERSAO = 0;
        double VALOR_CAMBIO = 0;
        double COTACAO_HOJE = 0;
    };
    ResumoConversao LeCotacao();
    void MostraCotacao();
    // The captions the currency heads have before a title is shown.
    void RestauraLegendasMoedas();
    // "Lucros e Perdas": leaving the index values the open amount in it.
    void IndiceLucroPerdaExit(QObject* Sender);
    // "Observações": a new title is saved before its first observation.
    void btAdicionaObservacaoClick(QObject* Sender);
    void btModificaObservacaoClick(QObject* Sender);
    void btExcluiObservacaoClick(QObject* Sender);
    void GravaObservacoes();

    // The rules the list's post runs.
    void LeParametro(const QVariant& empresa);
    bool ObjetoCustoObrigatorio() const;
    void verifica_conta_contabil(const QVariant& conta);
    void ValidaContaCorrente();
    void MostraPainelCorrespondente();
    void TravaEmpresa();
    void TravaDataEmissao();
    void LembraContaCorrente();
    void OrigensAoAlterar(const QString& origem);

    // The lock rules of the title's state; HabilitaEdicaoTitulo(false) locks a title sent for
    // approval, true opens the fields of a new title.
    // View-only: every control of the editor disabled, its new and save commands (buttons, menu
    // items and their keys) among them, exit left enabled; the editor keeps it from then on.
    void DesabilitaControles();
    void AplicaTravas();
    void HabilitaEdicaoTitulo(bool habilita);
    // Reads the title row again with its names and values; nothing is written.
    void RecarregaTituloReceber();
    void AtualizaTituloReceber() { RecarregaTituloReceber(); }
    bool BuscarDadosConta(const QVariant& conta);

    // "Documento": lookups and exit rules.
    void EmpresaLocalExit(QObject* Sender);
    void EmpresaExit(QObject* Sender);
    void EspecieExit(QObject* Sender);
    void ClienteExit(QObject* Sender);
    void EmitenteExit(QObject* Sender);
    void AgenteExit(QObject* Sender);
    void ContaExit(QObject* Sender);
    void ObjetoCustoExit(QObject* Sender);
    void EspecieCobrancaExit(QObject* Sender);
    void BancoEnter(QObject* Sender);
    void BancoExit(QObject* Sender);
    void NumeroContaChange();
    void NumeroContaExit(QObject* Sender);
    void IndiceExit(QObject* Sender);
    void ValorExit(QObject* Sender);
    void VencimentoOriginalExit(QObject* Sender);
    void VencimentoExit(QObject* Sender);
    void DataEmissaoExit(QObject* Sender);
    // A title is worth more than zero, falls due on or after its emission, and is not emitted in
    // a closed accounting period: each refusal keeps the focus in its field.
    void VerificaValor();
    void VerificaVencimento(ui::TDBEdit* edit);
    void VerificaPeriodo();
    void DescontoExit(QObject* Sender);
    void rgOrigemClick(QObject* Sender);
    QVariant pesquisaContaCorrente(int coluna);
    // The lookups narrowed by the title's client, company or ledger account.
    void btAgenteClick(QObject* Sender);
    void btContaClick(QObject* Sender);
    void btObjetoCustoClick(QObject* Sender);
    void LimpaContaCorrente();
    double CotacaoIndice(const QVariant& indice);
    QString CifraIndice(const QVariant& indice);
    void AjustaDataDesconto();
    bool ExisteInstrucaoCampo(const QString& letra);

    // Comments: add, change (author only), delete (by the sales parameters).
    void btAdicionaComentarioClick(QObject* Sender);
    void btModificaComentarioClick(QObject* Sender);
    void btExcluiComentarioClick(QObject* Sender);
    bool PodeExcluirComentario();

    // Collection instructions: add, change the observation, delete (title-updating ones last in,
    // first out), and the observation shown whole on a double click.
    void btAdicionaInstrucaoClick(QObject* Sender);
    void btModificaInstrucaoClick(QObject* Sender);
    void btExcluiInstrucaoClick(QObject* Sender);
    void grdInstrucaoDblClick(QObject* Sender);
    void Q_InstrucaoAfterInsert(db::Dataset& DataSet);
    void Q_InstrucaoBeforePost(db::Dataset& DataSet);
    void Q_InstrucaoBeforeDelete(db::Dataset& DataSet);
    void HabilitaBotoesInstrucao();

    // Approval: the button and the state panel of a manual title of origin "Diversos" when the
    // company asks for approval, and sending the title or taking it back to editing.
    void ConfiguraAprovacao();
    void ColoreSituacaoAprovacao();
    void B_EnviarAprovacaoClick(QObject* Sender);

private:
    void buildDocumento();
    void buildInformacoes();
    void buildObservacoes();
    void buildNegociacao();
    void buildLucrosPerdas();
    QWidget* buildMoedas(QWidget* pai);
    void buildComissao();
    ResumoMoedas resumo_;
    ResumoConversao conversao_;
    void buildBoleto();
    void buildPefin();
    // A title in insert or edit with unsaved changes is saved first and put back in edit.
    void gravaAntesDaAcao();
    bool temBoleto() const;
    // The complementary or substitute title's checks, then its dialog (origem "C" or "S").
    void complementaOuSubstitui(const QString& origem);
    void buildInstrucoes();
    void buildAprovacao();
    // After an instruction saved or deleted: the title read again, its rules applied, in edit.
    void depoisDaInstrucao();
    // "Negociação": the title's bordero and who received it.
    void LeBordero();
    void ligaDocumento();
    void reabreInformacoes();
    db::Field& campo(const char* nome) const;
    bool editando() const;
    // A code edit: read-only and grey when locked, white when editable; its lookup button with it.
    void trava(QWidget* controle, bool editavel);
    void travaCodigo(ui::TDBEdit* edit, ui::TSpeedButton* botao, bool editavel);
    void aplicaRegraDesconto();
    void aplicaRegraEmpresaLocal();
    void regraBancoEspecie();
    void focaPrimeiro();
    void mostraCliente();
    // The lookup of a code field: the chosen code into the field, then its exit rule.
    void pesquisa(ui::TDBEdit* edit, const QString& sql);
    // The older lookup over a statement with parameters (the typed word is :WordSearch).
    void pesquisaComParametros(ui::TDBEdit* edit, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);
    // Exit of a code field: its description (column 1 of `sql` by :codigo) into the row; an
    // unknown code is refused with "<nome> inválido ou não cadastrado.".
    bool descreve(ui::TDBEdit* edit, const char* campoDescricao, const QString& sql, const QString& nome);
    // Exit of a party's code (issuer, agent): its name into the row; an unknown code or an
    // inactive entity is refused.
    void parteExit(ui::TDBEdit* edit, const char* codigo, const char* nome, const QString& sql, const QString& invalido,
                   const QString& inativo);
    [[noreturn]] void recusaCampo(QWidget* edit, const QString& texto, ui::TMsgDlgType tipo);

    // View-only by the list's ConsultaParametrosCobranca or by a caller's DesabilitaControles.
    bool visualizacao() const;
    void aplicaVisualizacao();

    TF_Titulo_Receber_Novo& lista_;
    bool somenteVisualizacao_ = false;
    db::Dataset* Q_Parametro;
    QVariant empresaParametro_;
};

extern TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe;

} // namespace zorva
