#include "Apoio.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/U_FuncoesBD.h"

#include <QRegularExpression>

namespace zorva::cce_item {

QString textoNumero(double valor)
{
    return text::FloatToStr(valor);
}

QString textoData(const QDateTime& data)
{
    return data.isValid() && data.date().isValid() ? data.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString placaLimpa(const QString& placa)
{
    QString p = placa.toUpper();
    p.remove(QLatin1Char('-'));
    p.remove(QLatin1Char(' '));
    return p;
}

bool placaValida(const QString& placa)
{
    static const QRegularExpression padrao(QStringLiteral("^[A-Z]{3}[0-9][A-Z0-9][0-9]{2}$"));
    return padrao.match(placa).hasMatch();
}

namespace {

bool soDigitos(const QString& texto, int tamanho)
{
    return texto.size() == tamanho && digitos(texto) == texto;
}

// Module 11 with weights 2..9 from the right (restarting after 9), result 0 for 0 or 1 remainders.
int digitoModulo11(const QString& numero, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        soma += numero[i].digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool renavamValido(const QString& renavam)
{
    if (!soDigitos(renavam, 9) && !soDigitos(renavam, 11))
        return false;
    const QString r = renavam.rightJustified(11, QLatin1Char('0'));
    int soma = 0;
    int peso = 2;
    for (int i = 9; i >= 0; --i) {
        soma += r[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int digito = (soma * 10) % 11;
    if (digito == 10)
        digito = 0;
    return digito == r[10].digitValue();
}

bool rntrcValido(const QString& rntrc)
{
    return soDigitos(rntrc, 8);
}

bool cpfValido(const QString& cpf)
{
    const QString d = digitos(cpf);
    if (d.size() != 11 || d == QString(11, d[0]))
        return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += d[i].digitValue() * (10 - i);
    const int d1 = soma % 11 < 2 ? 0 : 11 - soma % 11;
    soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += d[i].digitValue() * (11 - i);
    const int d2 = soma % 11 < 2 ? 0 : 11 - soma % 11;
    return d1 == d[9].digitValue() && d2 == d[10].digitValue();
}

bool cnpjValido(const QString& cnpj)
{
    const QString d = digitos(cnpj);
    if (d.size() != 14 || d == QString(14, d[0]))
        return false;
    return digitoModulo11(d.left(12), 9) == d[12].digitValue() && digitoModulo11(d.left(13), 9) == d[13].digitValue();
}

bool chaveAcessoValida(const QString& chave)
{
    return soDigitos(chave, 44) && digitoModulo11(chave.left(43), 9) == chave[43].digitValue();
}

Linha umaLinha(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    db::Query q(BaseDados(), sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    Linha linha;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            linha.insert(q.columnName(i).toUpper(), q.value(i));
    return linha;
}

QVariant valorCTe(const QString& coluna, double idCte)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,29}$"));
    if (!nome.match(coluna).hasMatch())
        return {};
    return BuscaValorCampo(QStringLiteral("ZORVA_FIS.V_CTE"), coluna, QStringLiteral("ID_CTE"), {}, qint64(idCte));
}

} // namespace zorva::cce_item
