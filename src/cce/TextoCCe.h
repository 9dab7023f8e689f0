#pragma once
// The texts of a correction letter's exchange with the manager server: the cleaning of a
// corrected value, the event's TX2 lines, the event time with its numeric offset, the fields of
// the server's answers and the manager's printer list. No database, no screen: the letter screen
// and the fuzz target both use them.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorva {

// A corrected value as the event takes it: the first "ç" and then the first "Ç" without the
// cedilla; letters (accented ones too), digits, blanks and the signs @ ` < > ! # $ % ¨ & * ( ) _
// - + = { } [ ] ? ; : , . | / " ~ ^ ´ kept; a carriage return as two blanks; everything else
// (line feeds, tabs, apostrophes, other signs) dropped.
QString removeCaracteresEnter(const QString& texto);

// A corrected value as it is stored and sent: each run of line breaks and tabs one blank, then
// removeCaracteresEnter, without blanks at either end (the event's text type allows none).
QString limparValorCCe(const QString& texto);

// "YYYY-MM-DDTHH:MM:SS" and the numeric offset of the moment's time zone ("-03:00"), never a
// zone name.
QString dataHoraEvento(const QDateTime& momento);

// One item of the event.
struct ItemEventoCCe {
    QString grupoSefaz;
    QString campoSefaz;
    QString valorAlterado; // cleaned by montarEventoCCe
    qint64 numeroItemAlterado = 0;
    bool enviaSefaz = false;
};
// One observation row sent with a correction of xObs.
struct ObsContCCe {
    QString xCampo;
    QString xTexto;
};
struct EventoCCe {
    QString chave;
    QString dhEvento;
    int sequencia = 0;
    QString condicaoUso;
    QList<ItemEventoCCe> itens;
    // Asked for only when the last item sent corrects xObs.
    QList<ObsContCCe> observacoes;
};
// The last item that goes to the authority corrects the observation field (xObs).
bool ultimoItemEnviadoEhObservacao(const QList<ItemEventoCCe>& itens);
// The event schema takes a corrected value of 1 to 500 Latin-1 characters once cleaned
// (limparValorCCe): the message for the first item sent that does not fit, empty when every one
// fits.
QString valorForaDoEsquemaCCe(const QList<ItemEventoCCe>& itens);
// The event's TX2 lines, from "formato=tx2" to "SALVAR". Numbers are written in plain decimal
// whatever the workstation's settings.
QStringList montarEventoCCe(const EventoCCe& evento);

// Field n (from 1) of an answer: the text before its closing delimiter; empty when the field has
// no closing delimiter.
QString campoRetornoCCe(const QString& retorno, const QString& delimitador, int n);
// The text after the nth delimiter; empty when there are fewer.
QString restoRetornoCCe(const QString& retorno, const QString& delimitador, int n);

// An answer that holds "EXCEPTION" anywhere: its text after the first and then the next
// delimiter (the error the user sees). False for any other answer.
bool excecaoRetornoCCe(const QString& retorno, const QString& delimitador, QString& erro);

// The answer of the CT-e consult: reason third, state fourth.
struct ConsultaCTeCCe {
    QString motivo;
    QString situacao;
};
ConsultaCTeCCe lerConsultaCTeCCe(const QString& retorno, const QString& delimitador);

// The answer of a transmission: "AUTORIZADA", protocol, third field, rest; or another state
// whose third field replaces the state, with the rest as its reason.
struct TransmissaoCCe {
    bool autorizada = false;
    QString situacao;
    QString protocolo;
    QString terceiro;
    QString resto;
};
TransmissaoCCe lerTransmissaoCCe(const QString& retorno, const QString& delimitador);

// The answer of the event consult: the protocol of the accepted event of that sequence, empty
// when the authority holds none.
QString lerConsultaEventoCCe(const QString& retorno, const QString& delimitador);

// The manager's printers: the text cut at ";", each piece trimmed, empty pieces left out. The
// preferred printer's position counts only the entries listed (the last match wins); -1 when
// none matches.
QStringList impressorasEDoc(const QString& texto);
int posicaoImpressora(const QStringList& impressoras, const QString& preferida);

} // namespace zorva
