#pragma once
// "Liquidação de Títulos": settles open receivable titles of one local company. The first tab
// finds open titles by a criterion; "&Baixar" writes one work row per chosen title into the
// connection's work table WORK_RECEBIMENTO with the values due at the base date and, by the
// letter of the settlement type, settles one title itself ("D" cash, "F" payroll deduction, "N"
// cancellation; through the values editor) or hands the rows to the bank dialog ("B"). Cheques
// ("C") go to the cheque dialog, conversions into new titles ("V") to the conversion dialog.
//
// No control of this module opens the screen: other screens (the goods-return wizard, the host's
// menu) call AbreRecebimentoTitulo, or create the form, set its public fields and show it.
// In return mode (`devolucao`) the screen writes inside its caller's open transaction and
// commits nothing: each settlement is a savepoint the caller's transaction decides on.
#include "shell/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <functional>

namespace zorva {

namespace db {
class Connection;
}

class TF_Recebimento_Titulo : public TF_Single_Form {
    Q_OBJECT
public:
    // The screen works on the named connection (the module's own, "Data_Base", unless another
    // workstation's session is meant).
    explicit TF_Recebimento_Titulo(QWidget* owner = nullptr,
                                   const QString& conexao = QStringLiteral("Data_Base"));
    ~TF_Recebimento_Titulo() override;

    bool devolucao = false;
    bool devolucao_integral = false;
    int permite_cancelar = 0;
    QString v_tipo_baixa;
    double v_total_cheques_inserido = 0;

    db::Dataset* Q_Titulo_Aberto;
    db::DataSource* DS_Titulo_Aberto;
    db::Dataset* Q_Recebimento_Titulo;
    db::UpdateSql* Upd_Recebimento_Titulo;
    db::DataSource* DS_Recebimento_Titulo;
    db::Dataset* Q_Movimento;
    db::UpdateSql* Upd_Movimento;
    db::Dataset* Q_Empresa;
    db::Dataset* Q_Local;
    // The cheques of a settlement by pre-dated cheques (Cheques.cpp): those above the key drawn
    // when the settlement began, at the base date.
    db::Dataset* Q_Cheque_Pre;
    db::DataSource* DS_Cheque_Pre;
    db::UpdateSql* UpdateSQL3;

    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheet1;
    ui::TTabSheet* TabSheet2;
    ui::TComboBox* DBLookupComboBox3; // "&Empresa"
    ui::TComboBox* DBLookupComboBox1; // "&Local"
    ui::TcxDateEdit* DataBase;
    ui::TComboBox* ComboBox1;
    ui::TEdit* Edit1;
    ui::TEdit* Edit4;
    ui::TEdit* Edit2;
    ui::TLabel* Label2;
    ui::TSpeedButton* b_cliente;
    ui::TLabel* LabelMes;
    ui::TEdit* Edit_Mes;
    ui::TcxDateEdit* DateEdit1;
    ui::TcxDateEdit* DateEdit2;
    ui::TSpeedButton* b_executa;
    ui::TEdit* Edit3;
    ui::TLabel* Label4;
    ui::TSpeedButton* b_tipobaixa;
    ui::TSpeedButton* b_baixar;
    ui::TSpeedButton* b_detalhes;
    ui::TDBGrid* DBGrid3;
    // "Insere Títulos" of the key edit, also on the code and type edits; "Executa Consulta" of
    // the base's popup.
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* InsereTitulos1;
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* InsereTtulos1;
    ui::TMenuItem* ExecutaConsulta1;

