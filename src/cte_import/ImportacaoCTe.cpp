/*
 * Turns the texts of a parsed CT-e into typed values and rows in memory, without touching the
 * database. `Vincula` has to bind a document first, because the four readers start from
 * `infCte()`; each fills its own part of the import object, so their order among themselves is
 * free. Documents and cargo land in two memory tables that their readers empty first. The tax and
 * modal readers write plain members and leave them as they were when the file has nothing for
 * them, so `Reinicia` must run between two imports.
 */
#include "ImportacaoCTe.h"

#include "platform/db/Field.h"

#include <QRegularExpression>
#include <cmath>

namespace zorva::cte_import {

namespace {

// The names declared here are the ones `ImportaDocumentos` looks up as plain texts, so the
// compiler does not catch a mismatch: a column renamed here must be renamed in the reader too.
void declaraDocumentos(db::MemDataset& tabela)
{
    tabela.setObjectName(QStringLiteral("RxM_Documentos"));
    tabela.AddField(QStringLiteral("ID_TEMP_CTE_DOCUMENTO"), db::FieldType::Float);
    tabela.AddField(QStringLiteral("MODELO_DOCUMENTO"), db::FieldType::Float);
    tabela.AddField(QStringLiteral("NFE_CHAVE_ACESSO"), db::FieldType::String, 44);
    tabela.AddField(QStringLiteral("NFE_PIN"), db::FieldType::String, 9);
    tabela.AddField(QStringLiteral("SERIE"), db::FieldType::String, 20);
    tabela.AddField(QStringLiteral("NUMERO"), db::FieldType::Float);
    tabela.AddField(QStringLiteral("DATA_EMISSAO"), db::FieldType::DateTime);
    tabela.AddField(QStringLiteral("DATA_PREVISAO_ENTREGA"), db::FieldType::DateTime);
    for (const char* valor : {"BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",
                              "VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL"})
        tabela.AddField(QLatin1String(valor), db::FieldType::Float);
    tabela.AddField(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), db::FieldType::Float);
}

void declaraCarga(db::MemDataset& tabela)
{
    tabela.setObjectName(QStringLiteral("RxM_InfoCarga"));
    tabela.AddField(QStringLiteral("ID_ITEM"), db::FieldType::Integer);
    tabela.AddField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), db::FieldType::String, 2);
    tabela.AddField(QStringLiteral("QUANTIDADE"), db::FieldType::Float);
    tabela.AddField(QStringLiteral("TIPO_MEDIDA"), db::FieldType::String, 20);
}

// A number as the file writes it: digits with an optional point and decimals.
bool leNumero(const QString& texto, double& valor)
{
    // Accepts "12", "12.", ".5" and "-3.20"; refuses an empty text, "1,5", "1e3" and thousands
    // separators.
    static const QRegularExpression formato(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!formato.match(texto).hasMatch())
        return false;
    valor = texto.toDouble();
    // A run of digits too long for a double passes the pattern but converts to infinity, so it is
    // refused here. `valor` has been overwritten by then, so callers must use it only after a true
    // result.
    return std::isfinite(valor);
}

[[noreturn]] void valorInvalido(const QString& texto, const QString& elemento, const char* oQue)
{
    // The three texts go in by one `arg` call, so a "%2" inside the file's own text is not taken
    // for a placeholder. Sixty characters keep the message readable when the element holds
    // something long.
    throw ErroImportacaoCTe(QStringLiteral("O valor \"%1\" do elemento %2 não é %3.")
                                .arg(texto.left(60), elemento, QString::fromUtf8(oQue)));
}

// For optional dates: an empty element leaves the field of the new row unset, while a text that is
// not a date stops the import. The time is set to midnight.
void setaData(db::Field& campo, const NoCTe& no, const char* elemento)
{
    const QString texto = no.texto(elemento);
    if (!texto.isEmpty())
        campo.SetAsDateTime(QDateTime(Data(texto, no.caminhoDe(elemento)), QTime(0, 0)));
}

