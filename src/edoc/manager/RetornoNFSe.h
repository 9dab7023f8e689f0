#pragma once
// The manager's answers on the NFS-e page: the lot answer, one line per RPS (a handle and its
// text, or the message that the city already holds the RPS), and the NFS-e consult line, whose
// fields are protocol, integration id, reason, state, e-mail flag, addresses, dates, RPS number,
// series and cancellation protocol (no status code).
#include "edoc/manager/RetornoManager.h"

#include <QString>
#include <QStringList>

namespace zorva {

// The lines of a lot answer, as the manager ends them (CR LF or LF).
QStringList linhasRespostaLoteNFSe(const QString& resposta);

// The line says the manager already holds that RPS ("EspdManNFSeJaExiste", any letter case).
bool rpsJaExisteNFSe(const QString& linha);

// The RPS number and series such a line names: the texts after "rps(" and "série(" up to the
// next ")" (any letter case; the rest of the line when no ")" follows; empty when absent).
struct RpsExistente {
    QString numero;
    QString serie;
};
RpsExistente rpsExistenteNFSe(const QString& linha);

// The handle of a lot answer line: the text before its first delimiter, trimmed (empty ends the
// reading of the answer).
QString handleLoteNFSe(const QString& linha, const QString& delimitador);

// A consult line read with the common parser, an empty code put in its place so that the reason
// and the state land in their own fields; the integration id becomes id_documento (0 when it is
// not a whole number), "REGISTRADA" and "PENDENTE" (any letter case) become "D", and an empty
// reason takes the state's description.
TRetornoManager interpretarRetornoNFSe(const LeitorRetornoManager& leitor, const QString& linha,
                                       const QString& delimitador);

// The consult found the NFS-e: its answer does not say "NENHUM" (any letter case).
bool encontrouNFSe(const QString& resposta);

} // namespace zorva
