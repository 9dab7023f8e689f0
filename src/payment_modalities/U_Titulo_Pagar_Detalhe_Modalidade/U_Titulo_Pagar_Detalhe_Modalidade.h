#pragma once
// "Modalidade de Pagamento": the record editor of one payment-modality row of a payable title.
// It edits the payable-title editor's modality query (Q_Titulo_Modalidade, whose rules are
// RegrasModalidade) through that editor's data source, and shows one page per paying bank.
// Which page, which sub-page of it and which panels show, and what the choice of a modality
// presets, follow from the committed bank tables (TabelasModalidade.h).
//
//     ContextoModalidade contexto{editor, Q_Titulo_Modalidade, DS_Titulo_Modalidade, regras, devolucao};
//     F_Titulo_Pagar_Detalhe_Modalidade = new TF_Titulo_Pagar_Detalhe_Modalidade(contexto);
//     F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(*Q_Titulo_Modalidade);
//     F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(*Q_Titulo_Modalidade);
#include "shell/LeitorCodBar.h"
#include "payment_modalities/RegrasModalidade.h"
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

#include <QHash>
#include <optional>
#include <functional>

class QBoxLayout;

namespace zorva {

struct ContextoModalidade {
    EditorTituloModalidades editor;
    db::Dataset* Q_Titulo_Modalidade = nullptr;
    db::DataSource* DS_Titulo_Modalidade = nullptr;
    RegrasModalidade* regras = nullptr;
    // The payables list works for the goods-return wizard (utiliza_devolucao not 0).
    std::function<bool()> utiliza_devolucao;
};

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(const ContextoModalidade& contexto);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    ui::TSpeedButton* B_AtualizaCadForn;
    ui::TSpeedButton* B_Leitor;
    ui::TPanel* Panel1;
    ui::TDBEdit* DBEdit2;
    ui::TSpeedButton* SpeedButton6;
    ui::TSpeedButton* SpeedButton7;
    ui::TDBText* DBText2;
    ui::TPageControl* PageControl1;

    QString SQL_TipoDocUnb;
    QString SQL_FilialCitiBank;
    QString SQL_Boleto;
    QString V_ModalidadePagamento;
    QString leiaute_pagfor;
    double NovoCodBanco = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void MostraTabBanco();
    void ConfiguraTelaModalidade();
    void PageControl1Change(QObject* Sender);
    void Grava() override;
    void B_GravaClick(QObject* Sender);
    // Leaving the paying bank: its name and file layout, then the page of the bank.
    void DBEdit2Exit(QObject* Sender);
    // The paying bank's look-up (also F3 in its edit): banks set up for electronic payment.
    void SpeedButton6Click(QObject* Sender);
    // The favoured bank the title's supplier brings: the stored row's, else the supplier's, else
    // that of an active account of the supplier's entity; nothing when the title has no supplier.
    std::optional<QVariant> BancoFornecedorPadrao();
    // The change rule of a bank's modality list (fixed lists by item, look-ups by code).
    void ModalidadeEscolhida(const QString& controle);
    void SetaModalidadeBB();
    // The FGTS check boxes share one rule.
    void ckPagFGTSClick(QObject* Sender);
    // Bradesco Pagfor: the DOC/TED type shows the purposes of its kind; leaving it, the first
    // purpose radio and the balance time edit complete what is still empty.
    void rgTipoDocTedClick(QObject* Sender);
    void rgTipoDocTedExit(QObject* Sender);
    void cxDBRadioGroup10Exit(QObject* Sender);
    void edtHoraConsultaSaldoDocExit(QObject* Sender);
    void rgTipoContaDDAExit(QObject* Sender);
    // Leaving a favoured name makes the party a natural person unless the page says otherwise.
    void DBEdit5Exit(QObject* Sender);
    // HSBC: leaving the account type or the favoured document presets the purpose.
    void rgTipoContaHSBCExit(QObject* Sender);
    // Banrisul and Safra clearing radios: PIX only for the PIX transfer modality.
    void rgpBanrisulCamaraCompensacaoClick(QObject* Sender);

