/*
 * Prints promissory notes, one detail band per row of Q_Relatorio, each followed by a sub-detail
 * listing the titles behind that note. The constructor builds the whole layout once and binds the
 * two datasets to the report under the names the fields refer to. What changes from note to note
 * is done in band events: before a note prints, Q_Titulos is reopened for its key and the due date
 * and amount are written out into labels. The sub-detail's own events switch its caption on and
 * off, so they depend on the header printing before the rows.
 */
#include "U_RRelatorioNotaPromissoria.h"

#include "platform/db/Connection.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Style.h"
#include "platform/text/AmountInWords.h"

namespace zorva {

TF_RRelatorioNotaPromissoria* F_RRelatorioNotaPromissoria = nullptr;

namespace {

// The column aliases are the names the fields of the layout ask for, so renaming one means
// changing its campo() call too. The month name comes from DECODE and not from a date format,
// which keeps it in Portuguese whatever the language of the database session. The inner joins
// leave out a title whose client or company row does not exist.
const QString kSqlRelatorio = QStringLiteral(
    "SELECT t.sequencial_titulo_receber SEQUENCIAL_TITULO_RECEBER, TO_CHAR(t.data_vencimento, 'DD') DIA_VENCIMENTO,\n"
    "       DECODE(TO_CHAR(t.data_vencimento, 'MM'), '01', 'Janeiro', '02', 'Fevereiro', '03', 'Março', '04', 'Abril',\n"
    "              '05', 'Maio', '06', 'Junho', '07', 'Julho', '08', 'Agosto', '09', 'Setembro', '10', 'Outubro',\n"
    "              '11', 'Novembro', '12', 'Dezembro') MES_VENCIMENTO,\n"
    "       TO_CHAR(t.data_vencimento, 'YYYY') ANO_VENCIMENTO, t.numero_titulo NUMERO_TITULO, t.valor VALOR,\n"
    "       e.razao_social RAZAO_SOCIAL_EMPRESA, e.cgc CGC_EMPRESA, e.cidade || '/' || e.uf CIDADE_UF,\n"
    "       c.razao_social RAZAO_SOCIAL_CLIENTE, c.cgc CGC_CLIENTE, 'RG: ' || c.inscricao_estadual RG_CLIENTE,\n"
    "       c.endereco || ' ' || c.numero || ' - ' || c.bairro || ' - ' || c.cidade || '/' || c.uf ENDERECO_CLIENTE,\n"
    "       e.cidade || '/' || e.uf || ', ' || TO_CHAR(t.data_emissao, 'DD/MM/YYYY') DATA_EMISSAO\n"
    "  FROM zorva_fin.titulo_receber t\n"
    "  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente\n"
    "  JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa\n"
    " WHERE t.sequencial_titulo_receber IN (SELECT numero FROM zorva.clausula_in WHERE chave = 0)");

// Two different titles meet here: the parameter is the key of the note itself, matched on the link
// row, while t is the title each linked receipt settled. The path is note, link, receipt, settled
// title.
const QString kSqlTitulos = QStringLiteral(
    "SELECT t.numero_titulo NUMERO_TITULO, t.valor VALOR, r.valor_liquido VALOR_LIQUIDO\n"
    "  FROM zorva_fin.link_recebimento_nota l\n"
    "  JOIN zorva_fin.recebimento_titulo r ON r.sequencial_recebimento = l.id_recebimento_titulo\n"
    "  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
    " WHERE l.sequencial_titulo_receber = :sequencial_titulo_receber\n"
    " ORDER BY t.numero_titulo");

// Each name serves as object name, as binding name in bindDataset and as the dataset of the
// fields, and the three must stay equal.
const QString kRelatorio = QStringLiteral("Q_Relatorio");
const QString kTitulos = QStringLiteral("Q_Titulos");

// Page width less the side margins: 210.08 - 10 - 10 = 190.08. It has to follow any change to the
// page setup in the constructor.
const double kLargura = 190.08;

// Adds an item to the band and places it. The constructor keeps the address of some returned items
// to change them while printing, so the band must hold its items at a fixed address.
template <class T>
T& item(report::Band& banda, const QString& nome, double x, double y, double largura, double altura = 4.5)
{
    auto& i = banda.add<T>(nome);
    i.setGeometry(x, y, largura, altura);
    return i;
}

report::LabelItem& rotulo(report::Band& banda, const QString& nome, const QString& texto, double x, double y, double largura,
                          bool negrito = false)
{
    auto& r = item<report::LabelItem>(banda, nome, x, y, largura);
    r.text = texto;
    r.font.bold = negrito;
    return r;
}

// The item is named after its field, so NUMERO_TITULO and VALOR give the same item name in the
// note band and in the title rows; the dataset argument is what tells them apart.
report::FieldItem& campo(report::Band& banda, const QString& dataset, const QString& nome, double x, double y, double largura,
                         const QString& formato = {}, bool negrito = false)
{
    auto& f = item<report::FieldItem>(banda, QStringLiteral("QRDB") + nome, x, y, largura);
    f.dataset = dataset;
    f.field = nome;
    f.displayFormat = formato;
    f.font.bold = negrito;
    return f;
}

report::LineItem& linha(report::Band& banda, const QString& nome, double x, double y, double largura)
{
    return item<report::LineItem>(banda, nome, x, y, largura, 0.3);
}

// Each repetition is a space and an asterisk, so 300 of them add 600 characters and leave a
// possible line break before every asterisk.
QString asteriscos(int vezes)
{
    return QStringLiteral(" *").repeated(vezes);
}

} // namespace

// Returns exactly two lines whatever the length of the text, because the callers index 0 and 1
// directly.
QStringList LinhasPorExtenso(const QString& texto, const report::Font& fonte, double larguraMm)
{
    // The padding goes in before wrapping, so a short text fills its first line and runs on into a
    // second one made of asterisks alone.
    QStringList linhas = report::wrapText(texto + asteriscos(300), fonte, larguraMm);
    while (linhas.size() < 2)
        linhas << QString();
    // Wrapping breaks at a space and can leave a gap at the right edge, which the extra asterisks
    // fill. They also cover the wider second box: the amount wraps at 134, the width of its first
    // label, while the second label is 186 wide. Lines from the third on are dropped.
    return {linhas[0] + asteriscos(80), linhas[1] + asteriscos(80)};
}

TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria()
    : Q_Relatorio(std::make_unique<db::Dataset>()), Q_Titulos(std::make_unique<db::Dataset>())
{
    QuickRep.name = QStringLiteral("F_RRelatorioNotaPromissoria");
    // With margins of 10 the printable height is 117.58. The note (78), the title header (6) and
    // the footer (3) leave 30.58, room for six title rows of 5.
    QuickRep.page = report::PageSetup::custom(210.08, 137.58);
    QuickRep.page.margins = {10, 10, 10, 10};
    QuickRep.printIfEmpty = true;
    QRBand2.visible = false;
    QRBand4.visible = false;
    db::Connection* base = db::Connection::byName(QStringLiteral("Data_Base"));
    Q_Relatorio->setObjectName(kRelatorio);
    Q_Relatorio->SetConnection(base);
    Q_Relatorio->SQL.SetText(kSqlRelatorio);
    Q_Titulos->setObjectName(kTitulos);
    Q_Titulos->SetConnection(base);
    Q_Titulos->SQL.SetText(kSqlTitulos);
    QuickRep.dataset = kRelatorio;
    report::bindDataset(QuickRep, kRelatorio, *Q_Relatorio);
    report::bindDataset(QuickRep, kTitulos, *Q_Titulos);

    report::Band& nota = QuickRep.detail();
    nota.name = QStringLiteral("DetailBand1");
    nota.height = 78;
    nota.frame = true;
    rotulo(nota, QStringLiteral("QRLabel2"), QStringLiteral("Vencimento"), 2, 2, 22);
    campo(nota, kRelatorio, QStringLiteral("DIA_VENCIMENTO"), 24, 2, 7);
    rotulo(nota, QStringLiteral("QRLabel3"), QStringLiteral("de"), 31, 2, 5);
    campo(nota, kRelatorio, QStringLiteral("MES_VENCIMENTO"), 36, 2, 25);
    rotulo(nota, QStringLiteral("QRLabel7"), QStringLiteral("de"), 61, 2, 5);
    campo(nota, kRelatorio, QStringLiteral("ANO_VENCIMENTO"), 66, 2, 12);
    rotulo(nota, QStringLiteral("QRLabel8"), QStringLiteral("Nº"), 100, 2, 7, true);
    campo(nota, kRelatorio, QStringLiteral("NUMERO_TITULO"), 107, 2, 35, {}, true);
    campo(nota, kRelatorio, QStringLiteral("VALOR"), 145, 2, 43, QStringLiteral("R$,0.00"), true).align = report::Align::Right;
    rotulo(nota, QStringLiteral("QRLabel9"), QStringLiteral("Ao (s)"), 2, 9, 12);
    // Created without text: this label, QRLabelData2 and the two QRLabelValor labels are filled by
    // DetailBand1BeforePrint for every note.
    QRLabelData1 = &rotulo(nota, QStringLiteral("QRLabelData1"), {}, 14, 9, 174);
    linha(nota, QStringLiteral("QRShapeData1"), 14, 13.5, 174);
    QRLabelData2 = &rotulo(nota, QStringLiteral("QRLabelData2"), {}, 2, 15, 186);
    linha(nota, QStringLiteral("QRShapeData2"), 2, 19.5, 186);
    rotulo(nota, QStringLiteral("QRLabel10"), QStringLiteral("pagarei por esta única via de NOTA PROMISSÓRIA"), 2, 22, 186);
    rotulo(nota, QStringLiteral("QRLabel11"), QStringLiteral("ao"), 2, 28, 6);
    campo(nota, kRelatorio, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), 8, 28, 110);
    rotulo(nota, QStringLiteral("QRLabel12"), QStringLiteral("CPF/CNPJ"), 120, 28, 18);
    campo(nota, kRelatorio, QStringLiteral("CGC_EMPRESA"), 138, 28, 50);
    rotulo(nota, QStringLiteral("QRLabel13"), QStringLiteral("ou à sua ordem, a quantia de"), 2, 34, 52);
    QRLabelValor1 = &rotulo(nota, QStringLiteral("QRLabelValor1"), {}, 54, 34, 134);
    QRLabelValor1->background = QColor(0xE0, 0xE0, 0xE0);
    QRLabelValor2 = &rotulo(nota, QStringLiteral("QRLabelValor2"), {}, 2, 40, 186);
    QRLabelValor2->background = QColor(0xE0, 0xE0, 0xE0);
    rotulo(nota, QStringLiteral("QRLabel14"), QStringLiteral("em moeda corrente deste país, pagável em "), 2, 46, 72);
    campo(nota, kRelatorio, QStringLiteral("CIDADE_UF"), 74, 46, 114);
    campo(nota, kRelatorio, QStringLiteral("DATA_EMISSAO"), 100, 53, 88).align = report::Align::Center;
    linha(nota, QStringLiteral("QRShapeAssinatura"), 100, 63, 88);
    rotulo(nota, QStringLiteral("QRLabel15"), QStringLiteral("Emitente:"), 2, 58, 18);
    campo(nota, kRelatorio, QStringLiteral("RAZAO_SOCIAL_CLIENTE"), 20, 58, 78);
    rotulo(nota, QStringLiteral("QRLabel16"), QStringLiteral("CPF/CNPJ:"), 2, 64, 18);
    campo(nota, kRelatorio, QStringLiteral("CGC_CLIENTE"), 20, 64, 40);
    campo(nota, kRelatorio, QStringLiteral("RG_CLIENTE"), 62, 64, 36);
    rotulo(nota, QStringLiteral("QRLabel17"), QStringLiteral("Endereço:"), 2, 70, 18);
    campo(nota, kRelatorio, QStringLiteral("ENDERECO_CLIENTE"), 20, 70, 168);
    nota.beforePrint = [this](report::Band&) { DetailBand1BeforePrint(); };

