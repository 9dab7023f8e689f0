#include "U_FuncoesTela.h"

#include "platform/db/Field.h"
#include "platform/office/PdfMerge.h"
#include "platform/office/Workbook.h"
#include "platform/text/ConvertError.h"
#include "platform/ui/Control.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

#include <stdexcept>

namespace zorva {

namespace {

// ---- kinds of control ----

// The kinds the routines tell apart, by class name. A class of a screen derived from one of
// them is of that kind; the kit's own derivations (TDBEdit from TMaskEdit, TcxDBMemo from
// TDBMemo) are kinds of their own.
const QSet<QString>& tiposConhecidos()
{
    static const QSet<QString> tipos = {
        "TEdit", "TMaskEdit", "TDBEdit", "TNumEdit", "TMemo", "TDBMemo", "TcxDBMemo", "TRichEdit",
        "TButton", "TSpeedButton", "TRadioGroup", "TcxRadioGroup", "TDBRadioGroup", "TcxDBRadioGroup",
        "TCheckBox", "TDBCheckBox", "TcxDateEdit", "TcxDBDateEdit", "TDBDateEdit", "TDBLookupComboBox",
        "TcxDBCalcEdit", "TDBComboBox", "TcxGrid",
    };
    return tipos;
}

QString tipoDoControle(const QWidget* controle)
{
    for (const QMetaObject* meta = controle->metaObject(); meta; meta = meta->superClass()) {
        QString nome = QString::fromLatin1(meta->className());
        nome = nome.mid(nome.lastIndexOf(u':') + 1);
        if (tiposConhecidos().contains(nome))
            return nome;
    }
    return {};
}

// The single- and multi-line edit boxes.
bool caixaDeEdicao(const QString& tipo)
{
    static const QSet<QString> caixas = {"TEdit", "TMaskEdit", "TDBEdit", "TNumEdit", "TMemo", "TDBMemo", "TRichEdit"};
    return caixas.contains(tipo);
}

ui::TControl& controleDe(QWidget* widget)
{
    return *dynamic_cast<ui::TControl*>(widget);
}

// ---- spreadsheet export ----

office::CellType tipoCelula(const db::Field* campo)
{
    switch (campo ? campo->DataType() : db::FieldType::String) {
    case db::FieldType::Integer:
    case db::FieldType::Float: return office::CellType::Number;
    case db::FieldType::DateTime: return office::CellType::Date;
    case db::FieldType::Boolean: return office::CellType::Boolean;
    default: return office::CellType::Text;
    }
}

office::Cell celula(const ui::GridRow& linha, const ui::TColumn& coluna)
{
    const QVariant valor = linha.Value(coluna.FieldName());
    if (valor.isNull())
        return office::Cell::empty();
    switch (tipoCelula(coluna.Field())) {
    case office::CellType::Number: return office::Cell::number(valor.toDouble());
    case office::CellType::Date: return office::Cell::date(valor.toDateTime());
    case office::CellType::Boolean: return office::Cell::boolean(valor.toBool());
    default:
        if (coluna.Field() && coluna.Field()->DataType() == db::FieldType::Blob)
            return office::Cell::text(linha.DisplayText(coluna.FieldName()));
        return office::Cell::text(valor.toString());
    }
}

// Excel measures a column in characters of its default font, about 7 pixels each plus 5 of
// padding.
double larguraEmCaracteres(int pixels)
{
    return pixels > 5 ? (pixels - 5) / 7.0 : 0;
}

office::Column colunaPlanilha(const ui::TCustomDBGrid& grade, const ui::TColumn& coluna)
{
    const db::Field* campo = coluna.Field();
    const office::CellType tipo = tipoCelula(campo);
    const QString mascara = campo ? campo->DisplayFormat() : QString();
    return {coluna.Title(), tipo, larguraEmCaracteres(grade.columnWidth(coluna.Index())),
            FormatoExcel(mascara, tipo == office::CellType::Date)};
}

office::Workbook planilhaDaGrade(const ui::TCustomDBGrid& grade)
{
    std::vector<const ui::TColumn*> colunas;
    for (int i = 0; i < grade.ColumnCount(); ++i)
        if (grade.Columns(i).Visible())
            colunas.push_back(&grade.Columns(i));
    office::Sheet folha;
    for (const ui::TColumn* coluna : colunas)
        folha.columns.push_back(colunaPlanilha(grade, *coluna));
    for (int r = 0; r < grade.RowCount(); ++r) {
        const ui::GridRow linha = grade.Row(r);
        std::vector<office::Cell> celulas;
        for (const ui::TColumn* coluna : colunas)
            celulas.push_back(celula(linha, *coluna));
        folha.rows.push_back(std::move(celulas));
    }
    office::Workbook planilha;
    planilha.sheets.push_back(std::move(folha));
    return planilha;
}

// ---- display formats ----

// Characters Excel shows as they are; any other one is escaped so that it cannot be taken for
// a code (a "%" would multiply by 100).
QString literalExcel(QChar c)
{
    static const QString livres = QStringLiteral(" $-+()/:");
    return livres.contains(c) ? QString(c) : QStringLiteral("\\") + c;
}

// Text between quotes (either kind in a display format) as Excel quotes it; `i` moves past the
// closing quote.
QString textoCitado(const QString& secao, qsizetype& i)
{
    const qsizetype fim = secao.indexOf(secao[i], i + 1);
    const qsizetype ate = fim < 0 ? secao.size() : fim;
    const QString texto = secao.mid(i + 1, ate - i - 1);
    i = ate;
    return u'"' + texto + u'"';
}

// The integer digits of a number with thousands separators: Excel groups when a comma stands
// between digit placeholders, so "0" becomes "#,##0" and "000" becomes "#,000".
QString agrupaMilhares(const QString& digitos)
{
    const qsizetype zeros = digitos.count(u'0');
    const qsizetype total = std::max<qsizetype>(4, digitos.size());
    QString agrupado = QString(total - zeros, u'#') + QString(zeros, u'0');
    agrupado.insert(total - 3, u',');
    return agrupado;
}

bool temMilhares(const QString& secao)
{
    bool citado = false;
    for (const QChar c : secao) {
        if (c == u'"' || c == u'\'')
            citado = !citado;
        else if (c == u',' && !citado)
            return true;
    }
    return false;
}

QString secaoNumerica(const QString& secao)
{
    const bool milhares = temMilhares(secao);
    QString saida;
    QString inteiro;
    bool inteiroLido = false;
    const auto fechaInteiro = [&] {
        if (!inteiro.isEmpty())
            saida += milhares ? agrupaMilhares(inteiro) : inteiro;
        inteiro.clear();
    };
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (c == u',')
            continue;
        if ((c == u'0' || c == u'#') && !inteiroLido) {
            inteiro += c;
            continue;
        }
        const bool expoente = (c == u'E' || c == u'e') && i + 1 < secao.size()
            && (secao[i + 1] == u'+' || secao[i + 1] == u'-');
        if (c == u'.' || expoente || !inteiro.isEmpty())
            inteiroLido = true;
        fechaInteiro();
        if (c == u'"' || c == u'\'')
            saida += textoCitado(secao, i);
        else if (c == u'0' || c == u'#' || c == u'.')
            saida += c;
        else if (expoente)
            saida += QStringLiteral("E") + secao[++i];
        else
            saida += literalExcel(c);
    }
    fechaInteiro();
    return saida;
}

// A run of one letter of a date format, e.g. "dd" from "dd/mm".
qsizetype tamanhoSequencia(const QString& secao, qsizetype i)
{
    qsizetype fim = i;
    while (fim < secao.size() && secao[fim].toLower() == secao[i].toLower())
        ++fim;
    return fim - i;
}

QString codigoData(QChar letra, qsizetype tamanho)
{
    switch (letra.toLower().unicode()) {
    case u'c': return QStringLiteral("dd/mm/yyyy hh:mm:ss");
    case u'd': return tamanho >= 5 ? QStringLiteral("dd/mm/yyyy") : QString(tamanho, u'd');
    case u'm': return QString(std::min<qsizetype>(tamanho, 4), u'm');
    case u'y': return tamanho <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'h': return QString(std::min<qsizetype>(tamanho, 2), u'h');
    case u'n': return QString(std::min<qsizetype>(tamanho, 2), u'm');
    case u's': return QString(std::min<qsizetype>(tamanho, 2), u's');
    case u'z': return QString(std::min<qsizetype>(tamanho, 3), u'0');
    case u't': return tamanho == 1 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss");
    default: return {};
    }
}

QString secaoData(const QString& secao)
{
    static const std::pair<QString, QString> periodos[] = {
        {QStringLiteral("am/pm"), QStringLiteral("AM/PM")},
        {QStringLiteral("ampm"), QStringLiteral("AM/PM")},
        {QStringLiteral("a/p"), QStringLiteral("A/P")},
    };
    QString saida;
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        const auto periodo = std::find_if(std::begin(periodos), std::end(periodos), [&](const auto& p) {
            return secao.mid(i, p.first.size()).compare(p.first, Qt::CaseInsensitive) == 0;
        });
        if (periodo != std::end(periodos)) {
            saida += periodo->second;
            i += periodo->first.size() - 1;
        } else if (c == u'"' || c == u'\'') {
            saida += textoCitado(secao, i);
        } else if (const QString codigo = codigoData(c, tamanhoSequencia(secao, i)); !codigo.isEmpty()) {
            i += tamanhoSequencia(secao, i) - 1;
            saida += codigo;
        } else {
            saida += c == u'.' || c == u',' ? QString(c) : literalExcel(c);
        }
    }
    return saida;
}

