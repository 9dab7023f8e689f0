#pragma once
// The correction item editor (TF_CartaCorrecaoEletronicaDetalheCTeItem, "Carta de Correcao
// Eletrônica CTe Item"): one correction of the letter being written. The user picks a group of
// correctable fields; a plain group corrects one field with a typed value, a composite group
// (vehicle, driver, insurance, document, city, address, party, service type) compares the CT-e's
// current data with the new data and the save appends one item per field that differs to the
// letter editor's item list.
//
// Sections: construction, groups, panels and the save (this unit's .cpp); Veiculo.cpp,
// MotoristaSeguro.cpp, Documento.cpp, LocalServico.cpp, Endereco.cpp hold each group's look-ups,
// clear routines and items.
#include "shell/C_DetailGrid5.h"

#include <QDate>
#include <QPointer>
#include <QVariant>

namespace zorva {

class TNumEdit;

namespace ui {
class TLabel;
class TPanel;
class TEdit;
class TMemo;
class TComboBox;
class TCheckBox;
class TRadioGroup;
class TcxDateEdit;
class TcxCalcEdit;
class TSpeedButton;
}

struct TVeiculo {
    double idCteVeiculo = 0;
    double codigoEquipamento = 0;
    QString renavam;
    QString placaVeiculo;
    double tarakg = 0;
    double capacidadeKg = 0;
    double capacidadeM3 = 0;
    QString tipoPropriedadeVeiculo;
    double tipoVeiculo = 0;
    QString tipoRodado;
    QString tipoCarroceria;
    QString uf;
    QString cnpjCpfProprietario;
    QVariant rntrcProprietario;
    QString razaoSocialProprietario;
    QString inscricaoProprietario;
    QString ufProprietario;
    QString tipoProprietario;
    int numeroItemAlterado = 0;
};

struct TMotorista {
    double idCTeMotorista = 0;
    double codigoMotorista = 0;
    QString cpf;
    QString nome;
    int numeroItemAlterado = 0;
};

struct TSeguro {
    double idCTeSeguro = 0;
    double responsavelSeguro = 0;
    QString nomeSeguradora;
    QString numeroApolice;
    double valorCarga = 0;
    double idSeguradora = 0;
    int numeroItemAlterado = 0;
};

struct TDocumento {
    double idCteDocumento = -1;
    QString serie;
    double numero = -1;
    QDateTime dataEmissao;
    double baseCalculoIcms = -1;
    double valorIcms = -1;
    double baseCalculoIcmsSt = -1;
    double valorIcmsSt = -1;
    double valorTotalProdutos = -1;
    double valorTotal = -1;
    double codigoNaturezaOperacao = -1;
    QString nfeChaveAcesso;
    QString nfePin;
    QString cnpj;
    QString inscricaoEstadual;
    int numeroItemAlterado = -1;
};

struct TLocal {
    double idCidade = -1;
    double codigoCidade = -1;
    QString descricaoCidade;
    double codigoIBGE = -1;
    QString uf;
    int numeroItemAlterado = -1;
};

struct TEndereco {
    QString cep;
    QString endereco;
    QString numero;
    QString bairro;
    double codigoPaisIBGE = -1;
    QString descricaoPais;
    QString descricaoCidade;
    double codigoIBGE = -1;
    QString uf;
    double tipoEndereco = -1;
    int numeroItemAlterado = -1;
    double idEntidade = -1;
    double idPropriedade = -1;
};

struct TEntidade {
    double idEntidade = -1;
    QString cnpj;
    QString cpf;
    QString nome;
    QString fone;
    int numeroItemAlterado = 0;
    TEndereco endereco;
    QString IE;
};

struct TTipoServico {
    double idServico = 0;
    QString descricao;
};

class TF_CartaCorrecaoEletronicaDetalheCTeItem : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // The items are appended to `itens` (the letter editor's cached item list).
    explicit TF_CartaCorrecaoEletronicaDetalheCTeItem(db::Dataset& itens, QWidget* owner = nullptr);