    // The boleto sub-pages: the code typed (bar code or typeable line, by the page's layout
    // radio) is cut into the modality columns by the layout type of the row (ID_TIPO_CODBAR, the
    // field rows of V_CONFIG_BOLETO); the field grid lists those columns with their values and
    // lets the user correct them. The grid's rows never reach the database themselves.
    db::MemDataset* Q_Grid;
    db::DataSource* DS_Grid;
    void SetarCodBarraBoleto();
    void MontaGridCamposBoleto();
    void SetaValorCampoBoleto(bool todosCampos);
    // Exit and Enter of a boleto code edit: length and check digits of the modalities that pay
    // boletos, the supplier bank of the newer pages, then the split.
    void edtCodBarExit(QObject* Sender);
    void edtCodBarKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void rgTipoLayoutClick(QObject* Sender);
    void dbtTipoCodBarExit(QObject* Sender);
    // The layout types of the supplier's bank in the lookup dialog; the chosen one into the row.
    void psqTipoCodBarClick(QObject* Sender);
    void dbtTipoCodBarKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnApagaCodBarClick(QObject* Sender);

    // The serial bar-code reader: opened with the workstation's settings when the editor is
    // shown; each code read goes into the code edit of the row's bank and modality; a LED on
    // each page shows the connection.
    TComPortLeitor* ComPortLeitor;
    void AbreLeitorCodBar();
    void B_LeitorClick(QObject* Sender);
    void ComDataPacketLeitorPacket(const QString& Str);
    // The utility and tax bar-code sub-page of the row's bank: "B" takes the bar code, anything
    // else the four blocks of the typeable line; the due date is typed only when the code gives
    // none.
    void AlternaCodBarLinhaDigitavel(const QString& modo);
    // Exits of the bar-code edit and of the block edits of those sub-pages, and the buttons that
    // empty the blocks.
    void edtCodBarraCtaTriComCodigoBarraExit(QObject* Sender);
    void edtLinDigCtaTriComCodigoBarraExit(QObject* Sender);
    void btnCodBrrasLimpaLinhaDigitavelClick(QObject* Sender);
    // The bar-code clear buttons of those sub-pages: the code edit and the stored code emptied,
    // the focus put there.
    void btnLimpaCodBarraCtaTriClick(QObject* Sender);

    // "Atualizar Fornecedor": after asking, the row's favoured account (or, for the PIX
    // modalities of 341, 237, 41 and 637, its checked PIX key) written into the title's supplier.
    void B_AtualizaCadFornClick(QObject* Sender);
    void AtualizaBancoFornecedor();

    // The bank that issued the boleto (BancoBoleto.cpp): its look-up and, on leaving its edit, its
    // name beside it and, for another bank than NovoCodBanco, the bank's default layout type.
    void BancoBoletoClick(QObject* Sender);
    void BancoBoletoExit(QObject* Sender);
    // The favoured party's bank of the account sub-pages: its look-up and, on leaving it, the
    // bank's name into BANCO_CREDITO (Bradesco CNAB 240 and the newer banks say when it is not
    // found; Banco do Brasil empties the clearing code for its own accounts).
    void BancoContaClick(QObject* Sender);
    // "Cadastrar Bancos" (SpeedButton7 beside the paying bank, and one beside each favoured
    // party's bank): the bank register, modal.
    void cadBancoClick(QObject* Sender);
    void BancoContaExit(QObject* Sender);

    // Reference codes (Referencias.cpp): the social-security payment code's look-up and exits
    // (verifying on Itaú, Bradesco CNAB 240, Banrisul, Sofisa and Sicoob; a quiet look-up on
    // HSBC), the GPS list of the Unibanco GPS page and the Citibank branches.
    void PesquisaCodigoPagamento(QWidget* edit);
    void CodigoPagamentoExit(QObject* Sender);
    void DBEdit11Exit(QObject* Sender);
    void psqCodPagGPSUnbClick(QObject* Sender);
    void psqTipoDocUnbClick(QObject* Sender);
    void dbeCodReceitaUnbExit(QObject* Sender);
    void psqFilialCitiBankClick(QObject* Sender);
    void dbeFilialCitiBankExit(QObject* Sender);

