#pragma once
// "Títulos a Receber": the list of receivable titles and the rules of a title row. Its query
// Q_Titulo_Receber holds the titles under cached updates and writes through Upd_Titulo_Receber;
// the title editor (TF_Titulo_Receber_Novo_Detalhe, created with the list) edits its current
// row, and every save of a title runs the query's events here: the defaults of a new title, the
// checks before a post and, after it, the link of a CT-e's title and the extended due date.
//
// The CT-e document editor creates the list without showing it, narrows the query, hooks its own
// new-row routine (which first calls Q_Titulo_ReceberAfterInsert) and clicks B_Novo or B_Altera;
// only the title editor shows.
//
//     F_Titulo_Receber_Novo = new TF_Titulo_Receber_Novo(dono);
//     F_Titulo_Receber_Novo->B_PesquisaClick(nullptr);
#include "shell/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo(QWidget* owner = nullptr);
    ~TF_Titulo_Receber_Novo() override;

    // 1: titles saved from this list belong to the CT-e id_cte, whose link row the post writes.
    int cte = 0;
    double id_cte = 0;
    // The CT-e editor opened an existing title.
    bool avulsa = false;
    // Consultation: the editor applies none of its locking rules.
    bool consulta = false;
    // The title reimburses a supplier advance: its client cannot be changed.
    bool AdiantamentoFornecedorDetalhe = false;
    // 1 when the supplier-advance screen opened the list (shorter advance message).
    int telaAdiantamentoFornecedor = 0;
    // The supplier advance the posted title reimburses; cleared after each post.
    double id_adiantamento_fornecedor = 0;
    // View-only mode of the editor.
    bool ConsultaParametrosCobranca = false;
    // The list query's SQL as designed, restored before each search.
    QString sql_anterior;
    QString CALCULO_FATURAMENTO;

    db::Dataset* Q_Titulo_Receber;
    db::UpdateSql* Upd_Titulo_Receber;
    db::DataSource* DS_Titulo_Receber;
    db::Dataset* Q_Empresa;

    ui::TComboBox* cbEmpresa;
    ui::TCheckBox* cbAbertos;
    ui::TCheckBox* cbLiquidados;
    ui::TCheckBox* cbVencidos;
    ui::TComboBox* ComboBox1;
    ui::TComboBox* ComboBox2;
    ui::TEdit* Word_Search;
    ui::TRadioGroup* rgCaixa;
    ui::TSpeedButton* B_Pesquisa;
    ui::TSpeedButton* b_reabertura;
    ui::TSpeedButton* B_Exportar;
    ui::TMenuItem* Exportar1;
    ui::TDBGrid* DBGrid1;

    TF_Titulo_Receber_Novo_Detalhe* Detalhe() const { return detalhe_; }

    // The company chosen in the company box; 0 for "<Todas>".
    int EmpresaEscolhida() const;
    void EscolheEmpresa(int empresa);

    void FormShow(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_ExportarClick(QObject* Sender);
    // "Listagem de Títulos a Receber" of the titles listed, in the preview window.
    void B_PrintClick(QObject* Sender);
    // "Título a Receber Manual" of one title: stored as the title's approval attachment (a PDF,
    // GeraArquivo 1) or shown in the preview window (0).
    void GeraRelatorio(int GeraArquivo, const QDateTime& Data, const QVariant& Chave);
    // The hidden "&Reabertura": the selected title again as a new title of origin "D".
    void b_reaberturaClick(QObject* Sender);
    void cbEmpresaClick(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    // At least one status box stays checked.
    void StatusClick(QObject* Sender);

    void Q_Titulo_ReceberBeforeOpen(db::Dataset& DataSet);
    void Q_Titulo_ReceberAfterInsert(db::Dataset& DataSet);
    void Q_Titulo_ReceberBeforePost(db::Dataset& DataSet);
    void Q_Titulo_ReceberAfterPost(db::Dataset& DataSet);
    void Q_Titulo_ReceberAfterEdit(db::Dataset& DataSet);

    bool habilitarDataEmissao(db::Dataset& DataSet) const;
    int DiasEmissaoTituloAvulso() const;
    bool ValidaDataEmissao(db::Dataset& DataSet);
    bool RestringeTitulosUsuario() const;
    void AplicaOperadorCriterio(const QString& trecho);

    // The text color of a title's cells: red overdue, blue open, black settled.
    static ui::TColor CorTitulo(const QVariant& dataBaixa, const QVariant& vencimento, const QDate& hoje);

private:
    void buildFiltro();
    void buildGrid();
    void abreEmpresas();
    QString operadorEscolhido() const;
    // The search word as the case choice and the operator want it.
    QString palavraPesquisa() const;
    void verificaAdiantamento(db::Dataset& DataSet);
    void verificaEntidades(db::Dataset& DataSet);
    void verificaContaContabil(db::Dataset& DataSet, bool inserindo);
    void gravaVinculoCte(db::Dataset& DataSet);
    void prorrogaVencimento(db::Dataset& DataSet);

    TF_Titulo_Receber_Novo_Detalhe* detalhe_ = nullptr;
    std::vector<std::pair<QString, QString>> formatos_;
};

// The value times 10^decimals rounded to the nearest integer, an exact half to the even one,
// divided again; worked on the value's decimal digits, so 0.125 gives 0.12 and 0.375 gives 0.38.
double Arredonda(int decimais, double valor);

// One line of the list's CSV export: the fields joined with the separators the export writes
// after each (", " after the settlement type, "," elsewhere); a field holding a comma, a quote or
// a line break is quoted, its quotes doubled.
QString LinhaCsvTitulos(const QStringList& campos);

// The search fields of the list, in order: the fragment of position n is "CRITERIO-nn".
const QStringList& CamposPesquisaTitulos();

extern TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo;

// Registers the list as the CT-e editor's receivables list.
void registraTitulosReceber();

} // namespace zorva