    // "Títulos Liquidados" (Liquidados.cpp).
    db::Dataset* Q_Tipo_Baixa;
    db::Dataset* Q_Baixa;
    db::DataSource* DS_Baixa;
    db::Dataset* Q_Recebimento_Fatura;
    db::Dataset* Q_Recebimento;
    db::Dataset* Q_Recebimento_Titulo_Cheque;
    db::Dataset* Q_Recebimento_Conversao;
    db::DataSource* DS_Detalhe;
    db::UpdateSql* Upd_Recebimento_Titulo3;
    db::UpdateSql* Upd_Recebimento_Titulo2;
    db::UpdateSql* Upd_Recebimento_Titulo4;
    ui::TcxDateEdit* DateEdit3;
    ui::TcxDateEdit* DateEdit4;
    ui::TComboBox* DBLookupComboBox2;
    ui::TSpeedButton* SpeedButton1;
    ui::TDBGrid* DBGrid1;
    ui::TSpeedButton* b_cancelar;
    ui::TSpeedButton* B_Imprime;
    ui::TLabel* VALOR_TOTAL;
    ui::TLabel* QUANTIDADE_TOTAL;
    ui::TDBGrid* DBGrid2;
    ui::TSpeedButton* SpeedButton2;
    ui::TSpeedButton* b_modifica;

    // The local company: the chosen one, or in return mode the current open title's.
    int EmpresaLocal() const;
    // The company chosen in "&Empresa" (0: any).
    int EmpresaEscolhida() const;
    void EscolheEmpresa(ui::TComboBox* lista, int empresa);
    db::Connection& Conexao() const;

