#include "TextoCCe.h"

#include "edoc/manager/DocumentoTX2.h"

#include <QRegularExpression>

namespace zorva {

namespace {

const QString kSinaisMantidos = QStringLiteral("@`<>!#$%¨&*()_-+={}[]?;:,.|/\"~^´");

} // namespace

QString removeCaracteresEnter(const QString& texto)
{
    QString t = texto;
    qsizetype i = t.indexOf(QStringLiteral("ç"));
    if (i >= 0)
        t[i] = QLatin1Char('c');
    i = t.indexOf(QStringLiteral("Ç"));
    if (i >= 0)
        t[i] = QLatin1Char('C');
    QString saida;
    saida.reserve(t.size());
    for (const QChar c : t) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || kSinaisMantidos.contains(c))
            saida += c;
        else if (c == QLatin1Char('\r'))
            saida += QStringLiteral("  ");
    }
    return saida;
}

QString limparValorCCe(const QString& texto)
{
    static const QRegularExpression quebras(QStringLiteral("[\\r\\n\\t\\f\\v\\x{2028}\\x{2029}]+"));
    QString t = texto;
    t.replace(quebras, QStringLiteral(" "));
    return removeCaracteresEnter(t).trimmed();
}

QString dataHoraEvento(const QDateTime& momento)
{
    const int segundos = momento.offsetFromUtc();
    const int minutos = qAbs(segundos) / 60;
    return momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

bool ultimoItemEnviadoEhObservacao(const QList<ItemEventoCCe>& itens)
{
    for (auto it = itens.crbegin(); it != itens.crend(); ++it)
        if (it->enviaSefaz)
            return it->campoSefaz == QLatin1String("xObs");
    return false;
}

QString valorForaDoEsquemaCCe(const QList<ItemEventoCCe>& itens)
{
    constexpr qsizetype kMaximo = 500;
    for (const ItemEventoCCe& i : itens) {
        if (!i.enviaSefaz)
            continue;
        const QString valor = limparValorCCe(i.valorAlterado);
        const qsizetype tamanho = valor.size();
        if (tamanho < 1 || tamanho > kMaximo)
            return QStringLiteral("O valor alterado do campo %1 tem %2 caracteres; o evento aceita de 1 a %3.")
                .arg(i.campoSefaz)
                .arg(tamanho)
                .arg(kMaximo);
        QString fora;
        for (const QChar c : valor)
            if (c.unicode() > 0xFF && !fora.contains(c))
                fora += c;
        if (!fora.isEmpty())
            return QStringLiteral("O valor alterado do campo %1 tem caracteres que o evento não aceita: %2").arg(i.campoSefaz, fora);
    }
    return {};
}

QStringList montarEventoCCe(const EventoCCe& e)
{
    QStringList l{QStringLiteral("formato=tx2"), QStringLiteral("documento=CCE"), QStringLiteral("INCLUIR"),
                  QStringLiteral("chavenota=") + e.chave, QStringLiteral("DHEVENTO=") + e.dhEvento,
                  QStringLiteral("SEQEVENTO=") + QString::number(e.sequencia),
                  QStringLiteral("descEvento_1=Carta de Correcao"), QStringLiteral("xCondUso_2=") + e.condicaoUso};
    const auto grupo = [&l](const QString& g, const QString& campo, const QString& valor, qint64 item) {
        l << QStringLiteral("INCLUIRINFCORRECAO") << QStringLiteral("grupoAlterado_3=") + g
          << QStringLiteral("campoAlterado_4=") + campo << QStringLiteral("valorAlterado_5=") + valor
          << QStringLiteral("nroItemAlterado_6=") + QString::number(item) << QStringLiteral("SALVARINFCORRECAO");
    };
    for (const ItemEventoCCe& i : e.itens)
        if (i.enviaSefaz)
            grupo(i.grupoSefaz, i.campoSefaz, limparValorCCe(i.valorAlterado), i.numeroItemAlterado);
    if (ultimoItemEnviadoEhObservacao(e.itens)) {
        qint64 indice = 0;
        for (const ObsContCCe& o : e.observacoes) {
            ++indice;
            grupo(QStringLiteral("ObsCont"), QStringLiteral("xCampo"), o.xCampo, indice);
            grupo(QStringLiteral("ObsCont"), QStringLiteral("xTexto"), o.xTexto, indice);
        }
    }
    l << QStringLiteral("SALVAR");
    return l;
}

QString campoRetornoCCe(const QString& retorno, const QString& delimitador, int n)
{
    if (delimitador.isEmpty() || n < 1)
        return {};
    qsizetype inicio = 0;
    for (int i = 1;; ++i) {
        const qsizetype fim = retorno.indexOf(delimitador, inicio);
        if (fim < 0)
            return {};
        if (i == n)
            return retorno.mid(inicio, fim - inicio);
        inicio = fim + delimitador.size();
    }
}

QString restoRetornoCCe(const QString& retorno, const QString& delimitador, int n)
{
    if (delimitador.isEmpty())
        return {};
    qsizetype inicio = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype fim = retorno.indexOf(delimitador, inicio);
        if (fim < 0)
            return {};
        inicio = fim + delimitador.size();
    }
    return retorno.mid(inicio);
}

bool excecaoRetornoCCe(const QString& retorno, const QString& delimitador, QString& erro)
{
    if (!retorno.contains(QLatin1String("EXCEPTION")))
        return false;
    QString resto = retorno;
    for (int i = 0; i < 2 && !delimitador.isEmpty(); ++i) {
        const qsizetype d = resto.indexOf(delimitador);
        if (d >= 0)
            resto = resto.mid(d + delimitador.size());
    }
    erro = resto;
    return true;
}

ConsultaCTeCCe lerConsultaCTeCCe(const QString& retorno, const QString& delimitador)
{
    return {campoRetornoCCe(retorno, delimitador, 3), campoRetornoCCe(retorno, delimitador, 4)};
}

TransmissaoCCe lerTransmissaoCCe(const QString& retorno, const QString& delimitador)
{
    TransmissaoCCe t;
    t.situacao = campoRetornoCCe(retorno, delimitador, 1);
    t.terceiro = campoRetornoCCe(retorno, delimitador, 3);
    t.resto = restoRetornoCCe(retorno, delimitador, 3);
    t.autorizada = t.situacao == QLatin1String("AUTORIZADA");
    if (t.autorizada)
        t.protocolo = campoRetornoCCe(retorno, delimitador, 2);
    else
        t.situacao = t.terceiro;
    return t;
}

QString lerConsultaEventoCCe(const QString& retorno, const QString& delimitador)
{
    if (campoRetornoCCe(retorno, delimitador, 1) != QLatin1String("AUTORIZADA"))
        return {};
    return campoRetornoCCe(retorno, delimitador, 2).trimmed();
}

QStringList impressorasEDoc(const QString& texto)
{
    QStringList lista;
    for (const QString& peca : texto.split(QLatin1Char(';'))) {
        const QString nome = peca.trimmed();
        if (!nome.isEmpty())
            lista << nome;
    }
    return lista;
}

int posicaoImpressora(const QStringList& impressoras, const QString& preferida)
{
    return int(impressoras.lastIndexOf(preferida));
}

} // namespace zorva