    // The banks whose modality codes are data (41, 422, 637, 756): their code lists, opened for the
    // row's paying bank when its page is shown, and the presets of a new row for the modality
    // chosen (columns of other kinds of payment emptied, the kind's defaults set, the modality
    // remembered in V_ModalidadePagamento); a stored row is never changed by them.
    db::Dataset* Q_ModalidadePagFor = nullptr;
    db::Dataset* Q_FinalidadeDocPagto = nullptr;
    db::Dataset* Q_CompTipoServicoPagto = nullptr;
    db::Dataset* Q_FinalidadeTedPagto = nullptr;
    void AbreListasModalidadeBanco();
    void PreparaCamposBanrisul();
    void PreparaCamposSafra();
    void PreparaCamposSofisa();
    void PreparaCamposSicoob();
    struct ControlesPredefinicao;

    // PIX keys (the sub-pages of Itaú, Bradesco CNAB 240 and Sofisa, the Banrisul panel): the
    // kind of key sets how many characters the key takes (the Itaú page also empties it), phone
    // and CPF/CNPJ keys take digits only, a phone key gets "+55" in front; leaving the key checks
    // it (ChavePix.h); the QR-code text must be a PIX payload. DBM_chave_pixExit is also the
    // save's key check.
    void TipoChavePixChange(QObject* Sender);
    void ChavePixKeyPress(QObject* Sender, QChar& Key);
    void DBM_chave_pixExit(QObject* Sender);
    void QRCodePixExit(QObject* Sender);
    // A key kind locks the supplier account of the Banrisul sub-page; bank data unlock it.
    void ckb_Banrisul_tipo_chave_pixClick(QObject* Sender);
    // The most characters the key edit takes now (-1 before any kind was chosen).
    int LimiteChavePixDe(const QString& chave) const;

    // The page of a paying bank's table key ("1", "237-CNAB240", ...), and the page shown.
    ui::TTabSheet* PaginaDaChave(const QString& chave) const;
    QString ChavePaginaAtual() const;

    // A bank page as the editor builds it, and the utility and tax bar-code sub-page of a bank.
    struct Pagina;
    struct Arrecadacao;
    struct PaginaBoleto;

private:
    void criaPaginas();
    void criaPagina(const Pagina& definicao);
    void criaSubpagina(const Pagina& definicao, ui::TTabSheet* aba);
    void criaPaineisTributo(const Pagina& definicao, QWidget* aba);
    QWidget* painelCampo(QWidget* pai, const QString& nome, const QString& rotulo, const QString& campo);
    // A button that empties a code edit, shown with its caption.
    ui::TSpeedButton* botaoLimpa(QWidget* pai, const QString& nome);
    // The text of a boleto page's code edit; a typeable line loses the dots and blanks it is
    // printed with, in the edit too.
    QString textoCodigo(const PaginaBoleto& pagina);

