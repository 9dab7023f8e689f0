#pragma once
// "Instruções" (TF_Instrucao_Titulo): one collection instruction given to many open receivable
// titles at once. The user picks the instruction (and, for an instruction that changes the
// collection species, the new species and its account), searches titles, adds them to a work
// list with complement and observation, and confirms: one ZORVA_FIN.INSTRUCAO_TITULO row per
// title, written in one transaction. A species change to a registered-collection species of
// another bank recomputes the title's fine and daily interest.
//
// The goods-return wizard creates the screen per use with `devolucao` = 1 over the titles of the
// returned order: the instruction comes from the collection species, the complement from the
// return's values, each confirmed instruction is linked to the return, and the close checks a
// full return's instructions against its discount (U_Instrucao_Titulo_Devolucao.cpp). The host's
// menu opens it plain through AbreInstrucaoTitulo().
#include "shell/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Instrucao_Titulo_Detalhe;

// The account chosen for a species-change instruction, with its bank and agency.
class TContaCorrente {
public:
    double sequencialContaCorrente = 0;
    QString numeroConta;
    double codigoBanco = 0;
    QString descricaoConta;
    QString nomeBanco;
    QString codigoAgencia;
    QString nomeAgencia;

    // Reads the account joined to its agency and bank; no such account clears every field.
    void carregaDados(const QVariant& sequencialContaCorrente);
    void limpaDados();
    double getSequencialContaCorrente() const { return sequencialContaCorrente; }
};

class TF_Instrucao_Titulo : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo(QWidget* owner = nullptr);
    ~TF_Instrucao_Titulo() override;

    // 0 plain mode; 1 goods-return mode, set by the wizard before the show.
    int devolucao = 0;
    double valor_total = 0;
    QString sql_anterior_titulo;
    QString sql_apos_pesquisa;
    QString sql_apos_pesquisa2;
    QString filtro_pesquisar_incluir;
    TContaCorrente contaCorrenteSelecionada;
    // The company's ZORVA_FIN.PARAMETROS.CODIGO_INSTRUCAO_COBRANCA: the highest code the search
    // offers (Null: every code).
    QVariant codigo_instrucao_parametro;

    ui::TComboBox* cbEmpresa;
    ui::TEdit* Edit_Instrucao;
    ui::TSpeedButton* b_instrucao;
    ui::TLabel* lbl_Instrucao;
    ui::TEdit* Edit_Especie;
    ui::TSpeedButton* b_especie;
    ui::TLabel* lbl_Especie;
    ui::TPanel* pnlContaCorrente;
    ui::TEdit* EdtEmpresaLocal;
    ui::TSpeedButton* btnEmpresaLocal;
    ui::TLabel* lblEmpresaLocal;
    ui::TEdit* EdtContaCorrente;
    ui::TSpeedButton* btnContaCorrente;
    ui::TLabel* lblContaCorrente;
    ui::TLabel* lblBanco;
    ui::TLabel* lblAgencia;

    ui::TComboBox* cbCampo;
    ui::TComboBox* cbOperador;
    ui::TRadioGroup* rgCaixa;
    ui::TEdit* Edit_Pesquisa;
    ui::TCheckBox* cbPeriodo;
    ui::TcxDateEdit* dtInicial;
    ui::TcxDateEdit* dtFinal;
    ui::TRadioGroup* rgData;
    // "Todos os Títulos de Pastas Fechadas", optionally of one title species.
    ui::TCheckBox* cbPastasFechadas;
    ui::TCheckBox* cbEspecieTitulo;
    ui::TEdit* Edit_EspecieTitulo;
    ui::TSpeedButton* b_especie_titulo;
    ui::TLabel* lbl_EspecieTitulo;
    ui::TSpeedButton* B_Pesquisar;
    ui::TSpeedButton* B_PesquisarIncluir;
    ui::TSpeedButton* B_SelecionarTodos;

    db::Dataset* Q_Titulo;
    db::DataSource* DS_Titulo;
    ui::TDBGrid* DBGrid_Titulo;
    db::Dataset* Q_Auxiliar;
    db::MemDataset* Q_Instrucao;
    db::DataSource* DS_Instrucao;
    ui::TDBGrid* DBGrid_Instrucao;
    ui::TSpeedButton* B_Adiciona;
    ui::TSpeedButton* B_Remove;
    ui::TSpeedButton* B_Confirmar;
    ui::TLabel* lbl_Total;

    TF_Instrucao_Titulo_Detalhe* F_Detalhe;

    void FormShow(QObject* Sender);
    void Edit_InstrucaoExit(QObject* Sender);
    void b_instrucaoClick(QObject* Sender);
    void Edit_EspecieExit(QObject* Sender);
    void b_especieClick(QObject* Sender);
    void EdtEmpresaLocalExit(QObject* Sender);
    void btnEmpresaLocalClick(QObject* Sender);
    void EdtContaCorrenteExit(QObject* Sender);
    void btnContaCorrenteClick(QObject* Sender);
    // True when an account is chosen for the species change; each refusal is told and focused.
    bool ValidaContaCorrente(bool botao);
    void cbPeriodoClick(QObject* Sender);
    void cbPastasFechadasClick(QObject* Sender);
    void cbEspecieTituloClick(QObject* Sender);
    void Edit_EspecieTituloExit(QObject* Sender);
    void b_especie_tituloClick(QObject* Sender);
    void B_PesquisarClick(QObject* Sender);
    void B_PesquisarIncluirClick(QObject* Sender);
    void B_SelecionarTodosClick(QObject* Sender);
    void OrdenaTitulos(ui::TColumn& Column);
    void B_AdicionaClick(QObject* Sender);
    void B_RemoveClick(QObject* Sender);
    void B_ConfirmarClick(QObject* Sender);

    // The condition of the search operator over a bound value (:valor).
    static QString Predicado(const QString& operador);
    // Reopens the title list from sql_apos_pesquisa without the titles already on the work list.
    void Montar_SQL_Titulo();
    // Empties the work list and clears the instruction, species, local company and account.
    void Atualiza_Dados();
    static QString Truncar(const QString& texto, int tamanho);

    // Return mode: the company's instruction codes of a return (ZORVA_FIN.PARAMETROS).
    db::Dataset* Q_Parametros_Financeiro = nullptr;
    // Two decimals: the hundredths cut, plus a cent when the thousandths digit is 5 or more.
    static double Truncar(double valor);
    // Return mode: a full return's confirmed instructions must add up to its discount.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

