// ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE(id): what the database works out by itself whenever a CT-e or
// one of its service components is written. The editor saves and then reads these columns back.
//
// Kind: the row takes the kind (ESPECIE) of the number reservation it carries (same CT-e,
// issuer, series and number); the console's statements never write the kind.
//
// Access key, only while the CT-e is in typing: built from the CT-e's own fields (CHAVE_ACESSO and
// its check digit CHAVE_ACESSO_DV). The numeric code is a random number of eight digits, never
// the CT-e's number (one derived from the id would let anyone who knows the id guess the key),
// drawn once and kept in the key, so the key changes only when one of its fields does (a
// contingency mode changes the emission-mode digit); a number changed to the code's value draws
// a new one; a copy, whose key is cleared, draws its own. Once the CT-e leaves typing the key
// stays.
//
// Values, only while the CT-e is in typing (state "D" or empty): a document handed to the
// electronic-document manager keeps the values it was sent with. Money is rounded to cents as
// the database rounds (half away from zero).
// - Service total: the sum of the CT-e's service components. A complement CT-e (TIPO_CTE 1)
//   keeps the total typed in the editor.
// - Value to receive: follows the total while it is empty or equal to the previous total; a
//   value typed apart from the total is kept.
// - ICMS: for a taxed situation (taxation type 1 of ZORVA_FIS.SITUACAO_TRIBUTARIA) the base is
//   the total less the base reduction rate, or 0 when "base zero" is ticked; any other situation
//   has base 0. A complement CT-e keeps its typed base. Value = base x rate.
// - PIS/COFINS: both bases are the total for taxation types 1 to 3 of the PIS/COFINS situation,
//   0 otherwise; values = base x rate for type 1, 0 otherwise.
// - DIFAL, when the end state's rate is above 0 and the service starts and ends in different
//   states: interstate rate = the ICMS rate; destination share = PERC_ALIQUOTA_DESTINO of the
//   latest ZORVA_FIS.ICMS_TRANSITORIO year up to the current one (the stored share when there
//   is none). Base: "U" (single base) the total; "D" (double base) the total without the start
//   state's ICMS, grossed up by the end state's rate. The end state's reduction rate reduces it.
//   Difference = base x end rate - total x interstate rate; the end state gets its share, the
//   start state the rest; poverty fund = base x its percentage. Without DIFAL the base and the
//   values are 0; an end rate of 0 or less also zeroes the share, the poverty percentage and
//   the reduction rate.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/OracleFormat.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace zorva::dbside {

namespace {

using db::Query;

const QString kRunning = QStringLiteral("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE");

double cents(double value)
{
    return db::oracle::roundNumber(value, 2);
}

// The CT-e's inputs, by column name.
class Row {
public:
    Row(db::Connection& c, qint64 idCte)
    {
        Query q(c, QStringLiteral(
            "SELECT C.*, NVL(ST.CODIGO_TIPO_TRIBUTACAO, 0) TIPO_TRIBUTACAO_ICMS, "
            "       NVL(SP.CODIGO_TIPO_TRIBUTACAO, 0) TIPO_TRIBUTACAO_PIS_COFINS, "
            "       CI.UF UF_INICIO, CF.UF UF_FIM, "
            "       (SELECT NVL(SUM(S.VALOR), 0) FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE S "
            "         WHERE S.ID_CTE = C.ID_CTE) SOMA_COMPONENTES, "
            "       (SELECT T.PERC_ALIQUOTA_DESTINO FROM ZORVA_FIS.ICMS_TRANSITORIO T "
            "         WHERE T.ANO_BASE = (SELECT MAX(ANO_BASE) FROM ZORVA_FIS.ICMS_TRANSITORIO "
            "                              WHERE ANO_BASE <= TO_NUMBER(TO_CHAR(SYSDATE, 'YYYY')))) PARTILHA_ANO "
            "  FROM ZORVA_FIS.CTE C "
            "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = C.ICMS_CST "
            "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SP "
            "         ON SP.CODIGO_SITUACAO_PIS_COFINS = C.SITUACAO_TRIBUTARIA_PIS_COFINS "
            "  LEFT JOIN ZORVA_FIN.CIDADE CI ON CI.ID_CIDADE = C.ID_CIDADE_INICIO_PRESTACAO "
            "  LEFT JOIN ZORVA_FIN.CIDADE CF ON CF.ID_CIDADE = C.ID_CIDADE_FIM_PRESTACAO "
            " WHERE C.ID_CTE = :id"));
        q.bind(QStringLiteral("id"), idCte);
        q.exec();
        found_ = q.next();
        for (int i = 0; found_ && i < q.columnCount(); ++i)
            values_[q.columnName(i)] = q.value(i);
    }