QStringList secoes(const QString& mascara)
{
    QStringList partes{QString()};
    bool citado = false;
    for (const QChar c : mascara) {
        if (c == u'"' || c == u'\'')
            citado = !citado;
        if (c == u';' && !citado)
            partes.append(QString());
        else
            partes.last() += c;
    }
    return partes;
}

// ---- scrambling ----

QString chaveCodificacao(const QString& prefixo)
{
    // The prefix only varies the installation's key: without the setting there is no secret
    // at all, whatever the prefix.
    const QString configurada = qEnvironmentVariable(kConfiguracaoChaveTexto);
    if (configurada.isEmpty())
        throw std::runtime_error(QStringLiteral("A chave de codificação não está configurada (%1).")
                                     .arg(QLatin1String(kConfiguracaoChaveTexto)).toStdString());
    return prefixo + configurada;
}

// Key characters in turn, from the first, starting again after the last.
class CicloChave {
public:
    explicit CicloChave(const QString& chave) : chave_(chave.toLatin1()) {}
    int proximo()
    {
        const int codigo = quint8(chave_[posicao_]);
        posicao_ = (posicao_ + 1) % chave_.size();
        return codigo;
    }

private:
    QByteArray chave_;
    qsizetype posicao_ = 0;
};

QString codifica(const QString& texto, CicloChave chave)
{
    int b = int(QRandomGenerator::global()->bounded(256));
    QString saida = QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
    for (const char c : texto.toLatin1()) {
        b = ((b + quint8(c)) % 255) ^ chave.proximo();
        saida += QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
    }
    return saida;
}

