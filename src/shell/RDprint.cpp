/*
 * Prints a form laid out on a grid of lines and columns, keeping two versions of the page side by
 * side. Each ImpF call writes its text into linhas_, the plain text for the printer, and adds a
 * label to relatorio_, the drawn page for preview and PDF. Abrir must come first, since it sizes
 * and empties both, and Fechar then shows the drawn page or sends the plain text.
 */
#include "RDprint.h"

#include "U_Preview.h"

#include "platform/report/Spooler.h"

namespace zorva {

namespace {

// The monospaced face's advance is 0.6 of its size: the size whose characters are 1/cpi inch
// wide.
constexpr double kAvanco = 0.6;

double pontosPorCpi(int cpi)
{
    // At 10 characters per inch this gives 72 / (10 * 0.6) = 12 points.
    return 72.0 / (cpi * kAvanco);
}

QString semAcentos(const QString& texto)
{
    // Decomposition splits an accented letter into the letter and its mark, and the marks are then
    // removed: "ação" becomes "acao".
    QString r = texto.normalized(QString::NormalizationForm_D);
    r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return r;
}

} // namespace

TRDprint::TRDprint(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

TRDprint::~TRDprint() = default;

void TRDprint::Abrir()
{
    // Each line is filled with spaces to its full width, so ImpF can replace text at any column
    // without extending the line first.
    linhas_ = QStringList(TamanhoQteLinhas, QString(TamanhoQteColunas, QLatin1Char(' ')));
    relatorio_.loadTemplate(report::Report().saveTemplate());
    relatorio_.name = Titulo;
    relatorio_.title = Titulo;
    const double polegada = report::kMmPerInch;
    relatorio_.page = report::PageSetup::custom(TamanhoQteColunas * polegada / FonteTamanhoPadrao,
                                                TamanhoQteLinhas * polegada / TamanhoQteLPP);
    relatorio_.page.margins = {0, 0, 0, 0};
    relatorio_.detail().height = relatorio_.page.paperHeight;
    aberto_ = true;
}

void TRDprint::ImpF(int linha, int coluna, const QString& texto, TFonteRDprint fonte)
{
    if (!aberto_ || linha < 1 || linha > TamanhoQteLinhas || coluna < 1 || coluna > TamanhoQteColunas)
        return;
    // A line break, form feed or escape code in a field would move the paper or switch the
    // printer's mode under the pre-printed form: the control characters go.
    QString imprimivel;
    imprimivel.reserve(texto.size());
    for (const QChar c : texto)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            imprimivel += c;
    const QString limpo = RemoveAcentos ? semAcentos(imprimivel) : imprimivel;
    // Text past the last column is cut: on 80 columns, a field at column 78 keeps 3 characters.
    const QString visivel = limpo.left(TamanhoQteColunas - coluna + 1);
    // As many characters are replaced as are written, so the line keeps its width. Overlapping
    // fields overwrite each other here, while the drawn page keeps both labels.
    linhas_[linha - 1].replace(coluna - 1, visivel.size(), visivel);
    item(linha, coluna, visivel, fonte);
}

void TRDprint::item(int linha, int coluna, const QString& texto, TFonteRDprint fonte)
{
    const double polegada = report::kMmPerInch;
    auto& rotulo = relatorio_.detail().add<report::LabelItem>();
    rotulo.text = texto;
    rotulo.font.family = QStringLiteral("DejaVu Sans Mono");
    rotulo.font.size = pontosPorCpi(fonte == normal ? 10 : FonteTamanhoPadrao);
    const double caractere = polegada / (fonte == normal ? 10 : FonteTamanhoPadrao);
    // The position follows the default pitch even when the field's own characters are 10 to the
    // inch, so fields in the same column start at the same place.
    rotulo.setGeometry((coluna - 1) * polegada / FonteTamanhoPadrao, (linha - 1) * polegada / TamanhoQteLPP,
                       texto.size() * caractere + caractere, polegada / TamanhoQteLPP);
}

QByteArray TRDprint::bytes() const
{
    QByteArray saida;
    for (const QString& linha : linhas_) {
        QString l = linha;
        // Trailing blanks are not sent, but an empty line still sends its CR LF, so the lines
        // below keep their place on the paper.
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        saida += l.toLatin1() + "\r\n";
    }
    return saida + '\f';
}

void TRDprint::Fechar()
{
    if (!aberto_)
        return;
    // Cleared before the output, so a second Fechar prints nothing and a late ImpF is ignored.
    aberto_ = false;
    if (Preview) {
        MostraRelatorio(relatorio_);
        return;
    }
    report::PrintJob trabalho{Impressora, std::nullopt, Copias, Titulo};
    report::Spooler::instance().printRaw(bytes(), trabalho);
}

void TRDprint::GravaPdf(const QString& arquivo)
{
    // Works after Fechar too, because the drawn page stays until the next Abrir.
    relatorio_.exportPdf(arquivo);
}

} // namespace zorva
