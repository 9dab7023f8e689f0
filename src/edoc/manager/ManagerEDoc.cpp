#include "ManagerEDoc.h"

#include "DocumentoTX2.h"

#include <QRegularExpression>
#include <QStringList>

namespace zorva {

namespace {

const QString kRaiz = QStringLiteral("/ManagerAPIWeb/");

QString caminho(TipoDocumentoManager tipo, const QString& operacao)
{
    return kRaiz + nomeTipoDocumento(tipo) + QLatin1Char('/') + operacao;
}

RequisicaoManager obter(TipoDocumentoManager tipo, const QString& operacao, const QString& consulta = {})
{
    RequisicaoManager r;
    r.caminho = caminho(tipo, operacao);
    if (!consulta.isEmpty())
        r.caminho += QLatin1Char('?') + consulta;
    return r;
}

// A form post whose fields are already written as name=value lines (values encoded by the
// caller); the body is the lines joined by "&".
RequisicaoManager enviar(TipoDocumentoManager tipo, const QString& operacao, const QStringList& linhas)
{
    RequisicaoManager r;
    r.post = true;
    r.caminho = caminho(tipo, operacao);
    r.corpo = linhas.join(QLatin1Char('&')).toUtf8();
    return r;
}

QString campo(const QString& nome, const QString& valor)
{
    return nome + QLatin1Char('=') + codificaValor(valor);
}

QString visao(TipoDocumentoManager tipo)
{
    switch (tipo) {
    case TipoDocumentoManager::NFe: return QStringLiteral("TspdNFe");
    case TipoDocumentoManager::NFCe: return QStringLiteral("TspdNFCe");
    case TipoDocumentoManager::CTe: return QStringLiteral("TspdCTe");
    case TipoDocumentoManager::MDFe: return QStringLiteral("TspdMDFe");
    case TipoDocumentoManager::NFSe: return QStringLiteral("TspdNFSe");
    }
    return {};
}

} // namespace

QString nomeTipoDocumento(TipoDocumentoManager tipo)
{
    switch (tipo) {
    case TipoDocumentoManager::NFe: return QStringLiteral("nfe");
    case TipoDocumentoManager::NFCe: return QStringLiteral("nfce");
    case TipoDocumentoManager::CTe: return QStringLiteral("cte");
    case TipoDocumentoManager::MDFe: return QStringLiteral("mdfe");
    case TipoDocumentoManager::NFSe: return QStringLiteral("nfse");
    }
    return {};
}

ErroManager::ErroManager(const QString& texto, bool naoEnviado) : std::runtime_error(texto.toStdString()), naoEnviado_(naoEnviado) {}

QString codificaValor(const QString& valor)
{
    return QString::fromLatin1(net::urlEncode(valor));
}

namespace CatalogoManager {

RequisicaoManager envia(TipoDocumentoManager tipo, const QByteArray& arquivoCodificado)
{
    RequisicaoManager r;
    r.post = true;
    r.caminho = caminho(tipo, QStringLiteral("envia"));
    r.corpo = "arquivo=" + arquivoCodificado;
    return r;
}

RequisicaoManager consultaLoteCTe(const QString& lote)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("consulta"),
                 QStringLiteral("Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,emailtomador,"
                                "dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,xmlcteautorizado"
                                "&Visao=TspdCTe&Filtro=lote=")
                     + codificaValor(lote));
}

RequisicaoManager consultaCTePorChave(const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,emailtomador,"
                                "dtCancelamento,dtAutorizacao,numero,serie&Filtro=chave=")
                     + codificaValor(chave));
}

RequisicaoManager consultaXmlCancelamentoCTe(const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=xmlctecancelamento&Visao=TspdCTe&Filtro=chave=")
                     + codificaValor(chave));
}

RequisicaoManager consultaLoteNFe(const QString& lote)
{
    return obter(TipoDocumentoManager::NFe, QStringLiteral("consulta"),
                 QStringLiteral("Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
                                "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro=lote=")
                     + codificaValor(lote));
}

RequisicaoManager consultaNFePorChave(const QString& chave)
{
    return obter(TipoDocumentoManager::NFe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
                                "dtCancelamento,dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=")
                     + codificaValor(chave));
}

RequisicaoManager consultaXmlCancelamento(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=xmlcancdestinatario&Visao=") + visao(tipo)
                     + QStringLiteral("&Filtro=chave=") + codificaValor(chave));
}