int valorHexa(const QString& texto, qsizetype posicao)
{
    bool ok = false;
    const int valor = texto.mid(posicao, 2).toInt(&ok, 16);
    if (!ok)
        throw text::ConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(texto.mid(posicao, 2)));
    return valor;
}

QString decodifica(const QString& texto, CicloChave chave)
{
    if (texto.size() < 2)
        return {};
    int b = valorHexa(texto, 0);
    QByteArray saida;
    for (qsizetype i = 2; i + 1 < texto.size(); i += 2) {
        const int v = valorHexa(texto, i);
        const int d = v ^ chave.proximo();
        saida += char(b < d ? d - b : d - b + 255);
        b = v;
    }
    return QString::fromLatin1(saida);
}

} // namespace

// ---- controls ----

void ControleEditavel(QWidget* controle, bool editavel)
{
    static const QSet<QString> classes = {
        "TEdit", "TDBEdit", "TMemo", "TDBMemo", "TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox",
        "TDBDateEdit", "TcxDBCalcEdit", "TDBComboBox", "TcxDBMemo",
    };
    const QString classe = ui::ClassName(controle);
    if (!classes.contains(classe))
        return;
    ui::TControl& c = controleDe(controle);
    const bool memoDoPacote = classe == QLatin1String("TcxDBMemo");
    const bool memo = memoDoPacote || classe == QLatin1String("TMemo") || classe == QLatin1String("TDBMemo");
    if (editavel) {
        if (!memoDoPacote) {
            controle->setEnabled(true);
            c.setTabStop(true);
        }
        c.setReadOnly(false);
        c.setColor(ui::clWhite);
    } else {
        c.setReadOnly(true);
        if (!memo)
            c.setTabStop(false);
        c.setColor(ui::clMenu);
    }
}

void DefineControleEditavel(QWidget* controle, bool editavel)
{
    ControleEditavel(controle, editavel);
}