    db::Dataset* Q_Grupo;
    db::Dataset* Q_Tags;
    db::Dataset* Q_validamotorista;

    ui::TComboBox* cbGrupo;
    ui::TComboBox* cbCampo;
    ui::TPanel* pnlCampos;
    ui::TPanel* pnlCampoSimples;
    ui::TPanel* pnlCampoComposto;

    // Plain fields.
    ui::TPanel* pnlCampoCaracterAtual;
    ui::TPanel* pnlCampoCaracterNovo;
    ui::TPanel* pnlCampoNumericoAtual;
    ui::TPanel* pnlCampoNumericoNovo;
    ui::TPanel* pnlCampoDataAtual;
    ui::TPanel* pnlCampoDataNovo;
    ui::TPanel* pnlCampoTextoAtual;
    ui::TPanel* pnlCampoTextoNovo;
    ui::TEdit* edtCampoCaracterAtual;
    ui::TEdit* edtCampoCaracterNovo;
    ui::TcxCalcEdit* edtCampoNumericoAtual;
    ui::TcxCalcEdit* edtCampoNumericoNovo;
    ui::TcxDateEdit* edtCampoDataAtual;
    ui::TcxDateEdit* edtCampoDataNovo;
    ui::TMemo* edtCampoTextoAtual;
    ui::TMemo* edtCampoTextoNovo;

    // Codes of the composite groups chosen by code.
    ui::TPanel* pnlFiltroCodigoAtual;
    ui::TPanel* pnlFiltroNovoCodigo;
    ui::TLabel* lblValorAtual;
    ui::TLabel* lblNovoValor;
    TNumEdit* edtValorAtual;
    TNumEdit* edtNovoValor;
    ui::TSpeedButton* btnPesquisaValorAtual;
    ui::TSpeedButton* btnPesquisaNovoValor;

    // Vehicle.
    ui::TPanel* pnlVeiculoAtual;
    ui::TPanel* pnlVeiculoNovo;
    ui::TCheckBox* ckbInserirNovoVeiculo;
    // Driver.
    ui::TPanel* pnlMotoristaAtual;
    ui::TPanel* pnlMotoristaNovo;
    // Insurance.
    ui::TPanel* pnlSeguroAtual;
    ui::TPanel* pnlSeguroNovo;
    ui::TComboBox* cbNovoSeguroResponsavel;
    TNumEdit* edtNovoSeguroSeguradora;
    ui::TSpeedButton* btnNovoSeguro;
    ui::TLabel* lblNovoSeguroSeguradora;
    ui::TEdit* edtNovoSeguroApolice;
    ui::TcxCalcEdit* edtNovoSeguroValorCarga;
    // Documents.
    ui::TPanel* pnlDocumentoAtual;
    ui::TPanel* pnlDocumentoNovo;
    ui::TPanel* pnlDocumentoNFeAtual;
    ui::TPanel* pnlDocumentoNFeNovo;
    ui::TEdit* edtNovoDocumentoSerie;
    ui::TcxCalcEdit* edtNovoDocumentoNumero;
    ui::TcxDateEdit* edtNovoDocumentoDataEmissao;
    TNumEdit* edtNovoDocumentoCFOP;
    ui::TSpeedButton* btnNovoDocumentoCFOP;
    ui::TLabel* lblNovoDocumentoCFOP;
    ui::TcxCalcEdit* edtNovoDocumentoBCICMS;
    ui::TcxCalcEdit* edtNovoDocumentoValorICMS;
    ui::TcxCalcEdit* edtNovoDocumentoBCICMSST;
    ui::TcxCalcEdit* edtNovoDocumentoValorICMSST;
    ui::TcxCalcEdit* edtNovoDocumentoTotalProdutos;
    ui::TcxCalcEdit* edtNovoDocumentoTotalNota;
    ui::TEdit* edtNovoDocumentoNFeChave;
    ui::TEdit* edtNovoDocumentoNFePIN;
    ui::TLabel* lblNovoDocumentoNFeNumero;
    // Places.
    ui::TPanel* pnlLocalAtual;
    ui::TPanel* pnlNovoLocal;
    // Addresses and parties.
    ui::TPanel* pnlEnderecoAtual;
    ui::TPanel* pnlEnderecoNovo;
    ui::TRadioGroup* rdgEnderecoAtual;
    ui::TRadioGroup* rdgTipoEnderecoNovo;
    ui::TEdit* edtCepNovo;
    ui::TSpeedButton* btnCepNovo;
    ui::TEdit* edtEnderecoNovo;
    ui::TEdit* edtNumeroNovo;
    ui::TEdit* edtBairroNovo;
    ui::TEdit* edtCidadeNovo;
    ui::TEdit* edtUFNovo;
    ui::TEdit* edtPaisNovo;
    ui::TPanel* pnlPropriedadeRural;
    TNumEdit* edtPropriedade;
    ui::TSpeedButton* btnPropriedade;
    ui::TLabel* lblPropriedade;
    TNumEdit* edtEntidadeEnderecoNovo;
    ui::TSpeedButton* btnEntidadeEnderecoNovo;
    ui::TLabel* lblEntidadeEnderecoNovo;
    // Service type.
    ui::TPanel* pnlTipoServicoAtual;
    ui::TPanel* pnlTipoServicoNovo;
    ui::TComboBox* cbb_tiposervicoatual;
    ui::TComboBox* dblkcbb_tiposerviconovo;

