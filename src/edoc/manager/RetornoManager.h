#pragma once
// The manager server's consult answers: one line per document, its fields separated by the
// company's delimiter in the order the request's Campos asked for them. This unit splits a line
// into a TRetornoManager, maps the server's state word to the document-state letter (with the
// overrides for answers that leave the outcome open and for contingency), cuts the XML out of the
// last field and writes the CT-e result line of the log.
//
// An answer is checked as a whole before any line is read (checarRespostaConsulta): an empty
// answer, one without the delimiter, one that is not UTF-8, one too big to be a consult answer or
// a line with fewer fields than asked is refused with a clear message, so that no document state
// is ever written from a half-read answer.
#include <QByteArray>
#include "platform/ui/Colors.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorva {

struct TRetornoManager {
    double id_documento = 0;
    QString protocolo;
    QString chaveAcesso;
    QString digitoChaveAcesso;
    QString formaEmissao;
    QString modeloDocumento;
    QString codigoRetorno;
    QString descricaoRetorno;
    QString situacao;
    QString descricaoSituacao;
    QString eMailEnviado;
    QString destinatariosEmail;
    QString dataCancelamento;
    QString dataAutorizacao;
    QString numero_documento;
    QString serie_documento;
    QString protocoloCancelamento;
    QString dataEncerramento;
    QString protocoloEncerramento;
    QString xmlDestinatario;
    QString descricaoFormaEmissao;
    QString retorno_completo;
    bool EPEC = false;

    friend bool operator==(const TRetornoManager&, const TRetornoManager&) = default;
};

// The page of the manager screen in view decides how a line ends and how a state is described.
enum class PaginaRetorno { NFe, CTe, MDFe, NFSe };

// Largest consult answer read (a lot of CT-es with their authorised XML fits many times over).
inline constexpr qsizetype kTamanhoMaximoResposta = 8 * 1024 * 1024;

// The lines of a consult answer, or why it cannot be read. camposMinimos is the number of
// fields the request asked for (every line must hold at least that many minus one delimiters,
// the last field being allowed to end the line without one).
struct RespostaConsulta {
    QStringList linhas;
    QString erro; // empty when the answer can be read
    bool valida() const { return erro.isEmpty(); }
};
RespostaConsulta checarRespostaConsulta(const QByteArray& resposta, const QString& delimitador, int camposMinimos);

// Fields asked by the CT-e consults: by lot (with the XML) and by key.
inline constexpr int kCamposConsultaLoteCTe = 13;
inline constexpr int kCamposConsultaChaveCTe = 11;
inline constexpr int kCamposConsultaChaveNFe = 12;
inline constexpr int kCamposConsultaChaveMDFe = 14;

class LeitorRetornoManager {
public:
    // descricaoSituacao: the description of a state letter (the database's descricao_situacao).
    LeitorRetornoManager(QString delimitador, PaginaRetorno pagina,
                         std::function<QString(const QString&)> descricaoSituacao);

    // Split and state mapping of one line. Errors raise "Atenção! O Manager eDoc encontrou
    // problemas com este documento! Verifique! " and a line break before their text.
    TRetornoManager interpretarRetornoManager(const QString& linha, double id) const;

    // The whole treatment of one answer line: contingency recognition by the emission mode's
    // description, the split (or, with consultarNovamente, the consult by key through
    // consultarPorChave), the EPEC note and the contingency overrides. Errors raise "Atenção! O
    // Manager eDoc encontrou problemas com esta NFe! Verifique! " (on the CT-e page: "... com este
    // documento! ...") and a line break before their text.
    TRetornoManager processarRetornoManager(
        double id, const QString& chave, bool consultarNovamente, const QString& descricaoFormaEmissao,
        const QString& linha,
        const std::function<TRetornoManager(const QString& chave, double id)>& consultarPorChave = {}) const;

    // The XML of an answer field: without its 9-character wrapper, up to and including the
    // closing tag of the processed document (cteProc on the CT-e page, nfeProc elsewhere); empty
    // without that tag.
    QString extrairXmlProc(const QString& campo) const;

private:
    QString delimitador_;
    PaginaRetorno pagina_;
    std::function<QString(const QString&)> descricaoSituacao_;
};

// The state letter of a server word (compared in upper case), before the overrides.
QString letraSituacao(const QString& palavra, const QString& descricaoRetorno, bool epec);
// The "P" overrides: answers of the authority that leave the outcome open.
bool retornoPendente(const QString& descricaoRetorno);

QString extrairXmlEventoCTe(const QString& campo);
// The access keys of an MDF-e lot answer, one per line: a line holding "999" or "CONTINGÊNCIA"
// (any case) starts with the key, any other line loses its first field first; the key ends at the
// next delimiter. Lines without one give no key.
QStringList chavesLoteMDFe(const QString& resposta, const QString& delimitador);

// The MDF-e cancellation XML of a consult answer (up to and including "</procCancMDFe>"); empty
// without that tag.
QString extrairXmlCancelamentoMDFe(const QString& campo);

// The CT-e result line of the log: its text and colour.
struct LinhaLog {
    QString texto;
    ui::TColor cor;
};
LinhaLog exibirResultadoCTe(const TRetornoManager& retorno);

} // namespace zorva
