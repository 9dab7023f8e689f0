#pragma once
// The connection to the electronic-document manager server ("Manager eDoc"): its address, the
// identifying Cookie line, the fixed headers, GET and form POST, and the catalogue of the
// server's operations. The catalogue is the one place that knows every path and request shape;
// the screen and its dialogs ask it for a request and never write request strings of their own.
//
// Every value that can hold user or stored text (justifications, e-mail texts, group and user
// names, the password) is percent-encoded where it goes into a query, a form or the Cookie, so
// that "&", "=", "%", "+" or ";" cannot add or corrupt fields. Requests always have connect and
// read time-outs; a host given with "https://" is reached over TLS with the certificate checked.
// The Cookie (it carries the password) is never part of an error text or of what describe()
// returns.
#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

namespace zorva {

// Document kinds of the server's paths.
enum class TipoDocumentoManager { NFe, NFCe, CTe, MDFe, NFSe };
QString nomeTipoDocumento(TipoDocumentoManager tipo); // "nfe", "nfce", "cte", "mdfe", "nfse"

// The manager settings of one company (ZORVA_NFE.PARAMETROS and the company's CNPJ digits).
struct ParametrosManager {
    QString host; // name or address; "https://" before it asks for TLS, "http://" is allowed
    QString porta;
    QString grupo;
    QString usuario;
    QString senha;
    QString delimitador;
    QString cnpj; // digits only
};

// A failed exchange with the manager: no answer, an HTTP error status, or an answer that cannot
// be read. The text is the user's; it never holds the Cookie or the password.
class ErroManager : public std::runtime_error {
public:
    explicit ErroManager(const QString& texto, bool naoEnviado = false);
    QString texto() const { return QString::fromUtf8(what()); }
    // The request never reached the server (refused connection, unknown host, refused TLS), so
    // the server cannot have acted on it. Any other failure leaves the outcome unknown.
    bool naoEnviado() const { return naoEnviado_; }

private:
    bool naoEnviado_;
};

// One request of the catalogue: the method, the path with its query (everything after
// ServerURL) and, for a POST, the form body as it goes on the wire.
struct RequisicaoManager {
    bool post = false;
    QString caminho;
    QByteArray corpo;
};

// Percent-encoding of one form or query value (UTF-8; letters, digits and "-._~" kept, blank as
// "+"): the value can no longer end its field or add one.
QString codificaValor(const QString& valor);

namespace CatalogoManager {

// Send of TX2 documents: the field arquivo holds the request text, already URL-encoded by the
// TX2 encoder (urlEncodeTX2).
RequisicaoManager envia(TipoDocumentoManager tipo, const QByteArray& arquivoCodificado);

// CT-e consults.
RequisicaoManager consultaLoteCTe(const QString& lote);
RequisicaoManager consultaCTePorChave(const QString& chave);
RequisicaoManager consultaXmlCancelamentoCTe(const QString& chave);
// NF-e and MDF-e consults that share the CT-e road's shapes.
RequisicaoManager consultaLoteNFe(const QString& lote);
RequisicaoManager consultaNFePorChave(const QString& chave);
RequisicaoManager consultaXmlCancelamento(TipoDocumentoManager tipo, const QString& chave);
// The cancellation XML of an NFS-e, by its integration id.
RequisicaoManager consultaXmlCancelamentoNFSe(const QString& idIntegracao);
RequisicaoManager consultaMDFePorChave(const QString& chave);
// NF-e or NFC-e by key with the recipient's XML (the coupon send's own shape: ordenado true).
RequisicaoManager consultaNFeXmlPorChave(TipoDocumentoManager tipo, const QString& chave, bool ordenado = false);
// The authorised XML of an NF-e or NFC-e.
RequisicaoManager consultaXmlAutorizado(TipoDocumentoManager tipo, const QString& chave);
RequisicaoManager consultaXmlMDFe(const QString& chave);
RequisicaoManager consultaMDFe(const QString& chave);
// NFS-e consults: by handle, by integration id, by CNPJ and RPS, and the handle of an integration id.
RequisicaoManager consultaNFSePorHandle(const QString& handle);
RequisicaoManager consultaNFSePorIdIntegracao(const QString& id);
RequisicaoManager consultaNFSePorRps(const QString& cnpj, const QString& numero, const QString& serie);
RequisicaoManager consultaHandleNFSe(const QString& cnpj, const QString& id);

RequisicaoManager status(TipoDocumentoManager tipo);
// "Modo=" + mode name (nfce: "modo=" + code).
RequisicaoManager alteraModo(TipoDocumentoManager tipo, const QString& modo);
RequisicaoManager configuracao(TipoDocumentoManager tipo);      // GetConfig=1
RequisicaoManager configuracaoCTe();                            // getconfig
RequisicaoManager modoAtual(TipoDocumentoManager tipo);         // no query
RequisicaoManager vencimentoCertificado(TipoDocumentoManager tipo, const QString& grupo,
                                        const QString& cnpj, const QString& cidade = {});

RequisicaoManager resolve(TipoDocumentoManager tipo, const QString& chave);
RequisicaoManager descarta(TipoDocumentoManager tipo, const QString& chave);
// CT-e cancellation: ChaveNota, Justificativa, fuso, CNPJ, Grupo.
RequisicaoManager cancelaCTe(const QString& chave, const QString& justificativa, const QString& fuso,
                             const QString& cnpj, const QString& grupo);
RequisicaoManager cancelaNFe(TipoDocumentoManager tipo, const QString& chave,
                             const QString& justificativa, const QString& cnpj, const QString& grupo);
RequisicaoManager cancelaMDFe(const QString& chave, const QString& justificativa, const QString& dhEvento);
struct CancelamentoNFSe {
    QString cidade;
    QString serieRps;
    QString numeroRps;
    QString idIntegracao;
    QString cnpj;
    QString grupo;
};
RequisicaoManager cancelaNFSe(const CancelamentoNFSe& c);
RequisicaoManager resolveNFSe(const QString& cidade, const QString& handle);
RequisicaoManager descartaNFSe(const QString& cidade, const QString& handle);
RequisicaoManager imprimeUnidadeTributada(const QString& valor);

struct EmailDocumento {
    QString destinatario;
    QString chave;
    QString cco;
    QString cc;
    QString assunto;
    QString texto;
    QString anexaPDF;
};
// An NF-e's e-mail: every field of the document, empty ones included, as one encoded line.
RequisicaoManager email(TipoDocumentoManager tipo, const EmailDocumento& email);
// A coupon's e-mail: the addresses and the key, as one encoded line.
RequisicaoManager emailCupom(TipoDocumentoManager tipo, const QString& destinatario, const QString& chave);
struct EmailNFSe {
    QString tomador;
    QString handle;
    QString cnpj;
    QString cidade;
    QString cco;
    QString cc;
    QString assunto;
    QString texto;
};
RequisicaoManager emailNFSe(const EmailNFSe& email);

// Printing: on a printer of the server's machine, as a PDF address, or the CT-e's own form.
RequisicaoManager imprimeImpressora(TipoDocumentoManager tipo, const QString& chave, const QString& impressora);
RequisicaoManager imprimePDF(TipoDocumentoManager tipo, const QString& chave);
// The address of the document's PDF ("&Url=1" alone).
RequisicaoManager imprimeEndereco(TipoDocumentoManager tipo, const QString& chave);
RequisicaoManager imprimeCTe(const QString& chave);
// The address of the document's PDF alone ("&url=1", the preview's form).
RequisicaoManager imprimeUrl(TipoDocumentoManager tipo, const QString& chave);
// A second copy of a coupon on the server's printer.
RequisicaoManager imprimeSegundaViaNFCe(const QString& chave, const QString& impressora);
// NFS-e: on a printer, or (impressora empty) as a PDF address.
RequisicaoManager imprimeNFSe(const QString& cidade, const QString& numeroRps, const QString& serieRps,
                              const QString& chave, const QString& impressora);
// The PDF address of a coupon (segundaVia: marked as a second copy).
RequisicaoManager imprimePDFNFCe(const QString& chave, bool segundaVia);
RequisicaoManager printmanager(TipoDocumentoManager tipo, const QString& chave, const QString& cnpj, const QString& grupo);

RequisicaoManager xml(TipoDocumentoManager tipo, const QString& chave);
RequisicaoManager xmlCTe(const QString& grupo, const QString& cnpj, const QString& chave);

// CT-e number voiding: the fields Ano, cnpj (the issuer's), Serie, CTIni, CTFin and
// Justificativa, then arquivo, the URL-encoded text of those six name=value lines.
struct InutilizacaoCTe {
    QString ano;
    QString cnpj;
    QString serie;
    QString inicial;
    QString final_;
    QString justificativa;
};
RequisicaoManager inutilizaCTe(const InutilizacaoCTe& i);
struct Inutilizacao {
    QString grupo; // not sent for nfce
    QString cnpj;
    QString ano;
    QString serie;
    QString inicial;
    QString final_;
    QString justificativa;
};
RequisicaoManager inutiliza(TipoDocumentoManager tipo, const Inutilizacao& i);
struct ExportacaoNFSe {
    QString dataInicial, dataFinal, numeroInicial, numeroFinal, tipo, cidade, url, cnpj;
};
RequisicaoManager exportaXmlNFSe(const ExportacaoNFSe& e);

// CT-e correction letters (DOCUMENTO=CCE). The event itself goes through envia with its TX2
// text. consultaCTeCCe asks the CT-e's state before an event is sent (reason third, state fourth);
// consultaEventoCCe asks whether the authority holds the correction event of this sequence
// (fields: state, protocol, reason), so that an event already accepted is recorded, never sent
// again.
RequisicaoManager consultaCTeCCe(const QString& chave);
RequisicaoManager consultaEventoCCe(const QString& chave, int sequencia);
// The letter's e-mail: name=value lines (values URL-encoded as TX2 text is, empty values left
// out), each followed by CR LF, and that whole text URL-encoded once more as the single body
// line. The body is always this, whatever the session sent before.
RequisicaoManager emailCCe(const EmailDocumento& email);
// A CT-e's e-mail: the lines EmailDestinatario, ChaveNota, Assunto, Texto, AnexaPDF (then EmailCCo
// and EmailCC), values as they are, empty ones left out, each followed by CR LF; the whole text
// URL-encoded once is the single body line.
RequisicaoManager emailCTe(const EmailDocumento& email);
// The letter's PDF address and its printing on a printer of the server's machine (an empty
// printer name is the manager's default printer).
RequisicaoManager imprimePDFCCe(const QString& chave);
RequisicaoManager imprimeImpressoraCCe(const QString& chave, const QString& impressora);

// MDF-e events.
struct EventoMDFe {
    QString chave;
    QString dhEvento;
    QString protocolo;
    int sequencia = 1; // the event's sequence among the manifest's events of its kind
};
RequisicaoManager encerraMDFe(const EventoMDFe& e, const QString& dataEncerramento, const QString& codigoUf,
                              const QString& codigoMunicipio);
RequisicaoManager incluiCondutorMDFe(const EventoMDFe& e, const QString& nome, const QString& cpf);
// The manifest's e-mail: the name=value lines (empty values left out), each followed by CR LF,
// and that whole text URL-encoded once more as the single body line.
RequisicaoManager emailMDFe(const EmailDocumento& email);

} // namespace CatalogoManager

class ManagerEDoc {
public:
    ManagerEDoc();

