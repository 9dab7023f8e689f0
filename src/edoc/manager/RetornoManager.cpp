#include "RetornoManager.h"

#include "ManagerEDoc.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

namespace zorva {

namespace {

const QString kErroDocumento = QStringLiteral("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! ");
const QString kErroNFe = QStringLiteral("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! ");

// Reads the fields of a line from the left, each up to the next delimiter.
class Campos {
public:
    Campos(QString linha, const QString& delimitador) : resto_(std::move(linha)), delimitador_(delimitador) {}

    QString proximo()
    {
        if (resto_.isEmpty())
            return {};
        const qsizetype fim = resto_.indexOf(delimitador_);
        if (fim < 0) {
            QString ultimo = resto_;
            resto_.clear();
            return ultimo;
        }
        QString campo = resto_.left(fim);
        resto_.remove(0, fim + delimitador_.size());
        return campo;
    }
    const QString& resto() const { return resto_; }

private:
    QString resto_;
    const QString& delimitador_;
};

bool contemTodos(const QString& texto, std::initializer_list<const char*> palavras)
{
    for (const char* palavra : palavras)
        if (!texto.contains(QLatin1String(palavra)))
            return false;
    return true;
}

// The contingency a line reports for the current emission mode; empty when none.
QString contingenciaReconhecida(const QString& linha, const QString& descricaoFormaEmissao)
{
    const QString l = linha.toUpper();
    const QString modo = descricaoFormaEmissao;
    bool reconhecida = false;
    if (modo == QLatin1String("FS-DA"))
        reconhecida = contemTodos(l, {"REGISTRADA", "999"});
    else if (modo == QLatin1String("CONTINGENCIA"))
        reconhecida = l.contains(QLatin1String("REGISTRADA"));
    else if (modo == QLatin1String("DPEC"))
        reconhecida = contemTodos(l, {"DPEC", "124", "RECEBIDO"});
    else if (modo == QLatin1String("EPEC"))
        reconhecida = contemTodos(l, {"EPEC", "124"})
                      && (l.contains(QLatin1String("RECEBIDO")) || l.contains(QLatin1String("ENVIAD")));
    return reconhecida ? modo : QString();
}

} // namespace

RespostaConsulta checarRespostaConsulta(const QByteArray& resposta, const QString& delimitador, int camposMinimos)
{
    RespostaConsulta r;
    const QString sufixo = QStringLiteral(" Nenhum documento foi atualizado.");
    if (resposta.size() > kTamanhoMaximoResposta) {
        r.erro = QStringLiteral("A resposta do Manager eDoc tem %1 bytes, acima do limite de %2 bytes.")
                     .arg(resposta.size())
                     .arg(kTamanhoMaximoResposta)
                 + sufixo;
        return r;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(resposta);
    if (utf8.hasError()) {
        r.erro = QStringLiteral("A resposta do Manager eDoc não é um texto UTF-8 válido.") + sufixo;
        return r;
    }
    if (texto.trimmed().isEmpty()) {
        r.erro = QStringLiteral("O Manager eDoc devolveu uma resposta vazia.") + sufixo;
        return r;
    }
    if (contemExcecao(texto)) {
        r.erro = QStringLiteral("O Manager eDoc respondeu com erro: ")
                 + textoExcecao(texto.left(2000).trimmed(), delimitador).trimmed()
                 + QLatin1Char('.') + sufixo;
        return r;
    }
    if (delimitador.isEmpty() || !texto.contains(delimitador)) {
        r.erro = QStringLiteral("A resposta do Manager eDoc não contém o delimitador \"%1\": %2").arg(delimitador, texto.left(200).trimmed())
                 + sufixo;
        return r;
    }
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    int numero = 0;
    for (const QString& linha : texto.split(quebra)) {
        if (linha.trimmed().isEmpty())
            continue;
        ++numero;
        const int campos = int(linha.count(delimitador)) + 1;
        if (campos < camposMinimos) {
            r.erro = QStringLiteral("A linha %1 da resposta do Manager eDoc tem %2 campos; eram esperados %3.")
                         .arg(numero)
                         .arg(campos)
                         .arg(camposMinimos)
                     + sufixo;
            r.linhas.clear();
            return r;
        }
        r.linhas << linha;
    }
    return r;
}

LeitorRetornoManager::LeitorRetornoManager(QString delimitador, PaginaRetorno pagina,
                                           std::function<QString(const QString&)> descricaoSituacao)
    : delimitador_(std::move(delimitador)), pagina_(pagina), descricaoSituacao_(std::move(descricaoSituacao))
{
}

QString letraSituacao(const QString& palavra, const QString& descricaoRetorno, bool epec)
{
    const QString s = palavra.toUpper();
    const bool autorizado = descricaoRetorno.toUpper().contains(QLatin1String("AUTORIZADO")) || epec;
    if (s == QLatin1String("ENCERRADA"))
        return QStringLiteral("E");
    if (s == QLatin1String("AUTORIZADA"))
        return QStringLiteral("A");
    if (s == QLatin1String("CANCELADA"))
        return QStringLiteral("C");
    if (s == QLatin1String("DENEGADA"))
        return QStringLiteral("G");
    if (s == QLatin1String("REJEITADA"))
        return autorizado ? QStringLiteral("P") : QStringLiteral("D");
    if (s == QLatin1String("INUTILIZADA"))
        return autorizado ? palavra : QStringLiteral("D");
    return palavra;
}

bool retornoPendente(const QString& descricaoRetorno)
{
    const QString d = descricaoRetorno.toUpper();
    for (const char* palavra : {"INDEVIDO", "EXISTE CT-E JA AUTORIZADO", "LOTE EM PROCESSAMENTO", "DUPLICIDADE"})
        if (d.contains(QLatin1String(palavra)))
            return true;
    return false;
}

TRetornoManager LeitorRetornoManager::interpretarRetornoManager(const QString& linha, double id) const
{
    try {
        TRetornoManager r;
        r.id_documento = id;
        // A line without any delimiter carries no field at all.
        Campos campos(delimitador_.isEmpty() || !linha.contains(delimitador_) ? QString() : linha, delimitador_);
        r.protocolo = campos.proximo();
        r.chaveAcesso = campos.proximo();
        r.digitoChaveAcesso = r.chaveAcesso.right(1);
        r.formaEmissao = r.chaveAcesso.mid(34, 1);
        r.modeloDocumento = r.chaveAcesso.mid(20, 2);
        r.codigoRetorno = campos.proximo();
        r.descricaoRetorno = campos.proximo();
        r.situacao = campos.proximo();
        r.eMailEnviado = campos.proximo();
        r.destinatariosEmail = campos.proximo();
        r.dataCancelamento = campos.proximo();
        r.dataAutorizacao = campos.proximo();
        r.numero_documento = campos.proximo();
        r.serie_documento = campos.proximo();
        r.protocoloCancelamento = campos.proximo();
        if (pagina_ == PaginaRetorno::MDFe) {
            r.dataEncerramento = campos.proximo();
            r.protocoloEncerramento = campos.proximo();
        } else if (!campos.resto().trimmed().isEmpty()) {
            r.xmlDestinatario = extrairXmlProc(campos.resto());
        }
        r.EPEC = r.modeloDocumento == QLatin1String("55")
                 && (linha.contains(QLatin1String(" EPEC ")) || r.formaEmissao == QLatin1String("4"));
        r.situacao = letraSituacao(r.situacao, r.descricaoRetorno, r.EPEC);
        if (retornoPendente(r.descricaoRetorno))
            r.situacao = QStringLiteral("P");
        if (!r.situacao.isEmpty())
            r.descricaoSituacao = pagina_ == PaginaRetorno::NFSe || !descricaoSituacao_
                                      ? r.situacao
                                      : descricaoSituacao_(r.situacao);
        return r;
    } catch (const std::exception& e) {
        throw std::runtime_error((kErroDocumento + QLatin1Char('\n') + QString::fromUtf8(e.what())).toStdString());
    }
}

TRetornoManager LeitorRetornoManager::processarRetornoManager(
    double id, const QString& chave, bool consultarNovamente, const QString& descricaoFormaEmissao,
    const QString& linha, const std::function<TRetornoManager(const QString&, double)>& consultarPorChave) const
{
    try {
        const QString contingencia = contingenciaReconhecida(linha, descricaoFormaEmissao);
        if (consultarNovamente && !consultarPorChave)
            throw std::logic_error("consulta por chave não disponível");
        const TRetornoManager lido =
            consultarNovamente ? consultarPorChave(chave, id) : interpretarRetornoManager(linha, id);

        TRetornoManager r;
        r.id_documento = id;
        r.protocolo = lido.protocolo;
        r.chaveAcesso = lido.chaveAcesso;
        r.digitoChaveAcesso = lido.digitoChaveAcesso;
        r.codigoRetorno = lido.codigoRetorno;
        r.descricaoRetorno = lido.descricaoRetorno;
        r.situacao = lido.situacao;
        r.descricaoSituacao = lido.descricaoSituacao;
        r.eMailEnviado = lido.eMailEnviado;
        r.destinatariosEmail = lido.destinatariosEmail;
        r.descricaoFormaEmissao = lido.descricaoFormaEmissao;
        r.dataCancelamento = lido.dataCancelamento;
        r.dataAutorizacao = lido.dataAutorizacao;
        r.serie_documento = lido.serie_documento;
        r.numero_documento = lido.numero_documento;
        r.xmlDestinatario = lido.xmlDestinatario;
        r.EPEC = lido.EPEC;

        if (r.EPEC && r.codigoRetorno == QLatin1String("468"))
            r.descricaoRetorno += QStringLiteral("\nPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz "
                                                 "Nacional e Realize a Trasmissão da NFe Novamente.");
        if (!contingencia.isEmpty()) {
            const bool registro = contingencia == QLatin1String("FS-DA") || contingencia == QLatin1String("CONTINGENCIA");
            r.codigoRetorno = registro ? QStringLiteral("999") : QStringLiteral("124");
            r.situacao = QStringLiteral("P");
            r.descricaoSituacao = QStringLiteral("Processamento");
            r.descricaoRetorno = contingencia == QLatin1String("CONTINGENCIA")
                                     ? QStringLiteral("MDFe emitido em Contingência")
                                     : QStringLiteral("NFe emitida em Contingência ") + contingencia;
            r.descricaoFormaEmissao = contingencia;
        }
        return r;
    } catch (const std::exception& e) {
        // The CT-e page speaks of its document, not of an NF-e.
        const QString& prefixo = pagina_ == PaginaRetorno::CTe ? kErroDocumento : kErroNFe;
        throw std::runtime_error((prefixo + QLatin1Char('\n') + QString::fromUtf8(e.what())).toStdString());
    }
}

namespace {

QString recorteXml(const QString& campo, const QString& fechamento)
{
    const QString corpo = campo.mid(9);
    const qsizetype fim = corpo.indexOf(fechamento);
    return fim < 0 ? QString() : corpo.left(fim + fechamento.size());
}

} // namespace

QString LeitorRetornoManager::extrairXmlProc(const QString& campo) const
{
    return recorteXml(campo, pagina_ == PaginaRetorno::CTe ? QStringLiteral("</cteProc>") : QStringLiteral("</nfeProc>"));
}

QString extrairXmlEventoCTe(const QString& campo)
{
    return recorteXml(campo, QStringLiteral("</procEventoCTe>"));
}

QStringList chavesLoteMDFe(const QString& resposta, const QString& delimitador)
{
    QStringList chaves;
    if (delimitador.isEmpty())
        return chaves;
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    for (QString linha : resposta.split(quebra, Qt::SkipEmptyParts)) {
        if (!linha.contains(QLatin1String("999")) && !linha.toUpper().contains(QStringLiteral("CONTINGÊNCIA"))) {
            const qsizetype primeiro = linha.indexOf(delimitador);
            linha.remove(0, primeiro < 0 ? 0 : primeiro + delimitador.size());
        }
        const qsizetype fim = linha.indexOf(delimitador);
        if (fim > 0)
            chaves << linha.left(fim);
    }
    return chaves;
}

QString extrairXmlCancelamentoMDFe(const QString& campo)
{
    return recorteXml(campo, QStringLiteral("</procCancMDFe>"));
}

LinhaLog exibirResultadoCTe(const TRetornoManager& r)
{
    const QString inicio = QStringLiteral("CTe: ") + r.numero_documento + QStringLiteral(" : Resultado: ");
    if (r.situacao == QLatin1String("C")
        || (r.situacao == QLatin1String("P") && r.descricaoFormaEmissao == QLatin1String("FS-DA")))
        return {inicio + r.descricaoRetorno, ui::clGreen};
    ui::TColor cor = ui::clBlack;
    if (r.situacao == QLatin1String("P") || r.situacao == QLatin1String("D") || r.situacao == QLatin1String("G"))
        cor = ui::clRed;
    else if (r.situacao == QLatin1String("A"))
        cor = ui::clGreen;
    return {inicio + r.codigoRetorno.trimmed() + QStringLiteral("  ") + r.descricaoRetorno, cor};
}

} // namespace zorva
