#pragma once
// What the point-of-sale operations of the manager screen and the SAT client share: a coupon on
// its way out, the manager's service status, how a coupon is sent, where the settings come from,
// who is sending, and the readers of the manager's answers about coupons (status, consult line,
// returned XML), which work on text alone.
#include "edoc/manager/RetornoManager.h"

#include <QString>
#include <QStringList>

namespace zorva {

// The point of sale's database: the connection of this name that the point-of-sale program
// registers before it calls the screen (db::Connection::byName).
inline const QString kConexaoPDV = QStringLiteral("DBXConnection");

// Send the coupon as NFC-e (the manager's "nfce" paths), as NF-e ("nfe" paths) or as CF-e (SAT).
enum TTipoEnvioNFCe { teNFCE, TeNFE, TeCFE };
// Manager settings from the company's NF-e parameters (host database) or from the point of sale's.
enum TTipoConexao { tcBDE, tcDBE };
// Who sends: the point-of-sale program, this manager screen, a background sender.
enum TOrigemEnvio_Log { oePDV, oeGerenciadoreDOC, oeThreadEnvio };

// One coupon on its way out: its ID_CUPOM, the TX2 lines built for it, key and state.
struct TNFCe {
    double id_NFCe = 0;
    QStringList NFCe;
    QString chave_acesso;
    QString situacao;
    QString descricao_situacao;
    TTipoEnvioNFCe TipoEnvio = teNFCE;
};

// The manager's service status: environment, SCAN state, tax-authority state, current mode.
struct TStatusNFCe {
    QString Ambiente;
    QString SitScan;
    QString SitSefaz;
    int Modo = 0;
};

// The status reply of the NFC-e service (nfe false) or of the NF-e service (nfe true) read into
// `anterior`: a mode word the reader does not know leaves its Modo.
TStatusNFCe lerStatusNFCe(const QString& retorno, bool nfe, TStatusNFCe anterior = {});

// One consult line about a coupon split at the delimiter, its state word mapped to the letter and
// the open outcomes forced to "P" (the state's description is left to the caller).
TRetornoManager lerLinhaConsultaNFCe(const QString& retorno, const QString& delimitador, double idCupom);

// The XML of a consult answer without its CDATA wrapper and line-delimiter marker.
QString limparXMLRetorno(const QString& xml);

// Accented letters replaced by plain ones ("º" and "ª" by a full stop); the length is kept.
QString ReplaceCaracteres(const QString& value);

} // namespace zorva