RequisicaoManager consultaXmlCancelamentoNFSe(const QString& idIntegracao)
{
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=xmlcancdestinatario&Visao=TspdNFSe&Filtro=idintegracao=")
                     + codificaValor(idIntegracao));
}

RequisicaoManager consultaMDFePorChave(const QString& chave)
{
    return obter(TipoDocumentoManager::MDFe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
                                "dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,dtencerramento,nprotenc"
                                "&Filtro=chave=")
                     + codificaValor(chave));
}

RequisicaoManager consultaNFeXmlPorChave(TipoDocumentoManager tipo, const QString& chave, bool ordenado)
{
    const QString campos = QStringLiteral("Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,"
                                          "dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=")
                           + visao(tipo) + QStringLiteral("&Filtro=chave=") + codificaValor(chave);
    return obter(tipo, QStringLiteral("consulta"),
                 ordenado ? QLatin1Char('&') + campos + QStringLiteral("&Ordem=handle%20desc")
                          : QStringLiteral("limite=1&") + campos);
}

RequisicaoManager consultaXmlAutorizado(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("consulta"),
                 QStringLiteral("&Campos=xmldestinatario&Visao=") + visao(tipo) + QStringLiteral("&Filtro=chave=")
                     + codificaValor(chave)
                     + QStringLiteral("+and+situacao=AUTORIZADA&Limite=100&Inicio=0&Ordem=handle%20desc"));
}

RequisicaoManager consultaXmlMDFe(const QString& chave)
{
    return obter(TipoDocumentoManager::MDFe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=xml&Visao=TspdMDFe&Filtro=chave=") + codificaValor(chave));
}

RequisicaoManager consultaMDFe(const QString& chave)
{
    return obter(TipoDocumentoManager::MDFe, QStringLiteral("consulta"),
                 QStringLiteral("Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,"
                                "nmdf,serie,nprotcanc,dtEncerramento,nprotenc,nlote&Filtro=chave=")
                     + codificaValor(chave));
}

namespace {

const QString kCamposNFSe = QStringLiteral(
    "Campos=nprotocolo,idintegracao,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc");

} // namespace

RequisicaoManager consultaNFSePorHandle(const QString& handle)
{
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("consulta"),
                 kCamposNFSe + QStringLiteral("&visao=TspdNFSe&Filtro=handle=") + codificaValor(handle));
}

RequisicaoManager consultaNFSePorIdIntegracao(const QString& id)
{
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("consulta"),
                 kCamposNFSe + QStringLiteral("&visao=TspdNFSe&Filtro=idintegracao=") + codificaValor(id));
}

RequisicaoManager consultaNFSePorRps(const QString& cnpj, const QString& numero, const QString& serie)
{
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("consulta"),
                 kCamposNFSe + QStringLiteral("&Visao=TspdNFSe&Filtro=cnpj=") + codificaValor(cnpj)
                     + QStringLiteral("+and+nrps=") + codificaValor(numero) + QStringLiteral("+and+serie=")
                     + codificaValor(serie));
}

RequisicaoManager consultaHandleNFSe(const QString& cnpj, const QString& id)
{
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=handle&Visao=TspdNFSe&Filtro=cnpj=") + codificaValor(cnpj)
                     + QStringLiteral("+and+idintegracao=") + codificaValor(id));
}

RequisicaoManager status(TipoDocumentoManager tipo)
{
    return obter(tipo, QStringLiteral("status"));
}

RequisicaoManager alteraModo(TipoDocumentoManager tipo, const QString& modo)
{
    const QString nome = tipo == TipoDocumentoManager::NFCe ? QStringLiteral("modo=") : QStringLiteral("Modo=");
    return obter(tipo, QStringLiteral("modo"), nome + codificaValor(modo));
}

RequisicaoManager configuracao(TipoDocumentoManager tipo)
{
    return obter(tipo, QStringLiteral("modo"), QStringLiteral("GetConfig=1"));
}

RequisicaoManager configuracaoCTe()
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("modo"), QStringLiteral("getconfig"));
}

RequisicaoManager modoAtual(TipoDocumentoManager tipo)
{
    return obter(tipo, QStringLiteral("modo"));
}