    bool found() const { return found_; }
    QVariant value(const char* column) const
    {
        const auto it = values_.find(QLatin1String(column));
        return it == values_.end() ? QVariant() : it->second;
    }
    double number(const char* column) const { return value(column).toDouble(); }
    QString text(const char* column) const { return value(column).toString().trimmed(); }

private:
    bool found_ = false;
    std::map<QString, QVariant> values_;
};

using Values = std::vector<std::pair<QString, QVariant>>;

void computeTotals(const Row& r, Values& out, double& total)
{
    const bool complemento = r.number("TIPO_CTE") == 1;
    total = complemento ? cents(r.number("VALOR_PRESTACAO_SERVICO_TOTAL")) : cents(r.number("SOMA_COMPONENTES"));
    const QVariant receber = r.value("VALOR_PRESTACAO_SERV_RECEBER");
    const bool followsTotal = receber.isNull()
        || cents(receber.toDouble()) == cents(r.number("VALOR_PRESTACAO_SERVICO_TOTAL"));
    out.emplace_back(QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL"), total);
    out.emplace_back(QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER"), followsTotal ? total : cents(receber.toDouble()));
}

void computeIcms(const Row& r, double total, Values& out)
{
    const bool tributado = r.number("TIPO_TRIBUTACAO_ICMS") == 1;
    const bool baseZero = r.number("ICMS_BASE_ZERO") == 1;
    double base = 0;
    if (r.number("TIPO_CTE") == 1)
        base = cents(r.number("ICMS_BASE_CALCULO"));
    else if (tributado && !baseZero)
        base = total - cents(total * r.number("ICMS_ALIQUOTA_REDUCAO") / 100);
    out.emplace_back(QStringLiteral("ICMS_BASE_CALCULO"), base);
    out.emplace_back(QStringLiteral("ICMS_VALOR"), tributado ? cents(base * r.number("ICMS_ALIQUOTA") / 100) : 0.0);
    out.emplace_back(QStringLiteral("ICMS_BASE_ZERO"), baseZero ? 1 : 0);
}

void computePisCofins(const Row& r, double total, Values& out)
{
    const double tipo = r.number("TIPO_TRIBUTACAO_PIS_COFINS");
    const double base = tipo >= 1 && tipo <= 3 ? total : 0.0;
    const bool tributado = tipo == 1;
    out.emplace_back(QStringLiteral("BASE_CALCULO_PIS"), base);
    out.emplace_back(QStringLiteral("BASE_CALCULO_COFINS"), base);
    out.emplace_back(QStringLiteral("VALOR_PIS"), tributado ? cents(base * r.number("ALIQUOTA_PIS") / 100) : 0.0);
    out.emplace_back(QStringLiteral("VALOR_COFINS"), tributado ? cents(base * r.number("ALIQUOTA_COFINS") / 100) : 0.0);
}

void computeDifal(const Row& r, double total, Values& out)
{
    const double aliquotaDestino = r.number("DIFA_ALIQUOTA_UF_DESTINO");
    const double interestadual = r.number("ICMS_ALIQUOTA");
    const QString ufInicio = r.text("UF_INICIO");
    const QString ufFim = r.text("UF_FIM");
    const bool comDifal = aliquotaDestino > 0 && !ufInicio.isEmpty() && !ufFim.isEmpty() && ufInicio != ufFim;
    double partilha = r.value("PARTILHA_ANO").isNull() ? r.number("DIFA_PERCENTUAL_PARTILHA") : r.number("PARTILHA_ANO");
    double pobreza = r.number("DIFA_PERCENTUAL_COMBATE_POBRE");
    double reducao = r.number("DIFA_ALIQUOTA_REDUCAO_UF_DEST");
    if (aliquotaDestino <= 0)
        partilha = pobreza = reducao = 0;
    double base = 0, destino = 0, inicio = 0, valorPobreza = 0;
    if (comDifal) {
        const double icmsInicio = total * interestadual / 100;
        base = r.text("FORMA_CALCULO_DIFAL") == QLatin1String("D")
            ? (total - icmsInicio) / (1 - aliquotaDestino / 100)
            : total;
        base = cents(base * (1 - reducao / 100));
        const double diferenca = cents(base * aliquotaDestino / 100 - icmsInicio);
        destino = cents(diferenca * partilha / 100);
        inicio = cents(diferenca - destino);
        valorPobreza = cents(base * pobreza / 100);
    }
    out.emplace_back(QStringLiteral("DIFA_ALIQUOTA_INTERESTADUAL"), interestadual);
    out.emplace_back(QStringLiteral("DIFA_PERCENTUAL_PARTILHA"), partilha);
    out.emplace_back(QStringLiteral("DIFA_PERCENTUAL_COMBATE_POBRE"), pobreza);
    out.emplace_back(QStringLiteral("DIFA_ALIQUOTA_REDUCAO_UF_DEST"), reducao);
    out.emplace_back(QStringLiteral("DIFA_BASE_CALC_UF_DESTINO"), base);
    out.emplace_back(QStringLiteral("DIFA_VALOR_ICMS_UF_DESTINO"), destino);
    out.emplace_back(QStringLiteral("DIFA_VALOR_ICMS_UF_INICIO"), inicio);
    out.emplace_back(QStringLiteral("DIFA_VALOR_COMBATE_POBREZA"), valorPobreza);
}

void writeValues(db::Connection& c, qint64 idCte, const Values& values)
{
    QStringList assignments;
    Values params{{QStringLiteral("ID_CTE"), idCte}};
    for (const auto& [column, value] : values) {
        assignments << column + QStringLiteral(" = :") + column;
        params.emplace_back(column, value);
    }
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET %1 WHERE ID_CTE = :ID_CTE")
                      .arg(assignments.join(QLatin1String(", "))), params);
}

QString digitos(const QVariant& valor)
{
    QString d;
    for (const QChar ch : valor.toString())
        if (ch.isDigit())
            d += ch;
    return d;
}

// The numeric code of the stored key, when it is a key of 44 digits; 0 otherwise.
qint64 codigoDaChave(const QString& chave)
{
    if (chave.size() != 44 || digitos(chave) != chave)
        return 0;
    return chave.mid(35, 8).toLongLong();
}

void computeKey(const Row& r, Values& out)
{
    pkg_cte::CamposChave campos;
    campos.uf = r.value("EMITENTE_UF_CODIGO_IBGE");
    campos.emissao = r.value("DATA_EMISSAO");
    campos.cnpj = r.value("EMITENTE_CNPJ");
    campos.modelo = r.value("MODELO_DOCUMENTO_FISCAL");
    campos.serie = r.value("SERIE");
    campos.numero = r.value("NUMERO_DOCUMENTO");
    campos.formaEmissao = r.value("FORMA_EMISSAO");
    const QString atual = r.text("CHAVE_ACESSO");
    const qint64 numero = digitos(campos.numero).toLongLong();
    campos.codigoNumerico = codigoDaChave(atual);
    // A number changed to the code's value draws a new code; a key whose number stays is kept
    // whatever its code (a key once given, an imported CT-e's, does not change by itself).
    const bool numeroMudou = campos.codigoNumerico != 0 && atual.mid(25, 9).toLongLong() != numero;
    if (campos.codigoNumerico == 0 || (campos.codigoNumerico == numero && numeroMudou))
        campos.codigoNumerico = pkg_cte::sortearCodigoNumerico(r.value("ID_CTE").toLongLong(), numero);
    const QString chave = pkg_cte::chaveAcesso(campos);
    if (chave == atual)
        return;
    out.emplace_back(QStringLiteral("CHAVE_ACESSO"), chave.isEmpty() ? QVariant() : QVariant(chave));
    out.emplace_back(QStringLiteral("CHAVE_ACESSO_DV"), chave.isEmpty() ? QVariant() : QVariant(chave.right(1).toInt()));
}

void updateKind(db::Connection& c, qint64 idCte)
{
    const QVariant especie = Query::scalar(c, QStringLiteral(
        "SELECT MIN(R.ESPECIE) FROM ZORVA_FIS.CTE C JOIN ZORVA_FIS.CTE_NUMERO_RESERVADO R "
        "    ON R.ID_CTE = C.ID_CTE AND R.EMITENTE_ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE "
        "   AND R.SERIE = C.SERIE AND R.NUMERO_DOCUMENTO = C.NUMERO_DOCUMENTO "
        " WHERE C.ID_CTE = :id AND R.ESPECIE <> NVL(C.ESPECIE, ' ')"),
        {{QStringLiteral("id"), idCte}});
    if (!especie.isNull())
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE SET ESPECIE = :especie WHERE ID_CTE = :id"),
                   {{QStringLiteral("especie"), especie}, {QStringLiteral("id"), idCte}});
}

// The writes below fire the CT-e's own trigger again; that inner call has nothing to add.
class RunningGuard {
public:
    explicit RunningGuard(db::Connection& c) : c_(c), entered_(c.sessionValue(kRunning).isNull())
    {
        if (entered_)
            c_.setSessionValue(kRunning, 1);
    }
    ~RunningGuard()
    {
        if (entered_)
            c_.setSessionValue(kRunning, QVariant());
    }
    bool entered() const { return entered_; }

private:
    db::Connection& c_;
    bool entered_;
};

QVariant atualizarCteRoutine(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant id = db::argument(a, 0);
    if (!id.isNull())
        pkg_cte::atualizarCte(c, id.toLongLong());
    return {};
}

pkg_cte::SorteioCodigo& sorteio()
{
    static pkg_cte::SorteioCodigo atual;
    return atual;
}

} // namespace