// For mandatory amounts: an absent or empty element is an error here, unlike with `NumeroPadrao`,
// because the empty text fails the number pattern.
void setaValor(db::Field& campo, const NoCTe& no, const char* elemento)
{
    campo.SetAsFloat(Decimal(no.texto(elemento), no.caminhoDe(elemento)));
}

db::Field& campo(const db::Dataset& tabela, const char* nome)
{
    return tabela.FieldByName(QLatin1String(nome));
}

} // namespace

// Both tables need their fields declared before `CreateDataSet` builds them.
ImportacaoCTe::ImportacaoCTe()
{
    declaraDocumentos(RxM_Documentos);
    declaraCarga(RxM_InfoCarga);
    RxM_Documentos.CreateDataSet();
    RxM_InfoCarga.CreateDataSet();
}

// `documento` must not be null. The nodes are only handles into the pugixml document, so it is
// kept in `documento_` for as long as they are used. Binding comes first because the move empties
// the parameter.
void ImportacaoCTe::Vincula(std::shared_ptr<pugi::xml_document> documento)
{
    vDocCTeProc = BindCteProcDocument(*documento);
    documento_ = std::move(documento);
}

// The bound document stays bound; this clears results only. Without it, a file with no ICMS group
// or no "rodo" would show the values of the previous one.
void ImportacaoCTe::Reinicia()
{
    vICMS_CST.clear();
    vICMS_Aliquota.clear();
    vICMS_BaseCalculo.clear();
    vICMS_Valor.clear();
    vModeloDocumento = 55;
    vInfCTeNorm = {};
    vIdTempCTe = 0;
    vIdTempCTeCarga = 0;
    RxM_Documentos.EmptyTable();
    RxM_InfoCarga.EmptyTable();
}

double NumeroPadrao(const QString& texto, double padrao)
{
    double valor = 0;
    return leNumero(texto, valor) ? valor : padrao;
}

double Decimal(const QString& texto, const QString& elemento)
{
    double valor = 0;
    if (!leNumero(texto, valor))
        valorInvalido(texto, elemento, "um número válido");
    return valor;
}

// Checks the first ten characters and ignores the rest: "2023-05-17T10:20:30-03:00" gives 17 May
// 2023. "2023-02-30" fits the pattern but fails as a calendar date, and raises the same error.
QDate Data(const QString& texto, const QString& elemento)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const auto achado = formato.match(texto);
    const QDate data = achado.hasMatch()
                           ? QDate(achado.captured(1).toInt(), achado.captured(2).toInt(), achado.captured(3).toInt())
                           : QDate();
    if (!data.isValid())
        valorInvalido(texto, elemento, "uma data válida");
    return data;
}

QDateTime DataHora(const QString& texto, const QString& elemento)
{
    const QDate data = Data(texto, elemento);
    // A bare date is accepted as midnight. From the eleventh character on a full "Thh:mm:ss" is
    // required, so "2023-05-17 10:20" is refused.
    if (texto.size() <= 10)
        return QDateTime(data, QTime(0, 0));
    static const QRegularExpression formato(QStringLiteral("^.{10}T(\\d{2}):(\\d{2}):(\\d{2})"));
    const auto achado = formato.match(texto);
    const QTime hora = achado.hasMatch()
                           ? QTime(achado.captured(1).toInt(), achado.captured(2).toInt(), achado.captured(3).toInt())
                           : QTime();
    if (!hora.isValid())
        valorInvalido(texto, elemento, "uma data e hora válidas");
    return QDateTime(data, hora);
}

// Takes the CEP without its hyphen. Characters after the eighth are dropped: "123456789" gives
// "12345-678".
QString FormataCep(const QString& cep)
{
    if (cep.size() <= 6)
        return cep;
    return cep.left(5) + u'-' + cep.mid(5, 3);
}