RequisicaoManager vencimentoCertificado(TipoDocumentoManager tipo, const QString& grupo, const QString& cnpj,
                                        const QString& cidade)
{
    QString consulta = QStringLiteral("GETVENCIMENTOCERTIFICADO");
    if (tipo == TipoDocumentoManager::NFSe)
        consulta += QLatin1Char('&') + campo(QStringLiteral("nomecidade"), cidade);
    consulta += QLatin1Char('&') + campo(QStringLiteral("Grupo"), grupo) + QLatin1Char('&')
                + campo(QStringLiteral("CNPJ"), cnpj);
    return obter(tipo, QStringLiteral("modo"), consulta);
}

RequisicaoManager resolve(TipoDocumentoManager tipo, const QString& chave)
{
    return enviar(tipo, QStringLiteral("resolve"), {campo(QStringLiteral("chaveNota"), chave)});
}

RequisicaoManager descarta(TipoDocumentoManager tipo, const QString& chave)
{
    return enviar(tipo, QStringLiteral("descarta"), {campo(QStringLiteral("chaveNota"), chave)});
}

RequisicaoManager cancelaCTe(const QString& chave, const QString& justificativa, const QString& fuso,
                             const QString& cnpj, const QString& grupo)
{
    return enviar(TipoDocumentoManager::CTe, QStringLiteral("cancela"),
                  {campo(QStringLiteral("ChaveNota"), chave), campo(QStringLiteral("Justificativa"), justificativa),
                   campo(QStringLiteral("fuso"), fuso), campo(QStringLiteral("CNPJ"), cnpj),
                   campo(QStringLiteral("Grupo"), grupo)});
}

RequisicaoManager cancelaNFe(TipoDocumentoManager tipo, const QString& chave, const QString& justificativa,
                             const QString& cnpj, const QString& grupo)
{
    return enviar(tipo, QStringLiteral("cancela"),
                  {campo(QStringLiteral("ChaveNota"), chave), campo(QStringLiteral("Justificativa"), justificativa),
                   campo(QStringLiteral("CNPJ"), cnpj), campo(QStringLiteral("Grupo"), grupo)});
}

RequisicaoManager cancelaMDFe(const QString& chave, const QString& justificativa, const QString& dhEvento)
{
    return enviar(TipoDocumentoManager::MDFe, QStringLiteral("cancela"),
                  {campo(QStringLiteral("ChaveNota"), chave), campo(QStringLiteral("Justificativa"), justificativa),
                   campo(QStringLiteral("DHEvento"), dhEvento)});
}

RequisicaoManager cancelaNFSe(const CancelamentoNFSe& c)
{
    return enviar(TipoDocumentoManager::NFSe, QStringLiteral("cancela"),
                  {campo(QStringLiteral("NomeCidade"), c.cidade), campo(QStringLiteral("SerieRPS"), c.serieRps),
                   campo(QStringLiteral("NumRPS"), c.numeroRps), campo(QStringLiteral("IDIntegracao"), c.idIntegracao),
                   campo(QStringLiteral("CNPJ"), c.cnpj), campo(QStringLiteral("Grupo"), c.grupo)});
}

RequisicaoManager resolveNFSe(const QString& cidade, const QString& handle)
{
    return enviar(TipoDocumentoManager::NFSe, QStringLiteral("resolve"),
                  {campo(QStringLiteral("NomeCidade"), cidade), campo(QStringLiteral("Handle"), handle)});
}

RequisicaoManager descartaNFSe(const QString& cidade, const QString& handle)
{
    return enviar(TipoDocumentoManager::NFSe, QStringLiteral("descarta"),
                  {campo(QStringLiteral("NomeCidade"), cidade), campo(QStringLiteral("handle"), handle)});
}

RequisicaoManager imprimeUnidadeTributada(const QString& valor)
{
    return obter(TipoDocumentoManager::NFe, QStringLiteral("modo"), campo(QStringLiteral("ImprimirUnidadeTributada"), valor));
}

RequisicaoManager emailNFSe(const EmailNFSe& e)
{
    return enviar(TipoDocumentoManager::NFSe, QStringLiteral("email"),
                  {campo(QStringLiteral("EmailTomador"), e.tomador), campo(QStringLiteral("Handle"), e.handle),
                   campo(QStringLiteral("CNPJ"), e.cnpj), campo(QStringLiteral("NomeCidade"), e.cidade),
                   campo(QStringLiteral("EmailCCo"), e.cco), campo(QStringLiteral("EmailCC"), e.cc),
                   campo(QStringLiteral("Assunto"), e.assunto), campo(QStringLiteral("Texto"), e.texto)});
}

