// The per-bank layouts of the boleto pack: how each bank builds its nosso número check digit
// and the 25-digit free field of the bar code, and how it prints the nosso número and the
// "agência / código do beneficiário" box.
#include "GBBoleto.h"

#include "shell/CodigosBoleto.h"
#include "shell/U_Rotinas.h"

#include "platform/text/Decimal.h"

#include <array>

namespace zorva::gb {

namespace {

// The digits of a value that must be numeric, padded with zeros to the width; throws when the
// value has more digits than the width or holds anything else.
QString numero(const QString& valor, int largura, const QString& campo)
{
    const QString texto = valor.trimmed();
    for (const QChar c : texto)
        if (!c.isDigit())
            throw ErroBoleto(QStringLiteral("%1 \"%2\" deve conter apenas números.").arg(campo, valor));
    QString digitos = texto;
    while (digitos.size() > largura && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    if (digitos.size() > largura)
        throw ErroBoleto(QStringLiteral("%1 \"%2\" excede %3 dígitos.").arg(campo, valor).arg(largura));
    return digitos.rightJustified(largura, u'0');
}

// Modulus 11 with weights 2..9 from the right; the remainder, for the banks' own rules.
int restoModulo11(const QString& digitos, int pesoMaximo = 9)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos[i].digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma % 11;
}

QString agencia(const TgbTitulo& t, int largura)
{
    return numero(t.Cedente.ContaBancaria.CodigoAgencia, largura, QStringLiteral("A agência"));
}

QString conta(const TgbTitulo& t, int largura)
{
    return numero(t.Cedente.ContaBancaria.NumeroConta, largura, QStringLiteral("A conta corrente"));
}

QString carteira(const TgbTitulo& t, int largura)
{
    return numero(t.Carteira, largura, QStringLiteral("A carteira"));
}

// The agreement the bank knows the beneficiary by: the agreement code when given, else the
// beneficiary code.
QString convenio(const TgbTitulo& t)
{
    const QString conv = SomenteNumeros(t.Cedente.CodigoConvenio);
    return conv.isEmpty() ? SomenteNumeros(t.Cedente.CodigoCedente) : conv;
}

// Banco do Brasil: agreements of 4, 6 and 7 digits. The bank publishes no boleto layout for an
// agreement of 8 digits.
QString bbConvenio(const TgbTitulo& t)
{
    QString conv = convenio(t);
    while (conv.startsWith(u'0'))
        conv.remove(0, 1);
    if (conv.size() <= 4)
        return conv.rightJustified(4, u'0');
    if (conv.size() <= 6)
        return conv.rightJustified(6, u'0');
    if (conv.size() != 7)
        throw ErroBoleto(QStringLiteral("O convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos."));
    return conv;
}

// An agreement of 6 digits numbers its boletos either with 5 digits of its own after the
// agreement (nosso número of 11 digits with a check digit) or, in the carteiras 16 and 18, with a
// free nosso número of 17 digits without check digit, marked by the service code "21" at the end
// of the free field. A nosso número written with more than 5 digits asks for the second.
bool bbServico21(const TgbTitulo& t)
{
    if (bbConvenio(t).size() != 6 || SomenteNumeros(t.NossoNumero).size() <= 5)
        return false;
    const QString cart = carteira(t, 2);
    if (cart != u"16" && cart != u"18")
        throw ErroBoleto(QStringLiteral("O nosso número livre de 17 dígitos do Banco do Brasil (serviço 21) só existe nas "
                                        "carteiras 16 e 18; a carteira %1 usa o nosso número de 5 dígitos após o convênio.")
                             .arg(t.Carteira.trimmed()));
    return true;
}

QString bbNossoNumero(const TgbTitulo& t)
{
    if (bbServico21(t))
        return numero(t.NossoNumero, 17, QStringLiteral("O nosso número"));
    const QString conv = bbConvenio(t);
    const int largura = conv.size() == 7 ? 10 : conv.size() == 6 ? 5 : 7;
    return conv + numero(t.NossoNumero, largura, QStringLiteral("O nosso número"));
}

QString bbCampoLivre(const TgbTitulo& t)
{
    const QString conv = bbConvenio(t);
    const QString nn = bbNossoNumero(t);
    if (bbServico21(t))
        return conv + nn + QStringLiteral("21");
    if (conv.size() == 7)
        return QStringLiteral("000000") + nn + carteira(t, 2);
    return nn + agencia(t, 4) + conta(t, 8) + carteira(t, 2);
}

// Modulus 11 with weights 2 to 9 from the right: 11 - remainder, 10 printed "X", 11 as 0.
QString bbDigito(const QString& nn)
{
    const int resto = restoModulo11(nn);
    const int dv = 11 - resto;
    return dv == 10 ? QStringLiteral("X") : dv == 11 ? QStringLiteral("0") : QString::number(dv);
}

// Santander: twelve digits and a modulus-11 digit (weights 2 to 9 from the right): remainder 0
// or 1 gives 0, remainder 10 gives 1, any other 11 - remainder.
QString santanderNossoNumero(const TgbTitulo& t)
{
    const QString nn = numero(t.NossoNumero, 12, QStringLiteral("O nosso número"));
    const int resto = restoModulo11(nn);
    const int dv = resto <= 1 ? 0 : resto == 10 ? 1 : 11 - resto;
    return nn + QString::number(dv);
}

QString santanderCampoLivre(const TgbTitulo& t)
{
    return QStringLiteral("9") + numero(t.Cedente.CodigoCedente, 7, QStringLiteral("O código do beneficiário"))
           + santanderNossoNumero(t) + QStringLiteral("0") + carteira(t, 3);
}

// Caixa (SIGCB): nosso número of 17 digits, the first two the modality ("14": registered,
// issued by the beneficiary; "24": not registered). The beneficiary code has 6 digits (followed by
// its check digit in the free field) or 7; the older layouts (SICOB, beneficiary code of 11
// digits; SINCO, nosso número of 18 digits) are no longer issued by the bank.
QString caixaNossoNumero(const TgbTitulo& t)
{
    QString nn = SomenteNumeros(t.NossoNumero);
    while (nn.startsWith(u'0') && nn.size() > 17)
        nn.remove(0, 1);
    if (nn.size() > 17)
        throw ErroBoleto(QStringLiteral("O nosso número de 18 dígitos da Caixa (leiaute SINCO) não é mais emitido pelo banco; "
                                        "a geração local usa o nosso número de 17 dígitos do leiaute SIGCB."));
    if (nn.size() > 15)
        return numero(nn, 17, QStringLiteral("O nosso número"));
    return (t.CobrancaRegistrada == 0 ? QStringLiteral("24") : QStringLiteral("14"))
           + numero(nn, 15, QStringLiteral("O nosso número"));
}

// Modulus 11 with weights 2 to 9 from the right: 11 - remainder, 10 and 11 as 0.
int caixaDigito(const QString& digitos)
{
    const int dv = 11 - restoModulo11(digitos);
    return dv > 9 ? 0 : dv;
}

QString caixaCodigoCedente(const TgbTitulo& t)
{
    QString codigo = SomenteNumeros(t.Cedente.CodigoCedente);
    while (codigo.startsWith(u'0'))
        codigo.remove(0, 1);
    if (codigo.size() > 7)
        throw ErroBoleto(QStringLiteral("O código do beneficiário da Caixa de %1 dígitos (leiaute SICOB) não é mais emitido "
                                        "pelo banco; a geração local usa o código SIGCB de 6 ou 7 dígitos.")
                             .arg(codigo.size()));
    if (t.Cedente.Cedente7posicoes)
        return numero(t.Cedente.CodigoCedente, 7, QStringLiteral("O código do beneficiário"));
    const QString seis = numero(t.Cedente.CodigoCedente, 6, QStringLiteral("O código do beneficiário"));
    return seis + QString::number(caixaDigito(seis));
}

// The code (6 digits and their check digit, or the 7 digits), then the nosso número interleaved:
// its digits 3 to 5, its first digit, digits 6 to 8, its second digit, digits 9 to 17; closed by
// the check digit of those 24.
QString caixaCampoLivre(const TgbTitulo& t)
{
    const QString nn = caixaNossoNumero(t);
    const QString campo = caixaCodigoCedente(t) + nn.mid(2, 3) + nn[0] + nn.mid(5, 3) + nn[1] + nn.mid(8, 9);
    return campo + QString::number(caixaDigito(campo));
}

// Bradesco: carteira and eleven digits, modulus 11 with weights 2 to 7 from the right:
// remainder 0 gives 0, remainder 1 gives "P", any other 11 - remainder.
QString bradescoNossoNumero(const TgbTitulo& t)
{
    return numero(t.NossoNumero, 11, QStringLiteral("O nosso número"));
}

QString bradescoDigito(const TgbTitulo& t)
{
    const int resto = restoModulo11(carteira(t, 2) + bradescoNossoNumero(t), 7);
    return resto == 0 ? QStringLiteral("0") : resto == 1 ? QStringLiteral("P") : QString::number(11 - resto);
}

QString bradescoCampoLivre(const TgbTitulo& t)
{
    return agencia(t, 4) + carteira(t, 2) + bradescoNossoNumero(t) + conta(t, 7) + QStringLiteral("0");
}

// Itaú: the nosso número's digit (modulus 10) covers agency, account, carteira and number, except
// for the carteiras 126, 131, 146, 150 and 168, where the bank's layout takes carteira and number
// alone.
QString itauNossoNumero(const TgbTitulo& t)
{
    return numero(t.NossoNumero, 8, QStringLiteral("O nosso número"));
}

int itauDigito(const TgbTitulo& t)
{
    static const QStringList carteirasSemConta{QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("146"),
                                               QStringLiteral("150"), QStringLiteral("168")};
    const QString cart = carteira(t, 3);
    const QString base = carteirasSemConta.contains(cart) ? cart + itauNossoNumero(t)
                                                          : agencia(t, 4) + conta(t, 5) + cart + itauNossoNumero(t);
    return DigitoModulo(base, 10);
}

// The special carteiras identify the title by 15 digits (the nosso número and the document
// number, "seu número") and the client code the bank gives the beneficiary, in place of agency
// and account.
bool itauCarteiraEspecial(const TgbTitulo& t)
{
    static const QStringList especiais{QStringLiteral("107"), QStringLiteral("122"), QStringLiteral("142"),
                                       QStringLiteral("143"), QStringLiteral("196"), QStringLiteral("198")};
    return especiais.contains(carteira(t, 3));
}

QString itauCampoLivreEspecial(const TgbTitulo& t)
{
    const QString cart = carteira(t, 3);
    if (t.NumeroDocumento.trimmed().isEmpty())
        throw ErroBoleto(QStringLiteral("A carteira %1 do Itaú exige o número do documento (seu número) do título.").arg(cart));
    if (SomenteNumeros(t.Cedente.CodigoCedente).remove(u'0').isEmpty())
        throw ErroBoleto(QStringLiteral("A carteira %1 do Itaú exige o código do cliente (código do beneficiário da conta).").arg(cart));
    const QString seuNumero = numero(t.NumeroDocumento, 7, QStringLiteral("O número do documento (seu número)"));
    const QString cliente = numero(t.Cedente.CodigoCedente, 5, QStringLiteral("O código do cliente"));
    const QString base = cart + itauNossoNumero(t) + seuNumero + cliente;
    return base + QString::number(DigitoModulo(base, 10)) + u'0';
}

QString itauCampoLivre(const TgbTitulo& t)
{
    if (itauCarteiraEspecial(t))
        return itauCampoLivreEspecial(t);
    return carteira(t, 3) + itauNossoNumero(t) + QString::number(itauDigito(t)) + agencia(t, 4) + conta(t, 5)
           + QString::number(DigitoModulo(agencia(t, 4) + conta(t, 5), 10)) + QStringLiteral("000");
}

// Sicoob: seven digits and a digit with the weights 3, 1, 9, 7 over agency, client code and
// number (remainder 0 or 1 gives 0, any other 11 - remainder).
QString sicoobNossoNumero(const TgbTitulo& t)
{
    return numero(t.NossoNumero, 7, QStringLiteral("O nosso número"));
}

int sicoobDigito(const TgbTitulo& t)
{
    static constexpr std::array<int, 4> pesos{3, 1, 9, 7};
    const QString base = agencia(t, 4) + numero(t.Cedente.CodigoCedente, 10, QStringLiteral("O código do beneficiário"))
                         + sicoobNossoNumero(t);
    int soma = 0;
    for (qsizetype i = 0; i < base.size(); ++i)
        soma += base[i].digitValue() * pesos[size_t(i % 4)];
    const int resto = soma % 11;
    return resto <= 1 ? 0 : 11 - resto;
}

// Carteira and modality as the account's carteira writes them: "1/01", "1-01" or "101"; a bare
// "1" or "01" (or none) is the simple carteira with its registered modality 01. Any other carteira must
// name its modality, and only the bank's modalities 01 (simple, registered), 02 (simple, not
// registered) and 03 (pledged) exist.
struct SicoobCarteira {
    QString carteira;
    QString modalidade;
};

SicoobCarteira sicoobCarteira(const TgbTitulo& t)
{
    QString texto = t.Carteira.trimmed();
    while (texto.size() > 1 && texto.size() < 3 && texto.startsWith(u'0'))
        texto.remove(0, 1);
    const QString digitos = SomenteNumeros(texto);
    SicoobCarteira c;
    if (texto.isEmpty() || texto == u"1") {
        c = {QStringLiteral("1"), QStringLiteral("01")};
    } else if (digitos.size() == 3 && (texto == digitos || texto == digitos.left(1) + u'/' + digitos.mid(1)
                                       || texto == digitos.left(1) + u'-' + digitos.mid(1))) {
        c = {digitos.left(1), digitos.mid(1)};
    } else if (texto.size() == 1 && digitos.size() == 1) {
        throw ErroBoleto(QStringLiteral("Informe a modalidade da carteira %1 do Sicoob (carteira/modalidade, como em %1/0%1).")
                             .arg(texto));
    } else {
        throw ErroBoleto(QStringLiteral("A carteira \"%1\" do Sicoob deve ser escrita carteira/modalidade, como em 1/01.").arg(texto));
    }
    if (c.modalidade != u"01" && c.modalidade != u"02" && c.modalidade != u"03")
        throw ErroBoleto(QStringLiteral("A modalidade %1 do Sicoob não existe no leiaute do banco (01, 02 ou 03).").arg(c.modalidade));
    return c;
}

QString sicoobCampoLivre(const TgbTitulo& t)
{
    const SicoobCarteira c = sicoobCarteira(t);
    const QString parcela = t.Parcela.trimmed().isEmpty() ? QStringLiteral("001")
                                                          : numero(t.Parcela, 3, QStringLiteral("A parcela"));
    return c.carteira + agencia(t, 4) + c.modalidade + numero(t.Cedente.CodigoCedente, 7, QStringLiteral("O código do beneficiário"))
           + sicoobNossoNumero(t) + QString::number(sicoobDigito(t)) + parcela;
}

QString exigeSuportado(const TgbTitulo& t)
{
    const QString banco = t.CodigoBanco();
    if (!BancoSuportado(banco))
        throw ErroBancoNaoSuportado(QStringLiteral("Banco %1 não suportado pela geração local de boletos.").arg(banco));
    return banco;
}

QString comAgencia(const TgbTitulo& t, const QString& codigo)
{
    const TgbContaBancaria& c = t.Cedente.ContaBancaria;
    QString ag = c.CodigoAgencia.trimmed();
    if (!c.DigitoAgencia.trimmed().isEmpty())
        ag += u'-' + c.DigitoAgencia.trimmed();
    return ag + QStringLiteral(" / ") + codigo;
}

} // namespace

TgbValor::TgbValor(double valor)
{
    text::Decimal d = text::Decimal::of(valor);
    d.roundToDecimals(2);
    const qint64 centavos = (d.integerDigits() + d.fractionDigits().leftJustified(2, u'0')).toLongLong();
    centavos_ = d.negative ? -centavos : centavos;
}

TgbValor TgbValor::deCentavos(qint64 centavos)
{
    TgbValor v;
    v.centavos_ = centavos;
    return v;
}

QStringList BancosSuportados()
{
    return {QStringLiteral("001"), QStringLiteral("033"), QStringLiteral("104"), QStringLiteral("237"),
            QStringLiteral("341"), QStringLiteral("756")};
}

bool BancoSuportado(const QString& codigo)
{
    return BancosSuportados().contains(SomenteNumeros(codigo).rightJustified(3, u'0').right(3));
}

QString TgbTitulo::CodigoBanco() const
{
    return SomenteNumeros(Cedente.ContaBancaria.Banco.Codigo).rightJustified(3, u'0');
}

QString TgbTitulo::CodigoBancoComDigito() const
{
    const QString banco = CodigoBanco();
    const int dv = 11 - restoModulo11(banco);
    return banco + u'-' + QString::number(dv > 9 ? 0 : dv);
}

QString TgbTitulo::CampoLivre() const
{
    const QString banco = exigeSuportado(*this);
    if (banco == u"001")
        return bbCampoLivre(*this);
    if (banco == u"033")
        return santanderCampoLivre(*this);
    if (banco == u"104")
        return caixaCampoLivre(*this);
    if (banco == u"237")
        return bradescoCampoLivre(*this);
    if (banco == u"341")
        return itauCampoLivre(*this);
    return sicoobCampoLivre(*this);
}

QString TgbTitulo::NossoNumeroComDigito() const
{
    const QString banco = exigeSuportado(*this);
    if (banco == u"001") {
        const QString nn = bbNossoNumero(*this);
        return bbConvenio(*this).size() == 7 || bbServico21(*this) ? nn : nn + u'-' + bbDigito(nn);
    }
    if (banco == u"033") {
        const QString nn = santanderNossoNumero(*this);
        return nn.left(12) + u'-' + nn.right(1);
    }
    if (banco == u"104") {
        const QString nn = caixaNossoNumero(*this);
        return nn + u'-' + QString::number(caixaDigito(nn));
    }
    if (banco == u"237")
        return carteira(*this, 2) + u'/' + bradescoNossoNumero(*this) + u'-' + bradescoDigito(*this);
    if (banco == u"341")
        return carteira(*this, 3) + u'/' + itauNossoNumero(*this) + u'-' + QString::number(itauDigito(*this));
    return sicoobNossoNumero(*this) + u'-' + QString::number(sicoobDigito(*this));
}

QString TgbTitulo::AgenciaCodigoCedente() const
{
    const QString banco = exigeSuportado(*this);
    const TgbContaBancaria& c = Cedente.ContaBancaria;
    QString contaDv = c.NumeroConta.trimmed();
    if (!c.DigitoConta.trimmed().isEmpty())
        contaDv += u'-' + c.DigitoConta.trimmed();
    if (banco == u"033" || banco == u"104" || banco == u"756") {
        QString codigo = Cedente.CodigoCedente.trimmed();
        if (!Cedente.DigitoCodigoCedente.trimmed().isEmpty())
            codigo += u'-' + Cedente.DigitoCodigoCedente.trimmed();
        return comAgencia(*this, codigo);
    }
    return comAgencia(*this, contaDv);
}

TgbCodigoBarra TgbTitulo::CodigoBarra() const
{
    const QString livre = CampoLivre();
    if (!DataVencimento.isValid())
        throw ErroBoleto(QStringLiteral("Título sem data de vencimento."));
    const QString codigo = MontaCodigoBarrasBoleto(CodigoBanco(), QStringLiteral("9"), FatorVencimento(DataVencimento),
                                                   ValorDocumento.toDouble(), livre);
    return {codigo, FormataLinhaDigitavel(LinhaDigitavelDoCodigoBarras(codigo))};
}

} // namespace zorva::gb