    void FormShow(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void Edit4Exit(QObject* Sender);
    void Edit2Exit(QObject* Sender);
    void b_executaClick(QObject* Sender);
    // Marked rows (and the selected row the focus is on) are written in white.
    void DBGrid3DrawColumnCell(const ui::GridRow& Row, ui::TColumn& Column, ui::TCellStyle& Style);
    void Edit_MesExit(QObject* Sender);
    void DataBaseEnter(QObject* Sender);
    void DataBaseExit(QObject* Sender);
    void DBLookupComboBox1CloseUp(QObject* Sender);
    void Edit3Exit(QObject* Sender);
    void b_tipobaixaClick(QObject* Sender);
    void b_clienteClick(QObject* Sender);
    void InsereTitulos1Click(QObject* Sender);
    void InsereTtulos1Click(QObject* Sender);
    void ExecutaConsulta1Click(QObject* Sender);
    void b_baixarClick(QObject* Sender);
    void Q_Recebimento_TituloBeforePost(db::Dataset& DataSet);
    void Q_MovimentoAfterInsert(db::Dataset& DataSet);
    void Q_Cheque_PreBeforeInsert(db::Dataset& DataSet);
    void Q_Cheque_PreAfterInsert(db::Dataset& DataSet);
    void Q_Cheque_PreBeforePost(db::Dataset& DataSet);
    // Reopens the cheque list on the cheques above `ultima` at the base date.
    void AbreCheques(const QVariant& ultima);
    void Q_Titulo_AbertoAfterOpen(db::Dataset& DataSet);
    void PageControl1Change(QObject* Sender);
    // The current open title in the receivable-title editor, every control off but its exit.
    void b_detalhesClick(QObject* Sender);
    void Reativa_Sql();

    void SpeedButton1Click(QObject* Sender);
    void Q_BaixaAfterOpen(db::Dataset& DataSet);
    void Q_BaixaAfterScroll(db::Dataset& DataSet);
    void b_cancelarClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_modificaClick(QObject* Sender);
    // The promissory notes of the new titles of the current conversion.
    void B_ImprimeClick(QObject* Sender);

    // Reopens the work dataset on the rows of this settlement, restoring its design SQL.
    void AbreTrabalho(const QString& condicao = {}, const QVariant& titulo = {});

private:
    void buildPendentes();
    void buildLiquidados();
    void abreBaixas();
    // The kind of the settled list's current line.
    enum class Linha { SemMovimento, Movimento, Cheque, Conversao };
    Linha linhaAtual() const;
    void cancelaConversao(db::Connection& conexao, const QVariant& conversao);
    void buildTipoBaixa();
    void ligaEventos();
    void abreEmpresas();
    // Runs the open-title list with its design SQL plus the condition and the parameters.
    void abreTitulos(const QString& condicao, const std::vector<std::pair<QString, QVariant>>& parametros);
    void adicionaTitulo(ui::TEdit* entrada, int criterio);
    void mostraCriterio(int criterio);
    void limpaTitulosReunidos();

    // The settle action's steps (Baixar.cpp).
    void marcaTitulos(const QList<int>& linhas);
    void verificaEspecieCobranca();
    std::unique_ptr<db::Dataset> leParametros();
    void gravaTrabalho(db::Dataset& parametros);
    void baixaUmTitulo(db::Dataset& parametros);
    void baixaPorBanco(db::Dataset& parametros, const QList<int>& linhas);
    // The work rows of the marked titles (or the current one) with their running total.
    double gravaTrabalhoVarios(db::Dataset& parametros, const QList<int>& linhas);
    void baixaPorCheque(db::Dataset& parametros, const QList<int>& linhas);
    void baixaPorConversao(db::Dataset& parametros, const QList<int>& linhas);
    void buildCheques();
    QString sql_anterior_cheque;
    QVariant ultimaSequenceCheque_;

    QString conexao_;
    QString sql_anterior;
    QString sql_anterior_titulo;
    QDate v_data_base;
    int criterioAtual_ = -1;
    std::vector<std::pair<QString, QVariant>> parametrosTitulos_;
    QString condicaoTitulos_;
    // While the accounts of a stored settlement are changed, an account number that names no
    // account of the local company is refused instead of stored as none.
    bool modificandoContas_ = false;
};

extern TF_Recebimento_Titulo* F_Recebimento_Titulo;

// Opens the settlement screen modally on the module's connection, in normal mode, and releases
// it when it closes: the entry point of the host's menu and of screens outside this module.
void AbreRecebimentoTitulo(QWidget* owner = nullptr);

// The account key of an account number for the local company or one of its branches; Null when
// the number is Null or 0, or names no such account.
QVariant ChaveContaContabil(db::Connection& conexao, const QVariant& conta, int empresaLocal);
// The name of that account; empty when there is none.
QString DescricaoContaContabil(db::Connection& conexao, const QVariant& conta, int empresaLocal);

// Refuses, with the message of a title not found, a title settled meanwhile (by another
// workstation, or an earlier settlement).
void VerificaTituloAberto(db::Connection& conexao, const QVariant& titulo);

// Runs the older lookup dialog over the query and gives the chosen row's column, or Null.
QVariant PesquisaGlobal(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros, int coluna,
                        bool palavra);
// F3 in the edit clicks its lookup button while the button is enabled.
void LigaF3(ui::TEdit* edit, ui::TSpeedButton* botao);

// A value rounded to cents, halves to the even cent.
double Centavos(double valor);

// Sum of a money column over every row of the dataset, in whole cents; the current row stays.
qint64 SomaCentavos(db::Dataset& dados, const char* campo);
// An amount in whole cents with the mask of a total (",0.00").
QString FormataCentavos(qint64 centavos);

// One settlement row without a bank movement (RECEBIMENTO_FATURA), each value by its column's
// name; an account it does not have is written as 0.
void InsereRecebimentoFatura(db::Connection& conexao, const std::function<QVariant(const QString&)>& valor);

// A data-aware control of the kind, named, bound to a field of the source.
template <class Controle>
Controle* Ligado(QWidget* pai, const char* nome, db::DataSource* fonte, const char* campo)
{
    auto* controle = new Controle(pai, QLatin1String(nome));
    controle->setDataSource(fonte);
    controle->setDataField(QLatin1String(campo));
    return controle;
}

// An item of a grid's popup menu that clicks its button while the button is enabled.
struct ItemDoBotao {
    const char* nome;
    const char* texto;
    QKeySequence atalho;
    ui::TSpeedButton* botao;
    ui::TMenuItem** item; // where the item is kept
};
// The popup menu of a control made of such items.
ui::TPopupMenu* MenuDosBotoes(QWidget* dono, const QString& nome, QWidget* controle, std::initializer_list<ItemDoBotao> itens);

} // namespace zorva