RequisicaoManager consultaCTeCCe(const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=nprotenvio,chave,motivo,situacao,envemail,emailtomador,"
                                "dtCancelamento,dtAutorizacao,numero,serie&Filtro=chave=")
                     + codificaValor(chave));
}

RequisicaoManager consultaEventoCCe(const QString& chave, int sequencia)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("consulta"),
                 QStringLiteral("limite=1&Campos=situacaoevento,nprotevento,motivoevento&Visao=TspdEventoCTe"
                                "&Filtro=chave=")
                     + codificaValor(chave) + QStringLiteral("+and+tpevento=110110+and+nseqevento=")
                     + QString::number(sequencia));
}

namespace {

// An e-mail request: name=value lines (empty values left out unless asked to keep them; the
// values URL-encoded as TX2 text is when asked), each followed by CR LF, and that whole text URL-encoded once more as the single
// body line.
RequisicaoManager emailEmLinhas(TipoDocumentoManager tipo, const QList<QPair<QString, QString>>& campos, bool codificarValores,
                                bool manterVazios = false)
{
    QString linhas;
    for (const auto& [nome, valor] : campos)
        if (manterVazios || !valor.isEmpty())
            linhas += nome + QLatin1Char('=') + (codificarValores ? QString::fromLatin1(urlEncodeTX2(valor)) : valor)
                      + QStringLiteral("\r\n");
    RequisicaoManager r;
    r.post = true;
    r.caminho = caminho(tipo, QStringLiteral("email"));
    r.corpo = urlEncodeTX2(linhas);
    return r;
}

QList<QPair<QString, QString>> camposEmail(const EmailDocumento& e)
{
    return {{QStringLiteral("EmailDestinatario"), e.destinatario}, {QStringLiteral("ChaveNota"), e.chave},
            {QStringLiteral("EmailCCo"), e.cco}, {QStringLiteral("EmailCC"), e.cc}, {QStringLiteral("Assunto"), e.assunto},
            {QStringLiteral("Texto"), e.texto}, {QStringLiteral("AnexaPDF"), e.anexaPDF}};
}

} // namespace

RequisicaoManager emailCCe(const EmailDocumento& e)
{
    return emailEmLinhas(TipoDocumentoManager::CTe,
                         QList<QPair<QString, QString>>{{QStringLiteral("DOCUMENTO"), QStringLiteral("CCE")}} + camposEmail(e), true);
}

// The NF-e's list keeps its empty copy fields; a coupon's carries only the address and the key.
RequisicaoManager email(TipoDocumentoManager tipo, const EmailDocumento& e)
{
    return emailEmLinhas(tipo, camposEmail(e), false, true);
}

RequisicaoManager emailCupom(TipoDocumentoManager tipo, const QString& destinatario, const QString& chave)
{
    return emailEmLinhas(tipo, {{QStringLiteral("EmailDestinatario"), destinatario}, {QStringLiteral("ChaveNota"), chave}}, false,
                         true);
}

RequisicaoManager emailMDFe(const EmailDocumento& e)
{
    return emailEmLinhas(TipoDocumentoManager::MDFe, camposEmail(e), true);
}

RequisicaoManager emailCTe(const EmailDocumento& e)
{
    return emailEmLinhas(TipoDocumentoManager::CTe,
                         {{QStringLiteral("EmailDestinatario"), e.destinatario}, {QStringLiteral("ChaveNota"), e.chave},
                          {QStringLiteral("Assunto"), e.assunto}, {QStringLiteral("Texto"), e.texto},
                          {QStringLiteral("AnexaPDF"), e.anexaPDF}, {QStringLiteral("EmailCCo"), e.cco},
                          {QStringLiteral("EmailCC"), e.cc}},
                         false);
}

RequisicaoManager imprimePDFCCe(const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("imprime"),
                 QStringLiteral("DOCUMENTO=CCE&") + campo(QStringLiteral("ChaveNota"), chave)
                     + QStringLiteral("&url=1&ModoImpressao=PDF"));
}

RequisicaoManager imprimeImpressoraCCe(const QString& chave, const QString& impressora)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("imprime"),
                 QStringLiteral("DOCUMENTO=CCE&") + campo(QStringLiteral("ChaveNota"), chave) + QLatin1Char('&')
                     + QStringLiteral("Impressora=") + QString::fromLatin1(urlEncodeTX2(impressora))
                     + QStringLiteral("&ModoImpressao=Impressora&quantidade=1&Url=0"));
}