    // Sets the address, the Cookie line and the delimiter. Throws ErroManager for a host that
    // names another scheme.
    void configurar(const ParametrosManager& parametros);

    // The Cookie line's value for these settings (every value percent-encoded).
    static QByteArray linhaCookie(const ParametrosManager& parametros);

    // "http://host:porta" (or https), no trailing slash.
    const QString& ServerURL() const { return serverUrl_; }
    const QString& delimitador() const { return delimitador_; }

    net::HttpClient& cliente() { return http_; }
    // Trust this PEM file of certificate authorities for https (tests); the system's otherwise.
    void setCaFile(const QString& path) { http_.setCaFile(path); }

    // Runs a request of the catalogue and returns the answer's text. No answer or an HTTP error
    // status throws ErroManager with the path and the reason (never the Cookie).
    QString executar(const RequisicaoManager& requisicao);
    // The same, the answer's bytes as received (for answers checked before they are decoded).
    QByteArray executarBytes(const RequisicaoManager& requisicao);
    QString get(const QString& caminho);
    QString post(const QString& caminho, const QByteArray& corpo);

    // The request's path without its query, for progress lines.
    static QString descricao(const RequisicaoManager& requisicao);

private:
    net::HttpResponse trocar(bool post, const QString& caminho, const QByteArray& corpo);
    net::HttpRequest montar(bool post, const QString& caminho, const QByteArray& corpo);

    net::HttpClient http_;
    QString serverUrl_;
    QString delimitador_;
    QByteArray cookie_;
    // The component's content type: HTML until the first form post, form-encoded after it.
    QByteArray contentType_ = "text/html";
};

// The exception marker of an answer (any letter case).
bool contemExcecao(const QString& retorno);
// The error text of an exception answer: its class, one blank and the rest of the answer; one
// blank and the whole answer when it holds no delimiter.
QString textoExcecao(const QString& retorno, const QString& delimitador);

// The value of a name=value line of a configuration answer (the name compared without regard to
// case); empty when absent.
QString valorConfiguracaoManager(const QString& resposta, const QString& nome);

} // namespace zorva