    // The labels of the current (and chosen new) data, by name: lblVeiculoAtualPlaca, ...
    ui::TLabel* rotulo(const QString& nome) const;

    double vIdCTe = 0;
    QDate vDataEmissaoCTe;
    double ValorAtualOLD = 0;
    bool ativaEventoTipoEndereco = false;

    TVeiculo rVeiculoAtual, rNovoVeiculo;
    TMotorista rMotoristaAtual, rNovoMotorista;
    TSeguro rSeguroAtual, rNovoSeguro;
    TDocumento rDocumentoAtual, rNovoDocumento;
    TLocal rLocalAtual, rNovoLocal;
    TEndereco rEnderecoAtual, rEnderecoNovo;
    TEntidade rEntidadeAtual, rEntidadeNova;
    TTipoServico rTipoServicoAtual, rTipoServicoNovo;

    // Starts on this group (a GRUPO_CTE); empty starts on the first.
    void escolheGrupoInicial(const QString& grupo);

    void FormShow(QObject* Sender);
    void cbGrupoCloseUp(QObject* Sender);
    void cbCampoCloseUp(QObject* Sender);
    void carregarCamposGrupo();
    void configurarPaineis();
    void limparCampos();
    void gravarItens();
    void B_GravaClick(QObject* Sender);

    // Value look-ups and checks.
    void edtValorAtualEnter(QObject* Sender);
    void edtValorAtualExit(QObject* Sender);
    void edtNovoValorExit(QObject* Sender);
    void btnPesquisaValorAtualClick(QObject* Sender);
    void btnPesquisaNovoValorClick(QObject* Sender);
    void ckbInserirNovoVeiculoClick(QObject* Sender);
    void edtNovoSeguroSeguradoraExit(QObject* Sender);
    void btnNovoSeguroClick(QObject* Sender);
    void edtNovoDocumentoCFOPExit(QObject* Sender);
    void btnNovoDocumentoCFOPClick(QObject* Sender);
    void edtNovoDocumentoNFeChaveExit(QObject* Sender);
    void dblkcbb_tiposerviconovoExit(QObject* Sender);

    void limparVeiculoAtual();
    void limparVeiculoNovo();
    void limparMotoristaAtual();
    void limparMotoristaNovo();
    void limparSeguroAtual();
    void limparSeguroNovo(bool editavel);
    void carregarSeguroNovo();
    void limparDocumentoAtual();
    void limparDocumentoNovo(bool editavel);
    void carregarDocumentoNovo();
    void limparLocalAtual();
    void limparLocalNovo();
    void carregarTipoServicoAtual();
    void carregarTipoServicoNovo();
    void ajustarTamanhoTela();

