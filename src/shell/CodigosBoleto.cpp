#include "CodigosBoleto.h"

#include "U_Rotinas.h"

#include "platform/text/Decimal.h"

namespace zorva {

namespace {

constexpr int kCicloFator = 9000;
const QDate kRecomecoFator(2025, 2, 22);

// The digits of the text when it holds only digits, dots and blanks; throws otherwise or when
// their number is not the one expected.
QString digitosDoCodigo(const QString& texto, int quantidade, const QString& oQue)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
        else if (c != u'.' && c != u' ' && c != u'-')
            throw ErroCodigoBoleto(oQue + QStringLiteral(" contém caracteres inválidos."));
    }
    if (digitos.size() != quantidade)
        throw ErroCodigoBoleto(oQue + QStringLiteral(" deve ter %1 dígitos.").arg(quantidade));
    return digitos;
}

QString campoComDigito(const QString& campo)
{
    return campo + QString::number(DigitoModulo(campo, 10));
}

} // namespace

QDate BaseFatorVencimento()
{
    return {1997, 10, 7};
}

int FatorVencimento(const QDate& vencimento)
{
    const qint64 dias = BaseFatorVencimento().daysTo(vencimento);
    if (!vencimento.isValid() || dias < 1)
        throw ErroCodigoBoleto(QStringLiteral("Vencimento anterior à data base do fator de vencimento (07/10/1997)."));
    if (dias < 1000)
        return int(dias);
    return int((dias - 1000) % kCicloFator) + 1000;
}

QDate VencimentoDoFator(int fator, const QDate& referencia)
{
    if (fator <= 0 || fator > 9999)
        return {};
    if (fator < 1000)
        return BaseFatorVencimento().addDays(fator);
    // The same factor comes back every cycle: take the cycle that lands nearest the reference.
    QDate melhor;
    qint64 distancia = 0;
    for (QDate candidata = BaseFatorVencimento().addDays(fator); candidata.year() < 2200;
         candidata = candidata.addDays(kCicloFator)) {
        const qint64 d = qAbs(candidata.daysTo(referencia));
        if (!melhor.isValid() || d < distancia) {
            melhor = candidata;
            distancia = d;
        }
    }
    return melhor;
}

int DigitoGeralCodigoBarras(const QString& codigo44)
{
    const int digito = DigitoModulo(codigo44.left(4) + codigo44.mid(5), 11);
    return digito == 0 ? 1 : digito;
}

QString ValorCodigoBarras(double valor)
{
    text::Decimal decimal = text::Decimal::of(valor);
    decimal.roundToDecimals(2);
    if (decimal.negative && !decimal.isZero())
        throw ErroCodigoBoleto(QStringLiteral("O valor do boleto não pode ser negativo."));
    QString centavos = decimal.integerDigits() + decimal.fractionDigits().leftJustified(2, u'0');
    while (centavos.startsWith(u'0'))
        centavos.remove(0, 1);
    if (centavos.size() > 10)
        throw ErroCodigoBoleto(QStringLiteral("O valor do boleto excede o limite do código de barras (99.999.999,99)."));
    return centavos.rightJustified(10, u'0');
}

QString MontaCodigoBarrasBoleto(const QString& banco, const QString& moeda, int fator, double valor,
                                const QString& campoLivre)
{
    const QString bancoDigitos = digitosDoCodigo(banco, 3, QStringLiteral("O código do banco"));
    const QString moedaDigito = digitosDoCodigo(moeda, 1, QStringLiteral("O código da moeda"));
    if (fator < 0 || fator > 9999)
        throw ErroCodigoBoleto(QStringLiteral("Fator de vencimento inválido."));
    const QString livre = digitosDoCodigo(campoLivre, 25, QStringLiteral("O campo livre"));
    QString codigo = bancoDigitos + moedaDigito + u'0' + QString::number(fator).rightJustified(4, u'0')
                     + ValorCodigoBarras(valor) + livre;
    codigo[4] = QChar(u'0' + DigitoGeralCodigoBarras(codigo));
    return codigo;
}

QString LinhaDigitavelDoCodigoBarras(const QString& codigoBarras)
{
    const QString codigo = digitosDoCodigo(codigoBarras, 44, QStringLiteral("O código de barras"));
    if (codigo[4].digitValue() != DigitoGeralCodigoBarras(codigo))
        throw ErroCodigoBoleto(QStringLiteral("Dígito verificador do código de barras inválido."));
    const QString livre = codigo.mid(19);
    return campoComDigito(codigo.left(4) + livre.left(5)) + campoComDigito(livre.mid(5, 10))
           + campoComDigito(livre.mid(15, 10)) + codigo[4] + codigo.mid(5, 14);
}

QString CodigoBarrasDaLinhaDigitavel(const QString& linha)
{
    const QString digitos = digitosDoCodigo(linha, 47, QStringLiteral("A linha digitável"));
    struct Campo {
        int inicio, tamanho;
    };
    static constexpr Campo campos[] = {{0, 9}, {10, 10}, {21, 10}};
    for (int i = 0; i < 3; ++i) {
        const QString campo = digitos.mid(campos[i].inicio, campos[i].tamanho);
        if (DigitoModulo(campo, 10) != digitos[campos[i].inicio + campos[i].tamanho].digitValue())
            throw ErroCodigoBoleto(QStringLiteral("Dígito verificador do campo %1 da linha digitável inválido.").arg(i + 1));
    }
    const QString codigo = digitos.left(4) + digitos[32] + digitos.mid(33, 14) + digitos.mid(4, 5)
                           + digitos.mid(10, 10) + digitos.mid(21, 10);
    if (codigo[4].digitValue() != DigitoGeralCodigoBarras(codigo))
        throw ErroCodigoBoleto(QStringLiteral("Dígito verificador geral da linha digitável inválido."));
    return codigo;
}

QString FormataLinhaDigitavel(const QString& linha47)
{
    if (linha47.size() != 47)
        return linha47;
    return linha47.left(5) + u'.' + linha47.mid(5, 5) + u' ' + linha47.mid(10, 5) + u'.' + linha47.mid(15, 6) + u' '
           + linha47.mid(21, 5) + u'.' + linha47.mid(26, 6) + u' ' + linha47[32] + u' ' + linha47.mid(33);
}

DadosCodigoBarras LeCodigoBarrasBoleto(const QString& codigoBarras)
{
    const QString codigo = digitosDoCodigo(codigoBarras, 44, QStringLiteral("O código de barras"));
    if (codigo[4].digitValue() != DigitoGeralCodigoBarras(codigo))
        throw ErroCodigoBoleto(QStringLiteral("Dígito verificador do código de barras inválido."));
    DadosCodigoBarras dados;
    dados.banco = codigo.left(3);
    dados.moeda = codigo.mid(3, 1);
    dados.fator = codigo.mid(5, 4).toInt();
    dados.centavos = codigo.mid(9, 10).toLongLong();
    dados.campoLivre = codigo.mid(19);
    return dados;
}

} // namespace zorva