    void configuraPelaTabela(const QString& chave, const QString& momento);
    void aplicaLinha(const Pagina& definicao, const struct LinhaTela& linha);
    void aplicaEfeitos(const QString& mais);
    void configuraDepois(const QString& chave, const QString& modalidade);
    void configuraNovosBancos(const QString& chave, const QString& modalidade);
    void mostraSubpagina(const Pagina& definicao, const QString& subpagina, bool escondeOutras);
    void defaultsFavorecido();
    void aplicaEscolhaFixa(const QString& controle, int item);
    void chavePixDoFornecedor();
    void mostraSubpaginaPagfor(int item);
    void mostraSubpaginaHsbc(int item);
    void configuraPagfor(const QString& modalidade);
    // The favoured bank's name into BANCO_CREDITO when the row names a bank.
    void nomeBancoCredito();
    void configuraHsbc(const QString& modalidade);
    void criaDetalhesPagfor(ui::TTabSheet* aba);
    void criaDetalhesHsbc(ui::TTabSheet* aba);
    const struct Arrecadacao* arrecadacaoDoBanco() const;
    // Builds the utility and tax bar-code controls when the sub-page is a bank's such sub-page.
    bool criaArrecadacao(ui::TTabSheet* aba);
    void criaArrecadacao(const Arrecadacao& a, ui::TTabSheet* aba);
    // Shows the code or the blocks, as the layout radio of the bank's such sub-page says.
    void mostraModoArrecadacao(const QString& subpagina);
    void aplicaCodigoArrecadacao(const Arrecadacao& a);
    QDateTime emissaoTitulo() const;
    // Builds the boleto controls when the sub-page is a bank's boleto sub-page.
    bool criaBoleto(QWidget* aba);
    const PaginaBoleto* paginaBoleto() const;
    void limpaEntradasBoleto();
    bool montandoGrade_ = false;
    // The reader's LED and label beside a code edit, when it has one.
    void criaLedLeitor(QWidget* aba, const QString& edit);
    QVariant fornecedorDoTitulo() const;
    QString tipoChaveBanrisul_;
    void criaCodigoPagamento(QWidget* painel, const QString& sufixo);
    void criaBancoBoleto(QWidget* aba, QBoxLayout* linha, ui::TDBEdit* edit);
    ui::TSpeedButton* criaBancoConta(const QString& sufixo, ui::TDBEdit* edit, ui::TSpeedButton* botao);
    void criaBancoFavorecido(QWidget* aba, const QString& sufixo);
    void ligaReferencias();
    void ligaGps();
    void pesquisaGps(const char* edit, int coluna, const char* campo);
    void preparaInicio();
    void preparaSeVazio(const char* coluna, const QString& valor);
    void esvaziaEntradaBoleto(const char* codigo, const char* rotuloBanco, const char* rotuloTipo, bool tipo);
    void preparaTributo(const ControlesPredefinicao& c, const QString& modalidade, bool rotuloBanco);
    void preparaSofisaSicoob(const ControlesPredefinicao& c, bool sofisa);
    // The handlers of a PIX key kind's group, its key and its QR code.
    void ligaPix(QWidget* tipo);
    QHash<QString, int> limitesPix_;
    void mostraConexaoLeitor(bool conectado);
    ui::TDBRadioGroup* radio(QWidget* pai, const QString& nome, const QString& campo, const QStringList& itens,
                             const QStringList& valores);

    db::Field& F(const char* nome) const;
    QString S(const char* nome) const;
    // The person type a choice presets for the favoured party: "F", unless the CPF/CNPJ shown is a CNPJ.
    QString tipoPessoaPadrao() const;
    void vazio(std::initializer_list<const char*> nomes);
    bool insercao() const;
    bool editando() const;
    template <class T = QWidget>
    T* controle(const QString& nome) const
    {
        return ui::FindControl<T>(const_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(this), nome);
    }
    void visivel(const QString& nome, bool mostra);
    void habilitado(const QString& nome, bool habilita);
    const Pagina* paginaDaChave(const QString& chave) const;

    ContextoModalidade contexto_;
    db::Dataset* listaCodigos_ = nullptr;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;

// The fixed reference lists as SQL over DUAL: the GPS payment codes ("Código", "Descrição",
// "Tipo documento", ordered by the type) and the Citibank branches ("Código", "Filial").
QString ListaCodigosGps();
QString ListaFiliaisCitiBank();

// ID_TIPO_CODBAR of the bank's default bar-code layout type (CODIGO_BARRA_PADRAO = 1), 0 when
// the bank has none.
double TipoCodBarPadrao(double banco);

} // namespace zorva
