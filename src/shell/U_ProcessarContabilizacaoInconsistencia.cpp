/*
 * Lists the accounting inconsistencies held in ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO in a
 * read-only grid and prints them as a report. Grid and report share the dataset Q_Inconsistencia,
 * and both take their columns from kColunas, so a change there reaches screen and paper. The
 * constructor builds query, grid and report in that order, then calls FormCreate for the company
 * and period texts. Those texts wait in members until RelatorioBeforePrint copies them into the
 * page header.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_FuncoesBD.h"
#include "U_Relatorio_Default5.h"
#include "platform/report/DatasetSource.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace zorva {

namespace {

// Ties the report to its data: the name set in Relatorio.dataset must be the one given to
// bindDataset.
const QString kDadosRelatorio = QStringLiteral("Inconsistencia");

// One column of both lists. `campo` names the dataset field and, except for the description, the
// printed item too.
struct Coluna {
    QString titulo;
    QString campo;
    double largura; // millimetres on the printed list
};

// Left to right as shown. The widths add up to 190 mm, the right edge that the page header and
// footer items also reach, so widening one column means narrowing another.
const Coluna kColunas[] = {
    {QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 16},
    {QStringLiteral("Data"), QStringLiteral("DATA"), 20},
    {QStringLiteral("Chave"), QStringLiteral("CHAVE"), 34},
    {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 20},
    {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 25},
    {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 75},
};
// The query's shortened alias, and the full column that replaces it on paper. A 400-character
// error shows 250 characters in the grid and all 400 in print.
const QString kDescricao = QStringLiteral("DESCRICAO");
const QString kDescricaoCompleta = QStringLiteral("DESCRICAO_ERRO");

constexpr double kAlturaLinha = 5;

// Places a new item in the band at one line's height; a caller needing more changes it afterwards,
// as the report title does. Positions are in millimetres.
template <class T>
T& item(report::Band& banda, const QString& nome, double esquerda, double topo, double largura)
{
    T& novo = banda.add<T>(nome);
    novo.setGeometry(esquerda, topo, largura, kAlturaLinha);
    return novo;
}

// A fixed text, added without a name because nothing looks it up later.
report::LabelItem& rotulo(report::Band& banda, const QString& texto, double esquerda, double topo, double largura,
                          bool negrito = false)
{
    auto& novo = item<report::LabelItem>(banda, {}, esquerda, topo, largura);
    novo.text = texto;
    novo.font.bold = negrito;
    return novo;
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner,
                                                                                   const QString& name)
    : TF_Single_Form5(owner, name)
{
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    B_Imprime = AddToolButton(*ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));

    Q_Inconsistencia = new db::Dataset(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->SetDatabaseName(QStringLiteral("Data_Base"));
    // `i.*` brings the whole descricao_erro for the report beside the shortened `descricao` for
    // the grid.
    Q_Inconsistencia->SQL.SetLines({
        QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("from ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i"),
        QStringLiteral("order by i.data, i.especie"),
    });
    DS_Inconsistencia = new db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);
    criaGrade();
    criaRelatorio();

    B_Imprime->OnClick = ui::handler(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
    OnShow = ui::handler(this, &TF_ProcessarContabilizacaoInconsistencia::FormShow);
    // Called last, when the controls, query and report already exist.
    FormCreate(this);
}

void TF_ProcessarContabilizacaoInconsistencia::criaGrade()
{
    cxGrid1 = new ui::TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setDataSource(DS_Inconsistencia);
    for (const Coluna& coluna : kColunas)
        cxGrid1->AddColumn(coluna.campo, coluna.titulo);
    // The row count sits under the first column, whichever kColunas puts there.
    cxGrid1->Columns(0).setFooter(ui::fkCount, QStringLiteral("Total: ,0"));
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FormColumn(*this).addWidget(cxGrid1);
    resize(760, 420);
}

void TF_ProcessarContabilizacaoInconsistencia::criaRelatorio()
{
    Relatorio.name = QStringLiteral("Relatorio");
    Relatorio.title = QStringLiteral("Relação Inconsistências Contabilização");
    Relatorio.dataset = kDadosRelatorio;
    report::bindDataset(Relatorio, kDadosRelatorio, *Q_Inconsistencia);
    // Runs at print time, so it picks up the company and period texts as they stand then.
    Relatorio.beforePrint = [this](report::Report&) { RelatorioBeforePrint(); };

    report::Band& cabecalho = Relatorio.pageHeader();
    cabecalho.height = 24;
    auto& titulo = rotulo(cabecalho, Relatorio.title, 0, 0, Relatorio.bandWidth(), true);
    titulo.font.size = 14;
    titulo.height = 8;
    titulo.align = report::Align::Center;
    rotulo(cabecalho, QStringLiteral("Empresa:"), 0, 10, 20, true);
    // The address is kept because the text is filled in later; pplbPeriodo works the same way.
    pplbEmpresa = &item<report::LabelItem>(cabecalho, QStringLiteral("pplbEmpresa"), 20, 10, 170);
    rotulo(cabecalho, QStringLiteral("Período:"), 0, 16, 20, true);
    pplbPeriodo = &item<report::LabelItem>(cabecalho, QStringLiteral("pplbPeriodo"), 20, 16, 170);

    report::Band& titulos = Relatorio.columnHeader();
    report::Band& detalhe = Relatorio.detail();
    // One millimetre taller than a line, so the headings, placed 0.5 down, have equal space above
    // and below inside the frame.
    titulos.height = kAlturaLinha + 1;
    titulos.frame = true;
    detalhe.height = kAlturaLinha;
    // Left edge of the next column, the sum of the widths before it: 0, 16, 36, 70, 90 and 115.
    // Headings and data use the same value and so stay aligned.
    double esquerda = 0;
    for (const Coluna& coluna : kColunas) {
        rotulo(titulos, coluna.titulo, esquerda, 0.5, coluna.largura, true);
        if (coluna.campo == kDescricao) {
            // The whole description, growing downwards, in place of the grid's 250 characters.
            item<report::MemoItem>(detalhe, kDescricaoCompleta, esquerda, 0, coluna.largura).field = kDescricaoCompleta;
        } else {
            item<report::FieldItem>(detalhe, coluna.campo, esquerda, 0, coluna.largura).field = coluna.campo;
        }
        esquerda += coluna.largura;
    }

    report::Band& rodape = Relatorio.pageFooter();
    rodape.height = 8;
    rotulo(rodape, kRotuloProduto, 0, 2, 60);
    rotulo(rodape, QStringLiteral("Emissão:"), 100, 2, 18, true);
    auto& emissao = item<report::SystemItem>(rodape, QStringLiteral("ppSystemVariable1"), 118, 2, 30);
    emissao.value = report::SystemValue::Date;
    rotulo(rodape, QStringLiteral("Pag.:"), 160, 2, 12, true);
    auto& pagina = item<report::SystemItem>(rodape, QStringLiteral("ppSystemVariable2"), 172, 2, 18);
    pagina.value = report::SystemValue::PageNumber;
}

// Prepares the header texts from the current company and the server's date, not the workstation's
// clock.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual()).toUpper();
    const QString inicio = text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

// Cancelling the dialog prints nothing; otherwise the chosen printer and number of copies go to
// the report.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    ui::PrintSetup impressora;
    if (!ui::Interaction::instance().printDialog(impressora))
        return;
    report::PrinterOptions opcoes;
    opcoes.printerName = impressora.printer;
    opcoes.copies = impressora.copies;
    Relatorio.print(opcoes);
}

// Needs the two labels that criaRelatorio created.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}

} // namespace zorva
