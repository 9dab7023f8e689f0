#include "edoc/manager/RetornoNFSe.h"

#include <QRegularExpression>

namespace zorva {

namespace {

// The text between "abre(" and the next ")" of a manager message.
QString entre(const QString& texto, const QString& abre)
{
    const qsizetype i = texto.indexOf(abre, 0, Qt::CaseInsensitive);
    if (i < 0)
        return {};
    const qsizetype inicio = i + abre.size();
    const qsizetype fim = texto.indexOf(QLatin1Char(')'), inicio);
    return fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim - inicio);
}

} // namespace

QStringList linhasRespostaLoteNFSe(const QString& resposta)
{
    static const QRegularExpression fimDeLinha(QStringLiteral("\r?\n"));
    return resposta.split(fimDeLinha);
}

bool rpsJaExisteNFSe(const QString& linha)
{
    return linha.toUpper().contains(QLatin1String("ESPDMANNFSEJAEXISTE"));
}

RpsExistente rpsExistenteNFSe(const QString& linha)
{
    return {entre(linha, QStringLiteral("rps(")), entre(linha, QStringLiteral("série("))};
}

QString handleLoteNFSe(const QString& linha, const QString& delimitador)
{
    return linha.section(delimitador, 0, 0).trimmed();
}

TRetornoManager interpretarRetornoNFSe(const LeitorRetornoManager& leitor, const QString& linha,
                                       const QString& delimitador)
{
    QStringList campos = linha.split(delimitador);
    if (campos.size() > 2)
        campos.insert(2, QString());
    TRetornoManager retorno = leitor.interpretarRetornoManager(campos.join(delimitador), 0);
    bool inteiro = false;
    const qint64 id = retorno.chaveAcesso.trimmed().toLongLong(&inteiro);
    if (inteiro)
        retorno.id_documento = double(id);
    const QString palavra = campos.value(4).trimmed().toUpper();
    if (palavra == QLatin1String("REGISTRADA") || palavra == QLatin1String("PENDENTE"))
        retorno.situacao = QStringLiteral("D");
    if (retorno.descricaoRetorno.isEmpty())
        retorno.descricaoRetorno = retorno.descricaoSituacao;
    return retorno;
}

bool encontrouNFSe(const QString& resposta)
{
    return !resposta.toUpper().contains(QLatin1String("NENHUM"));
}

} // namespace zorva