void pkg_cte::setSorteioCodigo(SorteioCodigo novo)
{
    sorteio() = std::move(novo);
}

qint64 pkg_cte::sortearCodigoNumerico(qint64 idCte, qint64 numero)
{
    for (int tentativa = 0;; ++tentativa) {
        const qint64 codigo =
            sorteio() ? sorteio()(idCte, tentativa) : qint64(QRandomGenerator::system()->bounded(99999999)) + 1;
        if (codigo >= 1 && codigo <= 99999999 && codigo != numero)
            return codigo;
    }
}

void pkg_cte::atualizarCte(db::Connection& c, qint64 idCte)
{
    const RunningGuard guard(c);
    if (!guard.entered())
        return;
    updateKind(c, idCte);
    const Row row(c, idCte);
    if (!row.found() || (!row.text("SITUACAO").isEmpty() && row.text("SITUACAO") != QLatin1String("D")))
        return;
    Values values;
    double total = 0;
    computeTotals(row, values, total);
    computeIcms(row, total, values);
    computePisCofins(row, total, values);
    computeDifal(row, total, values);
    computeKey(row, values);
    writeValues(c, idCte, values);
}

int pkg_cte::digitoChaveAcesso(const QString& digitos43)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos43.size() - 1; i >= 0; --i) {
        soma += digitos43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

QString pkg_cte::chaveAcesso(const CamposChave& campos)
{
    const QString uf = digitos(campos.uf);
    const QDateTime emissao = campos.emissao.toDateTime();
    const QString cnpj = digitos(campos.cnpj);
    const QString numero = digitos(campos.numero);
    if (uf.size() != 2 || !emissao.isValid() || cnpj.isEmpty() || cnpj.size() > 14 || numero.isEmpty()
        || numero.toLongLong() <= 0 || numero.size() > 9 || campos.codigoNumerico <= 0 || campos.codigoNumerico > 99999999)
        return {};
    const QString modelo = campos.modelo.isNull() ? QStringLiteral("57") : digitos(campos.modelo);
    const QString serie = campos.serie.isNull() ? QStringLiteral("0") : digitos(campos.serie);
    const QString forma = campos.formaEmissao.isNull() ? QStringLiteral("1") : digitos(campos.formaEmissao);
    if (modelo.size() != 2 || serie.isEmpty() || serie.size() > 3 || forma.size() != 1)
        return {};
    const QString corpo = uf + emissao.toString(QStringLiteral("yyMM")) + cnpj.rightJustified(14, QLatin1Char('0')) + modelo
        + serie.rightJustified(3, QLatin1Char('0')) + numero.rightJustified(9, QLatin1Char('0')) + forma
        + QString::number(campos.codigoNumerico).rightJustified(8, QLatin1Char('0'));
    return corpo + QString::number(digitoChaveAcesso(corpo));
}

void pkg_cte::registerCalculation(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE", db::RoutineAccess::Writes, atualizarCteRoutine);
}

} // namespace zorva::dbside
