/*
 * Lets the user choose a target path and a format, then writes either the report or its query to
 * that path. Whoever opens the dialog sets ppRelatorio and Q_Registro before saving; they are
 * plain pointers that the dialog does not delete. The constructor ends in FormCreate, which makes
 * the F_Print_Form5 whose routines write the files, and FormDestroy frees it, so an export has to
 * happen between the two.
 */
#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"

#include <QFileInfo>
#include <QGridLayout>

namespace zorva {

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

QString CaminhoPdf(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    const QString nome = arquivo.suffix().isEmpty() ? arquivo.fileName() : arquivo.completeBaseName();
    // The folder is cut from the text as typed, so relative parts and separators stay as they
    // were. Just the last extension goes: "saida/vendas.maio.xlsx" loses its 16-character file
    // name, leaving "saida/", and becomes "saida/vendas.maio.pdf".
    const QString pasta = caminho.left(caminho.size() - arquivo.fileName().size());
    return pasta + nome + QStringLiteral(".pdf");
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner, const QString& name) : TF_Consult_Form5(owner, name)
{
    setCaption(QStringLiteral("Exportar"));
    B_Localiza->setCaption(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    Label1 = new ui::TLabel(painel, QStringLiteral("Label1"), QStringLiteral("Caminho"));
    caminho = new ui::TEdit(painel, QStringLiteral("caminho"));
    b_arquivo = new ui::TButton(painel, QStringLiteral("b_arquivo"), QStringLiteral("..."));
    Label2 = new ui::TLabel(painel, QStringLiteral("Label2"), QStringLiteral("Formato"));
    cxComboFormaExportar = new ui::TComboBox(painel, QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(caminho, 1, 0);
    grade->addWidget(b_arquivo, 1, 1);
    grade->addWidget(Label2, 2, 0);
    grade->addWidget(cxComboFormaExportar, 3, 0);
    FormColumn(*this).addWidget(painel);
    SaveDialog1.defaultExt = QStringLiteral("xlsx");

    b_arquivo->OnClick = ui::handler(this, &TF_RelatorioExportar::b_arquivoClick);
    B_Localiza->OnClick = ui::handler(this, &TF_RelatorioExportar::B_LocalizaClick);
    OnShow = ui::handler(this, &TF_RelatorioExportar::FormShow);
    OnDestroy = ui::handler(this, &TF_RelatorioExportar::FormDestroy);
    // Called directly and last, when the widgets and handlers above already exist.
    FormCreate(this);
}

void TF_RelatorioExportar::FormCreate(QObject* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    // Its export routines do the work.
    F_Print_Form5 = new TF_Print_Form5(this);
}

void TF_RelatorioExportar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setText(QStringLiteral("Excel"));
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    if (F_Print_Form5) {
        F_Print_Form5->Free();
        // Clearing the pointer lets a second FormDestroy skip the Free.
        F_Print_Form5 = nullptr;
    }
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    const QString escolhido = ui::Interaction::instance().saveFile(SaveDialog1);
    // An empty answer keeps the path that is already in the edit.
    if (!escolhido.isEmpty())
        caminho->setText(escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                       ui::mtInformation, ui::mbOK);
        setActiveControl(caminho);
        return;
    }
    // Any text other than exactly "PDF" takes the Excel branch, which passes the path on
    // unchanged. If the source of the chosen format is null, no file is written.
    if (cxComboFormaExportar->Text() == QLatin1String("PDF")) {
        if (ppRelatorio)
            F_Print_Form5->exportar_pdf(*ppRelatorio, CaminhoPdf(caminho->text()));
    } else if (Q_Registro) {
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}

} // namespace zorva