void HabilitaEdicaoControles(QWidget* container, int habilita)
{
    static const QSet<QString> editores = {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit", "TDBComboBox"};
    static const QSet<QString> habilitaveis = {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox", "TcxRadioGroup"};
    for (QWidget* filho : ui::Controls(container)) {
        if (ui::Controls(filho).size() > 1) {
            HabilitaEdicaoControles(filho, habilita);
            continue;
        }
        const QString tipo = tipoDoControle(filho);
        if (caixaDeEdicao(tipo) || editores.contains(tipo))
            ControleEditavel(filho, habilita != 0);
        else if (habilitaveis.contains(tipo))
            filho->setEnabled(habilita == 1);
        else if (tipo == QLatin1String("TcxDBRadioGroup"))
            controleDe(filho).setReadOnly(habilita == 0);
    }
}

void HabilitaControles(QWidget* container, bool habilita)
{
    static const QSet<QString> habilitaveis = {
        "TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox", "TcxRadioGroup", "TcxDBRadioGroup",
        "TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxGrid",
    };
    for (QWidget* filho : ui::Controls(container)) {
        if (!ui::Controls(filho).isEmpty())
            HabilitaControles(filho, habilita);
        const QString tipo = tipoDoControle(filho);
        if (tipo == QLatin1String("TEdit") || tipo == QLatin1String("TDBEdit"))
            controleDe(filho).setReadOnly(!habilita);
        else if (caixaDeEdicao(tipo) || habilitaveis.contains(tipo))
            filho->setEnabled(habilita);
    }
}

// ---- files and the desktop ----

bool AbreArquivo(const QString& arquivo)
{
    return QFileInfo(arquivo).isFile() && ui::Interaction::instance().shellOpen(arquivo);
}

void AbreArquivoOuAvisa(const QString& arquivo)
{
    if (!AbreArquivo(arquivo))
        ui::MessageDlg(QStringLiteral("Não foi possível abrir o arquivo:\n") + QDir::toNativeSeparators(arquivo), ui::mtWarning,
                       ui::mbOK);
}

bool ImprimeArquivo(const QString& arquivo)
{
    return QFileInfo(arquivo).isFile() && ui::Interaction::instance().shellPrint(arquivo);
}

QString PerguntaArquivoExcel()
{
    ui::FileDialogRequest dialogo;
    dialogo.title = QStringLiteral("Exportar dados do grid");
    dialogo.filter = QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    // A name typed without extension takes the one of the filter shown first.
    dialogo.defaultExt = QStringLiteral("xlsx");
    const QString arquivo = ui::Interaction::instance().saveFile(dialogo);
    if (arquivo.isEmpty())
        return {};
    if (QFileInfo::exists(arquivo)
        && ui::MessageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), ui::mtConfirmation, ui::mbYesNo)
               != ui::mrYes)
        return {};
    return arquivo;
}

void ExportaGridExcel(ui::TCustomDBGrid* grid)
{
    const QString arquivo = PerguntaArquivoExcel();
    if (arquivo.isEmpty())
        return;
    const QString extensao = QFileInfo(arquivo).suffix().toUpper();
    if (extensao == QLatin1String("XLS"))
        office::writeXls(planilhaDaGrade(*grid), arquivo);
    else if (extensao == QLatin1String("XLSX"))
        office::writeXlsx(planilhaDaGrade(*grid), arquivo);
    else
        throw std::runtime_error(QStringLiteral("Extensão de arquivo não suportada!").toStdString());
    ui::MessageDlg(QStringLiteral("Exportação do grid concluída."), ui::mtInformation, ui::mbOK);
}

QString FormatoExcel(const QString& mascara, bool data)
{
    if (mascara.isEmpty())
        return {};
    if (data)
        return secaoData(mascara);
    QStringList partes = secoes(mascara);
    // An empty section shows the first one (negatives with a minus in front); in Excel an empty
    // section would show nothing.
    while (partes.size() > 1 && partes.last().isEmpty())
        partes.removeLast();
    if (partes.size() > 2 && partes[1].isEmpty())
        partes[1] = u'-' + partes[0];
    for (QString& parte : partes)
        parte = secaoNumerica(parte);
    return partes.join(u';');
}

QString NomeArquivoValido(const QString& texto)
{
    static const QString proibidos = QStringLiteral("\"*/:<>?\\|");
    QString nome = texto;
    for (QChar& c : nome)
        if (proibidos.contains(c))
            c = u'-';
    return nome;
}

QString NomeEstacao()
{
    QString nome = qEnvironmentVariable("ClientName");
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty() || limpo == QLatin1String("Console") || limpo == QLatin1String("MS Sans Serif")
        || limpo.size() < 4 || limpo.contains(u'?') || limpo.contains(QChar(0xFF)))
        nome = QSysInfo::machineHostName().section(u'.', 0, 0).left(15);
    return nome.toUpper();
}

// ---- PDF merge ----

QString MesclaPDFs(const QStringList& arquivos, const QString& arquivoSaida, const QString& pasta)
{
    const QString saida = QDir(pasta.isEmpty() ? QDir::tempPath() : pasta).filePath(arquivoSaida);
    office::mergePdfs(arquivos, saida);
    return saida;
}

bool DllDisponivel(const QString&)
{
    return office::pdfMergeAvailable();
}

void RegistraDllsPDF(bool) {}

void RegistraDll(const QString&, const QString&, bool, int) {}

// ---- scrambling ----

QString CodificaTextoChave(const QString& modo, const QString& texto, const QString& prefixoChave)
{
    if (modo == QLatin1String("E"))
        return codifica(texto, CicloChave(chaveCodificacao(prefixoChave)));
    if (modo == QLatin1String("D"))
        return decodifica(texto, CicloChave(chaveCodificacao(prefixoChave)));
    return {};
}

} // namespace zorva