// "12.345.678/0001-95" gives "12345678000195"; a text without digits gives an empty one.
QString DigitosDocumento(const QString& documento)
{
    QString digitos;
    for (const QChar c : documento)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString TextoCaminho(const NoCTe& base, const QString& caminho)
{
    const QStringList partes = caminho.split(u'/');
    NoCTe no = base;
    // Descends through every part but the last: "ide/toma4/CNPJ" goes to "ide", then "toma4", and
    // leaves "CNPJ" to be read as a text. A last part starting with "@" is read as an attribute,
    // its name beginning after that sign.
    for (qsizetype i = 0; i + 1 < partes.size(); ++i)
        no = no.no(partes[i].toLatin1().constData());
    const QByteArray ultimo = partes.last().toLatin1();
    return ultimo.startsWith('@') ? no.atributo(ultimo.constData() + 1) : no.texto(ultimo.constData());
}

void ImportaModal(ImportacaoCTe& importacao)
{
    const NoCTe infCte = importacao.infCte();
    // Copies the child's text only when the group exists and the text is not empty; otherwise the
    // destination keeps what it had.
    auto porNome = [](const NoCTe& pai, const char* grupo, const char* filho, QString& destino) {
        const NoCTe achado = pai.porNome(grupo);
        if (!achado.existe())
            return;
        const QString texto = achado.texto(filho);
        if (!texto.isEmpty())
            destino = texto;
    };
    porNome(infCte.no("infCTeNorm").no("infModal"), "rodo", "RNTRC", importacao.vInfCTeNorm.RNTRC);
    porNome(infCte, "infCteComp", "chCTe", importacao.vInfCTeNorm.chCTe);
    porNome(infCte.no("ide"), "toma3", "toma", importacao.vInfCTeNorm.toma);
}

// Reads the NF-es, then the paper invoices, then the other documents, numbering them in one run:
// two "infNFe" and one "infNF" become 1, 2 and 3. `vModeloDocumento` ends as the model of the last
// row, or stays as it was when the file carries no documents.
void ImportaDocumentos(ImportacaoCTe& importacao)
{
    db::MemDataset& tabela = importacao.RxM_Documentos;
    tabela.EmptyTable();
    const NoCTe infDoc = importacao.infCte().no("infCTeNorm").no("infDoc");
    int numero = 0;
    // Opens a row and fills its number and model; the loop that calls it has to finish the row
    // with `Post`.
    auto novaLinha = [&](double modelo) {
        importacao.vModeloDocumento = modelo;
        tabela.Append();
        campo(tabela, "ID_TEMP_CTE_DOCUMENTO").SetAsFloat(++numero);
        campo(tabela, "MODELO_DOCUMENTO").SetAsFloat(modelo);
    };
    for (const NoCTe& nfe : infDoc.lista("infNFe")) {
        novaLinha(55);
        campo(tabela, "NFE_CHAVE_ACESSO").SetAsString(nfe.texto("chave"));
        campo(tabela, "NFE_PIN").SetAsString(nfe.texto("PIN"));
        setaData(campo(tabela, "DATA_PREVISAO_ENTREGA"), nfe, "dPrev");
        tabela.Post();
    }
    for (const NoCTe& nf : infDoc.lista("infNF")) {
        // A missing or unreadable model counts as 4, and number and operation code fall back to 0,
        // but the six amounts are mandatory and stop the import when absent.
        novaLinha(NumeroPadrao(nf.texto("mod"), 4));
        campo(tabela, "SERIE").SetAsString(nf.texto("serie"));
        campo(tabela, "NUMERO").SetAsFloat(NumeroPadrao(nf.texto("nDoc"), 0));
        setaData(campo(tabela, "DATA_EMISSAO"), nf, "dEmi");
        setaValor(campo(tabela, "BASE_CALCULO_ICMS"), nf, "vBC");
        setaValor(campo(tabela, "VALOR_ICMS"), nf, "vICMS");
        setaValor(campo(tabela, "BASE_CALCULO_ICMS_ST"), nf, "vBCST");
        setaValor(campo(tabela, "VALOR_ICMS_ST"), nf, "vST");
        campo(tabela, "NFE_PIN").SetAsString(nf.texto("PIN"));
        setaData(campo(tabela, "DATA_PREVISAO_ENTREGA"), nf, "dPrev");
        setaValor(campo(tabela, "VALOR_TOTAL_PRODUTOS"), nf, "vProd");
        setaValor(campo(tabela, "VALOR_TOTAL"), nf, "vNF");
        campo(tabela, "CODIGO_NATUREZA_OPERACAO").SetAsFloat(NumeroPadrao(nf.texto("nCFOP"), 0));
        tabela.Post();
    }
    for (const NoCTe& outro : infDoc.lista("infOutros")) {
        novaLinha(NumeroPadrao(outro.texto("tpDoc"), 99));
        campo(tabela, "NUMERO").SetAsFloat(NumeroPadrao(outro.texto("nDoc"), 0));
        setaData(campo(tabela, "DATA_EMISSAO"), outro, "dEmi");
        setaData(campo(tabela, "DATA_PREVISAO_ENTREGA"), outro, "dPrev");
        // The document's value is optional in the layout: without it the value stays unknown.
        if (!outro.texto("vDocFisc").isEmpty())
            setaValor(campo(tabela, "VALOR_TOTAL"), outro, "vDocFisc");
        tabela.Post();
    }
}

void ImportaCarga(ImportacaoCTe& importacao)
{
    db::MemDataset& tabela = importacao.RxM_InfoCarga;
    tabela.EmptyTable();
    int item = 0;
    for (const NoCTe& q : importacao.infCte().no("infCTeNorm").no("infCarga").lista("infQ")) {
        tabela.Append();
        // Items count from 0, while the documents count from 1. A quantity that cannot be read
        // becomes 0 and its row is kept.
        campo(tabela, "ID_ITEM").SetAsInteger(item++);
        campo(tabela, "CODIGO_UNIDADE_MEDIDA").SetAsString(q.texto("cUnid"));
        campo(tabela, "QUANTIDADE").SetAsFloat(NumeroPadrao(q.texto("qCarga"), 0));
        campo(tabela, "TIPO_MEDIDA").SetAsString(q.texto("tpMed"));
        tabela.Post();
    }
}

void ImportaImpostos(ImportacaoCTe& importacao)
{
    struct Variante {
        const char* grupo;
        const char* aliquota;
        const char* base;
        const char* valor;
        bool valoresZero;
    };
    // The first group whose CST is filled wins. "ICMS45" sets rate, base and value to "0";
    // "ICMS60" gives its CST alone and leaves the other three untouched; the rest name the
    // elements to read, which differ for "ICMSOutraUF". A group without a CST is passed over, even
    // if it holds amounts.
    static const Variante variantes[] = {
        {"ICMS00", "pICMS", "vBC", "vICMS", false},
        {"ICMS20", "pICMS", "vBC", "vICMS", false},
        {"ICMS45", nullptr, nullptr, nullptr, true},
        {"ICMS60", nullptr, nullptr, nullptr, false},
        {"ICMS90", "pICMS", "vBC", "vICMS", false},
        {"ICMSOutraUF", "pICMSOutraUF", "vBCOutraUF", "vICMSOutraUF", false},
    };
    const NoCTe icms = importacao.infCte().no("imp").no("ICMS");
    for (const Variante& v : variantes) {
        const NoCTe grupo = icms.no(v.grupo);
        const QString cst = grupo.texto("CST");
        if (cst.isEmpty())
            continue;
        importacao.vICMS_CST = cst;
        if (v.valoresZero) {
            importacao.vICMS_Aliquota = importacao.vICMS_BaseCalculo = importacao.vICMS_Valor = QStringLiteral("0");
        } else if (v.aliquota) {
            importacao.vICMS_Aliquota = grupo.texto(v.aliquota);
            importacao.vICMS_BaseCalculo = grupo.texto(v.base);
            importacao.vICMS_Valor = grupo.texto(v.valor);
        }
        return;
    }
}

} // namespace zorva::cte_import