    // Addresses and parties.
    void rdgTipoEnderecoNovoClick(QObject* Sender);
    void btnCepNovoClick(QObject* Sender);
    void edtCepNovoExit(QObject* Sender);
    void edtNumeroNovoExit(QObject* Sender);
    void btnPropriedadeClick(QObject* Sender);
    void edtPropriedadeExit(QObject* Sender);
    void btnEntidadeEnderecoNovoClick(QObject* Sender);
    void edtEntidadeEnderecoNovoExit(QObject* Sender);
    void limparEnderecoAtual();
    void limparEnderecoNovo();
    void carregarEnderecoAtual();
    void carregarEnderecoNovo();
    void carregarEntidadeAtual();
    void limparEntidadeAtual();
    void limparEntidadeNova();

private:
    enum class Comparacao { Numero, Maiuscula, Exata };

    QString grupo() const;
    int tipoGrupo() const;
    bool grupoEndereco() const;
    bool grupoLocal() const;
    bool grupoTipoServico() const;
    QVariant campoCTe(const QString& coluna) const;

    void montaTela();
    void escondePaineis();
    void montaCampoSimples();
    void montaCodigos();
    void montaVeiculo();
    void montaMotoristaSeguro();
    void montaDocumento();
    void montaLocalServico();
    void montaEndereco();

    // Appends one item to the letter's list.
    void adicionarItem(const QString& novo, const QString& atual, const QString& grupoSefaz, double idTag,
                       const QString& campoSefaz, const QString& descricao, const QString& grupoCte,
                       const QString& dependencia, double existeDependencia, double numeroItem, double idItem,
                       int envia);
    // The field item rule: no item when equal or when the group has no field of this code.
    // `envia` false forces the sent flag to 0; `sempre` writes the item without comparing.
    void itemCampo(const QString& campoCte, const QString& atual, const QString& novo, Comparacao comparacao,
                   int numeroItem, double idItem, bool envia = true, bool sempre = false);
    void itemNumero(const QString& campoCte, double atual, double novo, int numeroItem, double idItem,
                    bool envia = true, bool sempre = false);
    bool localizaTag(const QString& campoCte);
    int enviaPelaVigencia() const;
    void adicionaItemTagAtual(const QString& novo, const QString& atual, int numeroItem, double idItem, int envia);

    void itemSimples();
    void itensVeiculo();
    void itensMotorista();
    void itensSeguro();
    void itensDocumento();
    void itensLocal();
    void itensEndereco();
    void itensEntidade();
    void confereEntidadeNova();
    void itensTipoServico();

    void atualVeiculo(double codigo);
    void novoVeiculo(double codigo);
    void atualMotorista(double codigo);
    void novoMotorista(double codigo);
    void atualSeguro(double codigo);
    void atualDocumento(double codigo);
    void atualLocal(double codigo);
    void novoLocal(double codigo);
    void mostraVeiculo(const QString& lado, const TVeiculo& v, const QString& descricaoPropriedade);

    void buscarEnderecoEntidade();
    void carregarEntidadeNova();
    void mostraEnderecoNovo();
    void leEnderecoNovoDasEdicoes();

    // Opens the lookup dialog on `sql`; the chosen code goes into `edit` and, with `executaSaida`,
    // its exit runs.
    void btnPesquisa(const QString& sql, TNumEdit* edit, bool executaSaida);
    [[noreturn]] void aviso(const QString& texto, int tipo);

    db::Dataset& itens_;
    QMap<QString, ui::TLabel*> rotulos_;
    QStringList chavesGrupo_;
    QList<double> chavesCampo_;
    QString grupoInicial_;
};

extern QPointer<TF_CartaCorrecaoEletronicaDetalheCTeItem> F_CartaCorrecaoEletronicaDetalheCTeItem;

// Makes the letter editor's "Incluir Alteração" open this editor.
void registraItemCartaCorrecao();

} // namespace zorva