RequisicaoManager imprimeImpressora(TipoDocumentoManager tipo, const QString& chave, const QString& impressora)
{
    return obter(tipo, QStringLiteral("imprime"),
                 campo(QStringLiteral("ChaveNota"), chave) + QLatin1Char('&')
                     + campo(QStringLiteral("Impressora"), impressora)
                     + QStringLiteral("&ModoImpressao=Impressora&quantidade=1&Url=0"));
}

RequisicaoManager imprimePDF(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("imprime"),
                 campo(QStringLiteral("ChaveNota"), chave) + QStringLiteral("&url=1&ModoImpressao=PDF"));
}

RequisicaoManager imprimeEndereco(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("imprime"), campo(QStringLiteral("ChaveNota"), chave) + QStringLiteral("&Url=1"));
}

RequisicaoManager imprimeUrl(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("imprime"), campo(QStringLiteral("ChaveNota"), chave) + QStringLiteral("&url=1"));
}

RequisicaoManager imprimeCTe(const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("imprime"),
                 campo(QStringLiteral("ChaveNota"), chave)
                     + QStringLiteral("&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1"));
}

RequisicaoManager imprimeSegundaViaNFCe(const QString& chave, const QString& impressora)
{
    RequisicaoManager r = imprimeImpressora(TipoDocumentoManager::NFCe, chave, impressora);
    r.caminho += QStringLiteral("&TextoLivre=SEGUNDA%20VIA");
    return r;
}

RequisicaoManager imprimeNFSe(const QString& cidade, const QString& numeroRps, const QString& serieRps,
                              const QString& chave, const QString& impressora)
{
    QString consulta = campo(QStringLiteral("NomeCidade"), cidade) + QLatin1Char('&') + campo(QStringLiteral("NumRPS"), numeroRps)
                       + QLatin1Char('&') + campo(QStringLiteral("SerieRPS"), serieRps) + QLatin1Char('&')
                       + campo(QStringLiteral("ChaveNota"), chave);
    consulta += impressora.isEmpty() ? QStringLiteral("&url=1")
                                     : QLatin1Char('&') + campo(QStringLiteral("Impressora"), impressora)
                                           + QStringLiteral("&ModoImpressao=Impressora&quantidade=1&Url=0");
    return obter(TipoDocumentoManager::NFSe, QStringLiteral("imprime"), consulta);
}

RequisicaoManager imprimePDFNFCe(const QString& chave, bool segundaVia)
{
    return obter(TipoDocumentoManager::NFCe, QStringLiteral("imprime"),
                 campo(QStringLiteral("chavenota"), chave) + QStringLiteral("&url=1")
                     + (segundaVia ? QStringLiteral("&TextoLivre=SEGUNDA%20VIA") : QString()));
}

RequisicaoManager printmanager(TipoDocumentoManager tipo, const QString& chave, const QString& cnpj, const QString& grupo)
{
    RequisicaoManager r;
    r.post = true;
    r.caminho = kRaiz + QStringLiteral("printmanager");
    r.corpo = QStringList{campo(QStringLiteral("chave"), chave), QStringLiteral("Visao=") + visao(tipo),
                          QStringLiteral("sincronizadopm=0"), campo(QStringLiteral("cnpj"), cnpj),
                          campo(QStringLiteral("grupo"), grupo)}
                  .join(QLatin1Char('&'))
                  .toUtf8();
    return r;
}

RequisicaoManager xml(TipoDocumentoManager tipo, const QString& chave)
{
    return obter(tipo, QStringLiteral("xml"), campo(QStringLiteral("ChaveNota"), chave));
}

RequisicaoManager xmlCTe(const QString& grupo, const QString& cnpj, const QString& chave)
{
    return obter(TipoDocumentoManager::CTe, QStringLiteral("xml"),
                 campo(QStringLiteral("Grupo"), grupo) + QLatin1Char('&') + campo(QStringLiteral("CNPJ"), cnpj)
                     + QLatin1Char('&') + campo(QStringLiteral("chavenota"), chave));
}