private:
    struct Instrucao {
        QString descricao;
        QString campoModificacao;
        int complemento = 0;
        QString tipoComplemento;
    };
    // The catalogue row of the typed code, checked: an unknown code or one the user may not give
    // is told and ends the action.
    Instrucao leInstrucao();
    // The search's condition on the chosen column; the value is bound as :valor.
    QString filtroPesquisa() const;
    // Opens a title statement with the screen's company, local company, period and search value.
    void abreComParametros(db::Dataset& consulta, const QString& sql);
    void adicionaLinha(const QVariant& data, const QVariant& complemento, const QVariant& observacao);
    void preparaComplemento(const Instrucao& instrucao);
    // The detail dialog over the work row being added, shown whole behind it.
    int mostraDetalhe();
    void atualizaTotal();
    bool especieAlterada() const;
    // The fine and the daily interest of a title moved to a registered-collection species of
    // another bank.
    void recalculaEncargos(const QVariant& titulo, const QVariant& especie);
    // Return mode.
    void mostraDevolucao();
    void instrucaoDevolucao();
    QVariant complementoDevolucao();
    // The written instruction linked to the return, its title under key 5.
    void relacionaDevolucao(const QVariant& instrucao, const QVariant& titulo);
    // After the rows are written: the work list and fields cleared, the titles done left out.
    void confirmaDevolucao();
};

extern TF_Instrucao_Titulo* F_Instrucao_Titulo;

// Opens "Instruções" in plain mode, modally, and releases it.
void AbreInstrucaoTitulo();

} // namespace zorva