    report::SubDetail& titulos = QuickRep.addSubDetail(QStringLiteral("QRSubDetail1"), kTitulos);
    // A note with no linked titles still gets this section, with its header and closing line.
    titulos.printIfEmpty = true;
    titulos.header.height = 6;
    rotulo(titulos.header, QStringLiteral("QRLabel18"), QStringLiteral("Número Título"), 80, 1, 35, true);
    rotulo(titulos.header, QStringLiteral("QRLabel19"), QStringLiteral("Valor Título"), 115, 1, 35, true).align = report::Align::Right;
    rotulo(titulos.header, QStringLiteral("QRLabel20"), QStringLiteral("Valor Liquidado"), 150, 1, 38, true).align = report::Align::Right;
    titulos.header.beforePrint = [this](report::Band&) { GroupHeaderBand1BeforePrint(); };
    titulos.detail.height = 5;
    // Sits in the repeating row but shows only beside the first title of a note: the header event
    // makes it visible and the event after each row hides it. With three titles, the caption
    // stands by the first and the other two rows start at the number.
    QRLabelReferente = &rotulo(titulos.detail, QStringLiteral("QRLabelReferente"),
                               QStringLiteral("Nota Promissória referente ao(s) Título(s) :"), 2, 0.5, 76);
    campo(titulos.detail, kTitulos, QStringLiteral("NUMERO_TITULO"), 80, 0.5, 35);
    campo(titulos.detail, kTitulos, QStringLiteral("VALOR"), 115, 0.5, 35, QStringLiteral(",0.00")).align = report::Align::Right;
    campo(titulos.detail, kTitulos, QStringLiteral("VALOR_LIQUIDO"), 150, 0.5, 38, QStringLiteral(",0.00")).align = report::Align::Right;
    titulos.detail.afterPrint = [this](report::Band&) { QRSubDetail1AfterPrint(); };
    titulos.footer.height = 3;
    linha(titulos.footer, QStringLiteral("QRShapeFim"), 0, 1, kLargura);
}