RequisicaoManager inutilizaCTe(const InutilizacaoCTe& i)
{
    const QList<QPair<QString, QString>> campos{{QStringLiteral("Ano"), i.ano},        {QStringLiteral("cnpj"), i.cnpj},
                                                {QStringLiteral("Serie"), i.serie},    {QStringLiteral("CTIni"), i.inicial},
                                                {QStringLiteral("CTFin"), i.final_},   {QStringLiteral("Justificativa"), i.justificativa}};
    QStringList linhas;
    QString arquivo;
    for (const auto& [nome, valor] : campos) {
        linhas << campo(nome, valor);
        arquivo += nome + QLatin1Char('=') + valor + QStringLiteral("\r\n");
    }
    linhas << campo(QStringLiteral("arquivo"), arquivo);
    return enviar(TipoDocumentoManager::CTe, QStringLiteral("inutiliza"), linhas);
}

RequisicaoManager inutiliza(TipoDocumentoManager tipo, const Inutilizacao& i)
{
    QStringList linhas;
    if (tipo != TipoDocumentoManager::NFCe)
        linhas << campo(QStringLiteral("Grupo"), i.grupo);
    linhas << campo(QStringLiteral("CNPJ"), i.cnpj) << campo(QStringLiteral("Ano"), i.ano)
           << campo(QStringLiteral("Serie"), i.serie) << campo(QStringLiteral("NFIni"), i.inicial)
           << campo(QStringLiteral("NFFin"), i.final_) << campo(QStringLiteral("Justificativa"), i.justificativa);
    return enviar(tipo, QStringLiteral("inutiliza"), linhas);
}

RequisicaoManager exportaXmlNFSe(const ExportacaoNFSe& e)
{
    return enviar(TipoDocumentoManager::NFSe, QStringLiteral("exportaxml"),
                  {campo(QStringLiteral("DtInicial"), e.dataInicial), campo(QStringLiteral("DtFinal"), e.dataFinal),
                   campo(QStringLiteral("NInicial"), e.numeroInicial), campo(QStringLiteral("NFinal"), e.numeroFinal),
                   campo(QStringLiteral("Tipo"), e.tipo), campo(QStringLiteral("NomeCidade"), e.cidade),
                   campo(QStringLiteral("URL"), e.url), campo(QStringLiteral("CNPJ"), e.cnpj)});
}

namespace {

QStringList camposEvento(const EventoMDFe& e)
{
    return {campo(QStringLiteral("ChaveNota"), e.chave), campo(QStringLiteral("DHEvento"), e.dhEvento),
            campo(QStringLiteral("NumProtocolo"), e.protocolo), QStringLiteral("SequenciaEvento=") + QString::number(e.sequencia)};
}

} // namespace

RequisicaoManager encerraMDFe(const EventoMDFe& e, const QString& dataEncerramento, const QString& codigoUf,
                              const QString& codigoMunicipio)
{
    return enviar(TipoDocumentoManager::MDFe, QStringLiteral("encerra"),
                  camposEvento(e) << campo(QStringLiteral("DataEncerramento"), dataEncerramento)
                                  << campo(QStringLiteral("CodUfEncerramento"), codigoUf)
                                  << campo(QStringLiteral("CodMunicipioEncerramento"), codigoMunicipio));
}

RequisicaoManager incluiCondutorMDFe(const EventoMDFe& e, const QString& nome, const QString& cpf)
{
    return enviar(TipoDocumentoManager::MDFe, QStringLiteral("inccond"),
                  camposEvento(e) << QStringLiteral("Documento=ICO") << campo(QStringLiteral("NomeCondutor"), nome)
                                  << campo(QStringLiteral("CPFCondutor"), cpf));
}

} // namespace CatalogoManager

ManagerEDoc::ManagerEDoc()
{
    // A hung server must not freeze the screen: connect quickly, and give up on a silent one.
    http_.setConnectTimeout(10000);
    http_.setReadTimeout(60000);
    http_.setFollowRedirects(false);
}

void ManagerEDoc::configurar(const ParametrosManager& p)
{
    QString host = p.host.trimmed();
    QString esquema = QStringLiteral("http://");
    if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        esquema = QStringLiteral("https://");
        host = host.mid(8);
    } else if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        host = host.mid(7);
    } else if (host.contains(QLatin1String("://"))) {
        throw ErroManager(QStringLiteral("Atenção! Host inválido: ") + host);
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    serverUrl_ = esquema + host + QLatin1Char(':') + p.porta.trimmed();
    cookie_ = linhaCookie(p);
    delimitador_ = p.delimitador;
}

