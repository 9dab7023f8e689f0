#include "edoc/printing/U_LayoutNotaFiscal.h"

#include "edoc/printing/U_LayoutNotaFiscalDetalhe.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QPageSize>
#include <QVBoxLayout>

namespace zorva {

TF_LayoutNotaFiscal* F_LayoutNotaFiscal = nullptr;
TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe = nullptr;

namespace {

// The forms defined by SetCustomForm, by name, for SetFormToPrinter.
std::vector<report::PaperForm>& formasDefinidas()
{
    static std::vector<report::PaperForm> formas;
    return formas;
}

[[noreturn]] void recusaForma(const QString& mensagem)
{
    ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

} // namespace

TF_LayoutNotaFiscal::TF_LayoutNotaFiscal(QWidget* owner) : TF_EntryGrid5(owner, QStringLiteral("F_LayoutNotaFiscal"))
{
    setCaption(QStringLiteral("Layout Nota Fiscal"));
    MainTable->SQL.SetLines({"SELECT * FROM ZORVA_FIS.LAYOUT_NOTA_FISCAL", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                             "ORDER BY ID_LAYOUT_NOTA_FISCAL"});
    UPD_MainTable->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIS.LAYOUT_NOTA_FISCAL SET DESCRICAO = :DESCRICAO WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL"));
    UPD_MainTable->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIS.LAYOUT_NOTA_FISCAL (ID_LAYOUT_NOTA_FISCAL, DESCRICAO) VALUES (:ID_LAYOUT_NOTA_FISCAL, :DESCRICAO)"));
    UPD_MainTable->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL"));
    MainTable->AfterInsert = [this](db::Dataset& ds) { MainTableAfterInsert(ds); };

    B_Localiza->hide();
    B_Print->hide();
    B_Novo->OnClick = ui::handler(this, &TF_LayoutNotaFiscal::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_LayoutNotaFiscal::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_LayoutNotaFiscal::B_ExcluiClick);
    OnShow = ui::handler(this, &TF_LayoutNotaFiscal::FormShow);
    OnDestroy = ui::handler(this, &TF_LayoutNotaFiscal::FormDestroy);

    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_MainTable);
    DBGrid1->setReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("ID_LAYOUT_NOTA_FISCAL"), QStringLiteral("Código"));
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    DBGrid1->OnDblClick = ui::handler(this, &TF_LayoutNotaFiscal::B_AlteraClick);
    FormColumn(*this).addWidget(DBGrid1, 1);
    Grid = DBGrid1;

    FormCreate(this);
    F_LayoutNotaFiscalDetalhe = new TF_LayoutNotaFiscalDetalhe(*this);
}

TF_LayoutNotaFiscal::~TF_LayoutNotaFiscal()
{
    if (F_LayoutNotaFiscal == this)
        F_LayoutNotaFiscal = nullptr;
}

void TF_LayoutNotaFiscal::FormShow(QObject* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    Reabre(*MainTable);
}

void TF_LayoutNotaFiscal::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_LayoutNotaFiscalDetalhe && F_LayoutNotaFiscalDetalhe->parent() == this) {
        F_LayoutNotaFiscalDetalhe->Free();
        F_LayoutNotaFiscalDetalhe = nullptr;
    }
}

void TF_LayoutNotaFiscal::MainTableAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_LAYOUT_NOTA_FISCAL")));
}

void TF_LayoutNotaFiscal::B_NovoClick(QObject*)
{
    F_LayoutNotaFiscalDetalhe->NovoRegistro(*MainTable);
}

void TF_LayoutNotaFiscal::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_LayoutNotaFiscalDetalhe->AlteraRegistro(*MainTable);
}

void TF_LayoutNotaFiscal::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_LayoutNotaFiscalDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_LayoutNotaFiscal::SetCustomForm(const QString& FormName, int ax, int ay)
{
    if (!report::Spooler::instance().hasPrinters())
        return;
    if (FormName.size() > report::kMaxFormNameLength)
        recusaForma(QStringLiteral("O nome do formulário \"%1\" passa de %2 caracteres!")
                        .arg(FormName)
                        .arg(report::kMaxFormNameLength));
    const report::PaperForm forma{FormName, ax * 10.0, ay * 10.0};
    // A form of the same name is replaced, not added again.
    auto& formas = formasDefinidas();
    std::erase_if(formas, [&](const report::PaperForm& f) { return f.name == FormName; });
    formas.push_back(forma);
    report::Printer().form = forma;
}

void TF_LayoutNotaFiscal::SetFormToPrinter(const QString& FormName)
{
    if (!report::Spooler::instance().hasPrinters())
        recusaForma(QStringLiteral("OpenPrinter() failed."));
    for (const report::PaperForm& f : formasDefinidas())
        if (f.name == FormName) {
            report::Printer().form = f;
            return;
        }
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const QPageSize padrao{QPageSize::PageSizeId(id)};
        if (padrao.name().compare(FormName, Qt::CaseInsensitive) == 0 || padrao.key() == FormName) {
            const QSizeF mm = padrao.size(QPageSize::Millimeter);
            report::Printer().form = report::PaperForm{FormName, mm.width(), mm.height()};
            return;
        }
    }
    recusaForma(QStringLiteral("Formulário \"%1\" não encontrado na impressora!").arg(FormName));
}

} // namespace zorva
