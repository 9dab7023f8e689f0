#include "C_Print_Form5.h"

#include "U_Preview.h"
#include "U_RelatorioExportar.h"
#include "platform/db/Dataset.h"
#include "platform/office/Workbook.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"

#include <QFileInfo>
#include <algorithm>

namespace zorva {

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

const QString kSucesso = QStringLiteral("Relatório exportado com sucesso");
// Width of a spreadsheet column that nobody widened, in characters.
constexpr double kLarguraPadrao = 8.43;

// True when the file may be written: it does not exist yet, or the user lets it be replaced.
bool podeGravar(const QString& caminho)
{
    return !QFileInfo::exists(caminho)
        || ui::MessageDlg(QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                          ui::mtWarning, ui::mbYesNo) == ui::mrYes;
}

// Calls `linha` on every record from the first.
template <class F>
void percorre(db::Dataset& dados, F linha)
{
    for (dados.First(); !dados.Eof(); dados.Next())
        linha();
}

office::Column coluna(const QString& titulo, double largura = 0)
{
    office::Column resultado;
    resultado.title = titulo;
    resultado.width = largura;
    return resultado;
}

office::Cell celulaTipada(const db::Field& campo)
{
    if (campo.IsNull())
        return office::Cell::empty();
    switch (campo.DataType()) {
    case db::FieldType::Float: return office::Cell::number(campo.AsFloat());
    case db::FieldType::Integer: return office::Cell::number(double(campo.AsInteger()));
    case db::FieldType::DateTime: return office::Cell::date(campo.AsDateTime());
    default: return office::Cell::text(campo.DisplayText());
    }
}

// A cell for a text: a number when it reads as one, else a date when it reads as one.
office::Cell celulaDoTexto(const QString& texto)
{
    double numero = 0;
    QDateTime data;
    if (texto.isEmpty())
        return office::Cell::empty();
    if (text::TryStrToFloat(texto, numero))
        return office::Cell::number(numero);
    if (text::TryStrToDateTime(texto, data))
        return office::Cell::date(data);
    return office::Cell::text(texto);
}

office::Workbook planilhaTipada(db::Dataset& dados)
{
    office::Sheet folha;
    folha.name = QStringLiteral("Relatório");
    for (int c = 0; c < dados.FieldCount(); ++c)
        folha.columns.push_back(coluna(dados.Fields(c).DisplayLabel()));
    percorre(dados, [&] {
        std::vector<office::Cell> linha;
        for (int c = 0; c < dados.FieldCount(); ++c)
            linha.push_back(celulaTipada(dados.Fields(c)));
        folha.rows.push_back(std::move(linha));
    });
    office::Workbook planilha;
    planilha.sheets.push_back(std::move(folha));
    // The writer component always carried a second, empty sheet.
    planilha.sheets.emplace_back();
    return planilha;
}

office::Workbook planilhaDosTextos(db::Dataset& dados, int colunas)
{
    office::Sheet folha;
    percorre(dados, [&] {
        if (folha.columns.empty())
            for (int c = 0; c < colunas; ++c) {
                const QString nome = dados.Fields(c).DisplayLabel();
                folha.columns.push_back(coluna(nome, std::max(kLarguraPadrao, nome.size() + 3.0)));
            }
        std::vector<office::Cell> linha;
        for (int c = 0; c < colunas; ++c) {
            const db::Field& campo = dados.Fields(c);
            const QString texto = campo.AsString();
            if (!campo.IsNull())
                folha.columns[c].width = std::max(folha.columns[c].width, texto.size() + 10.0);
            linha.push_back(celulaDoTexto(texto));
        }
        folha.rows.push_back(std::move(linha));
    });
    office::Workbook planilha;
    planilha.sheets.push_back(std::move(folha));
    return planilha;
}

} // namespace

// ---- the guard of the view and print commands ----

struct TComandosRelatorio::Guarda {
    TComandosRelatorio* comandos;
    const ui::TNotifyEvent* filho;
    void operator()(QObject* sender) const { comandos->executa(*filho, sender); }
};

void TComandosRelatorio::ProtegeComandos(ui::TSpeedButton& visualiza, ui::TSpeedButton& imprime)
{
    protege(visualiza, EventoVisualizaFilho);
    protege(imprime, EventoImprimeFilho);
    BotaoClicado = false;
}

void TComandosRelatorio::protege(ui::TSpeedButton& botao, ui::TNotifyEvent& filho)
{
    if (botao.OnClick.target<Guarda>())
        return;
    filho = botao.OnClick;
    botao.OnClick = Guarda{this, &filho};
}