namespace {

// A value of the Cookie goes as typed, except what a cookie value cannot hold (control
// characters, blanks, double quote, comma, semicolon, backslash, bytes beyond ASCII) and what
// would split or end its fields ("%", "&", "="), which go percent-encoded.
QByteArray valorCookie(const QString& valor)
{
    static const QByteArray reservados = QByteArrayLiteral("\",;\\%&= ");
    QByteArray saida;
    for (const char ch : valor.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7F || reservados.contains(ch))
            saida += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else
            saida += ch;
    }
    return saida;
}

} // namespace

QByteArray ManagerEDoc::linhaCookie(const ParametrosManager& p)
{
    return "ManagerAPIWeb=cnpj=" + valorCookie(p.cnpj) + "&grupo=" + valorCookie(p.grupo)
           + "&usuario=" + valorCookie(p.usuario) + "&senha=" + valorCookie(p.senha) + ";";
}

net::HttpRequest ManagerEDoc::montar(bool post, const QString& caminho, const QByteArray& corpo)
{
    net::HttpRequest request;
    request.method = post ? net::HttpMethod::Post : net::HttpMethod::Get;
    request.url = serverUrl_ + caminho;
    if (post)
        contentType_ = "application/x-www-form-urlencoded";
    request.setHeader("Content-Type", contentType_);
    request.setHeader("Content-Encoding", "UFT-8");
    request.setHeader("Content-Language", "pt-br");
    request.setHeader("Accept", "*/*");
    request.setHeader("Cookie", cookie_);
    if (post)
        request.body = corpo;
    return request;
}

QString ManagerEDoc::executar(const RequisicaoManager& r)
{
    return trocar(r.post, r.caminho, r.corpo).text();
}

QByteArray ManagerEDoc::executarBytes(const RequisicaoManager& r)
{
    return trocar(r.post, r.caminho, r.corpo).body;
}

QString ManagerEDoc::get(const QString& caminho)
{
    return trocar(false, caminho, {}).text();
}

QString ManagerEDoc::post(const QString& caminho, const QByteArray& corpo)
{
    return trocar(true, caminho, corpo).text();
}

net::HttpResponse ManagerEDoc::trocar(bool post, const QString& caminho, const QByteArray& corpo)
{
    const QString onde = caminho.section(QLatin1Char('?'), 0, 0);
    net::HttpResponse resposta;
    try {
        resposta = http_.send(montar(post, caminho, corpo));
    } catch (const net::HttpError& e) {
        const bool naoEnviado = e.kind() == net::HttpError::Kind::ConnectionRefused
                                || e.kind() == net::HttpError::Kind::HostNotFound || e.kind() == net::HttpError::Kind::Tls;
        throw ErroManager(QStringLiteral("Falha na comunicação com o Manager eDoc (") + onde + QStringLiteral("): ")
                              + QString::fromUtf8(e.what()),
                          naoEnviado);
    }
    if (!resposta.isSuccess())
        throw ErroManager(QStringLiteral("O Manager eDoc respondeu ") + QString::number(resposta.status)
                          + QLatin1Char(' ') + QString::fromLatin1(resposta.reason) + QStringLiteral(" (")
                          + onde + QStringLiteral(")."));
    return resposta;
}

QString ManagerEDoc::descricao(const RequisicaoManager& r)
{
    return r.caminho.section(QLatin1Char('?'), 0, 0);
}

bool contemExcecao(const QString& retorno)
{
    return retorno.toUpper().contains(QLatin1String("EXCEPTION"));
}

QString textoExcecao(const QString& retorno, const QString& delimitador)
{
    if (delimitador.isEmpty() || !retorno.contains(delimitador))
        return QLatin1Char(' ') + retorno;
    QString resto = retorno.mid(retorno.indexOf(delimitador) + delimitador.size());
    const int fim = resto.indexOf(delimitador);
    if (fim < 0)
        return QLatin1Char(' ') + resto;
    const QString classe = resto.left(fim);
    resto = resto.mid(fim + delimitador.size());
    return classe + QLatin1Char(' ') + resto;
}

QString valorConfiguracaoManager(const QString& resposta, const QString& nome)
{
    const QStringList linhas = resposta.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& linha : linhas) {
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return {};
}

} // namespace zorva