// The global is cleared only if it still points at this object, so destroying one report does not
// unregister another.
TF_RRelatorioNotaPromissoria::~TF_RRelatorioNotaPromissoria()
{
    if (F_RRelatorioNotaPromissoria == this)
        F_RRelatorioNotaPromissoria = nullptr;
}

// Runs once per note, while Q_Relatorio stands on its row. Q_Titulos must be reopened here because
// the sub-detail printed next reads it, and without this it would show the titles of the note
// before.
void TF_RRelatorioNotaPromissoria::DetailBand1BeforePrint()
{
    db::Dataset& nota = *Q_Relatorio;
    Q_Titulos->Close();
    Q_Titulos->ParamByName(QStringLiteral("sequencial_titulo_receber"))
        .SetValue(nota.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    Q_Titulos->Open();

    // Blank strings stand in for the currency words, so the routine that writes out amounts can
    // also write out the day and the year as bare numbers.
    const text::CurrencyWords numero{QStringLiteral("    "), QStringLiteral("    "), QStringLiteral("    "), QStringLiteral("    ")};
    // For a due date of 15/03/2024 the query gives '15', 'Março' and '2024': 15 and 2024 go
    // through amountInWords, the month is used as it is, and the pieces are joined by the fixed
    // phrases.
    const QString data = text::amountInWords(nota.FieldByName(QStringLiteral("DIA_VENCIMENTO")).AsInteger(), numero)
        + QStringLiteral(" dia(s) do mês de ") + nota.FieldByName(QStringLiteral("MES_VENCIMENTO")).AsString()
        + QStringLiteral(" do ano de ") + text::amountInWords(nota.FieldByName(QStringLiteral("ANO_VENCIMENTO")).AsInteger(), numero);
    const QStringList linhasData = LinhasPorExtenso(data, QRLabelData1->font, QRLabelData1->width);
    QRLabelData1->text = linhasData[0];
    QRLabelData2->text = linhasData[1];
    // No word set is passed here, so the amount is written with the routine's default currency
    // words.
    const QStringList linhasValor =
        LinhasPorExtenso(text::amountInWords(nota.FieldByName(QStringLiteral("VALOR")).AsFloat()), QRLabelValor1->font,
                         QRLabelValor1->width);
    QRLabelValor1->text = linhasValor[0];
    QRLabelValor2->text = linhasValor[1];
}

void TF_RRelatorioNotaPromissoria::GroupHeaderBand1BeforePrint()
{
    QRLabelReferente->visible = true;
}

void TF_RRelatorioNotaPromissoria::QRSubDetail1AfterPrint()
{
    QRLabelReferente->visible = false;
}

} // namespace zorva