void TComandosRelatorio::executa(const ui::TNotifyEvent& filho, QObject* sender)
{
    form_.setActiveControl(nullptr);
    if (BotaoClicado)
        throw ui::Abort();
    BotaoClicado = true;
    struct Solta {
        bool& clicado;
        ~Solta() { clicado = false; }
    } solta{BotaoClicado};
    ui::notify(filho, sender);
}

// ---- TF_Print_Form5 ----

TF_Print_Form5::TF_Print_Form5(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("Relatorio"))),
      TComandosRelatorio(static_cast<ui::TForm&>(*this))
{
    KeyPreview = true;
    B_Visualiza = AddToolButton(*ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = AddToolButton(*ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    B_Exportar = AddToolButton(*ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                               QStringLiteral("Exportar"));
    B_Envia = AddToolButton(*ToolBar1, QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                            QStringLiteral("Enviar E-mail"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"));
    ToolButton6 = ToolBar1->addDivider(QStringLiteral("ToolButton6"));
    B_Exportar->hide();
    B_Envia->hide();
    siLang_F_Print_Form5 = new ui::LanguageTable(this, QStringLiteral("siLang_F_Print_Form5"));
    traduz();

    B_Visualiza->OnClick = ui::handler(this, &TF_Print_Form5::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_Print_Form5::B_ImprimeClick);
    B_Sair->OnClick = ui::handler(this, &TF_Print_Form5::B_SairClick);
    OnShow = ui::handler(this, &TF_Print_Form5::FormShow);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
    FormCreate(this);
}

void TF_Print_Form5::traduz()
{
    ui::LanguageTable& t = *siLang_F_Print_Form5;
    t.addCaption(objectName(), {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
    t.addCaption(QStringLiteral("B_Visualiza"), {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
    t.addHint(QStringLiteral("B_Visualiza"), {QStringLiteral("Exibir o relatório em vídeo"),
                                              QStringLiteral("Vea el informe en video"),
                                              QStringLiteral("View the report on video")});
    t.addCaption(QStringLiteral("B_Imprime"), {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    t.addHint(QStringLiteral("B_Imprime"), {QStringLiteral("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
                                            QStringLiteral("Print the report")});
    t.addCaption(QStringLiteral("B_Envia"), {QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")});
    t.addHint(QStringLiteral("B_Envia"), {QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"),
                                          QStringLiteral("Send E-mail")});
    t.addCaption(QStringLiteral("B_Sair"), {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    t.addHint(QStringLiteral("B_Sair"), {QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
                                         QStringLiteral("Close the window")});
    t.Translate();
}

void TF_Print_Form5::FormCreate(QObject*)
{
    // The screen repaints before a long creation of the descendant goes on.
    ui::ProcessMessages();
    ProtegeComandos(*B_Visualiza, *B_Imprime);
}

void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGridsAndMemos);
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    ui::Interaction::instance().printDialog(PrintDialog1);
}

void TF_Print_Form5::B_SairClick(QObject*)
{
    Close();
}

void TF_Print_Form5::ToolButton6Click(QObject*)
{
    Close();
}

void TF_Print_Form5::Preview(QObject*, report::Report& Report)
{
    MostraRelatorio(Report, this);
}

void TF_Print_Form5::exportar_relatorio(db::Dataset* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    TTemporario<TF_RelatorioExportar> dialogo(F_RelatorioExportar, new TF_RelatorioExportar(this));
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->ShowModal();
}

void TF_Print_Form5::exportar_excel2(db::Dataset& Q_Registro, const QString& caminho)
{
    try {
        office::writeXlsx(planilhaTipada(Q_Registro), caminho);
    } catch (const std::exception&) {
        ui::MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."),
                       ui::mtInformation, ui::mbOK);
        return;
    }
    if (ui::MessageBox(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                       QStringLiteral(".:: Processo Concluído ::."), ui::mbYesNo, ui::mtConfirmation)
        == ui::mrYes)
        VisualizaPlanilha(caminho);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (!podeGravar(caminho))
        return;
    ppRelatorio.exportPdf(caminho);
    ui::MessageDlg(kSucesso, ui::mtInformation, ui::mbOK);
}

void TF_Print_Form5::exportar_excel(db::Dataset& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!podeGravar(caminho))
        return;
    const int colunas = NumeroTotalColunas > 0 ? std::min(NumeroTotalColunas, Q_Registro.FieldCount())
                                               : Q_Registro.FieldCount();
    {
        ui::WaitCursor espera;
        office::writeXlsx(planilhaDosTextos(Q_Registro, colunas), caminho);
    }
    ui::MessageDlg(kSucesso, ui::mtInformation, ui::mbOK);
}

void VisualizaPlanilha(const QString& caminho)
{
    if (!ui::Interaction::instance().shellOpen(caminho))
        ui::MessageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares estão instalado!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
}

} // namespace zorva
