#pragma once
// "Título a Pagar": the list of payable titles. Its query Q_TituloPagar is the row every payable
// screen works on: the title editor edits its current row, and the row's own rules (defaults of
// a new title, save and delete rules) live in the query's events here.
//
// In this module only the goods-return wizard opens it (TituloPagarDevolucao.h); the list keeps
// its search, report and cheque request all the same.
#include "shell/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

#include <QList>

namespace zorva {

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar(QWidget* owner = nullptr);
    ~TF_Titulo_Pagar() override;

    db::Dataset* Q_TituloPagar;
    db::UpdateSql* UPD_TituloPagar;
    db::DataSource* DS_TituloPagar;
    db::Dataset* Q_Empresa;
    db::Dataset* Q_BloqueiaAlteracaoTitulo;

    ui::TComboBox* Combo_Empresa;
    ui::TCheckBox* CheckBox1; // "Abertos"
    ui::TCheckBox* CheckBox2; // "Liquidados"
    ui::TCheckBox* CheckBox3; // "Vencidos"
    ui::TCheckBox* CheckBox4; // "PagFor"
    ui::TComboBox* ComboBox1; // the field searched
    ui::TComboBox* ComboBox2; // the operator
    ui::TRadioGroup* RG_Caixa; // how the searched text is compared
    ui::TEdit* Word_Search;
    ui::TButton* B_Pesquisa;
    ui::TSpeedButton* B_Recibo;
    ui::TSpeedButton* b_solicitacao;
    ui::TDBGrid* DBGrid1;

    TF_Titulo_Pagar_Detalhe* F_Titulo_Pagar_Detalhe;
    // The payment-date prompt, which prints the payment receipts.
    TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento;

    // "O" until the list is first shown, "T" afterwards: the origin rule of the delete applies
    // only once it is "T".
    QString v_origem = QStringLiteral("O");
    // 1 while the goods-return wizard drives the list; the company, customer and value it hands
    // to the editor.
    int utiliza_devolucao = 0;
    double v_EmpresaDevolucao = 0;
    double v_ClienteDevolucao = 0;
    double v_ValorDevolucao = 0;
    bool v_CadastroContrato = false;
    double v_ValorContrato = 0;
    bool vCapitalGiro = false;
    bool titulo = false;
    QString sql_titulo_pagar;

    void FormShow(QObject* Sender);
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_PesquisaClick(QObject* Sender);
    void Combo_EmpresaCloseUp(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void CheckBox4Click(QObject* Sender);
    void CheckBox2Click(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_ReciboClick(QObject* Sender);
    void b_solicitacaoClick(QObject* Sender);
    // Open titles in red when overdue, else blue; the "PagFor" column's picture by RETORNO.
    void DBGrid1DrawColumnCell(const ui::GridRow& Row, ui::TColumn& Column, ui::TCellStyle& Style);

    void Q_TituloPagarBeforeOpen(db::Dataset& DataSet);
    void Q_TituloPagarAfterOpen(db::Dataset& DataSet);
    void Q_TituloPagarAfterInsert(db::Dataset& DataSet);
    void Q_TituloPagarBeforePost(db::Dataset& DataSet);
    void Q_TituloPagarAfterPost(db::Dataset& DataSet);
    void Q_TituloPagarAfterEdit(db::Dataset& DataSet);
    void Q_TituloPagarBeforeDelete(db::Dataset& DataSet);

    // True while the dataset inserts a loose title ("D") and the emission window is open.
    bool habilitarDataEmissao(db::Dataset& dataSet);
    // Writes the audit text into ZORVA.LOG_ZORVA when the audit is on, then clears it.
    void Registra_Log_Zorva(QString& log, const QString& action, const QString& form);
    void InserirTituloPagar(double Id_Titulo_Pagar);
    // The audit text of the current title before an edit, or before a delete.
    QString TextoAuditoria(bool exclusao) const;

    // The code of the company chosen in Combo_Empresa; 0 for "<Todas>".
    int EmpresaEscolhida() const;
    void EscolheEmpresa(int codigo);

    // The emission window of loose titles in days (0: none).
    static int DiasEmissaoTituloAvulso();

private:
    void criaConsulta();
    void criaPesquisa();
    void criaGrade();
    void carregaEmpresas();
    void AjustaTipoDesconto(db::Dataset& DataSet);
    void AplicaOperadorPesquisa(const QString& criterio);
    bool RestringeTitulosPagarUsuario() const;
    void ValidaDataEmissao(db::Dataset& DataSet);
    void ajustaOrigensEditor(db::Dataset& DataSet);
    QList<int> codigosEmpresa_;
    QString ultimoCriterio_;
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;

} // namespace zorva
