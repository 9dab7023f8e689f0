#pragma once
// Answers of the manager server that the screen reads outside the consults: the service status of
// a document kind and the answer of a CT-e cancellation. Both come from the server as text; a
// reader never fails, it leaves out what the answer does not hold.
#include <QString>

namespace zorva {

// "status": "AMBIENTE=" environment, "MODOATUAL=" mode, "SCAN=" four characters and the SCAN
// service's state, "NORMAL=" four characters and the normal service's state, then
// "[Estatística]"; values separated by "|", ";" or line breaks.
struct StatusServico {
    QString ambiente;
    QString modo;  // the mode word, cut as the CT-e reading cuts it ("Normal", "FSDA", "SVCRS", ...)
    QString scan;
    QString sefaz;
};
StatusServico lerStatusCTe(const QString& retorno);

// The MDF-e reading of the same answer: the mode is the first 6 characters after "MODOATUAL="
// when its first 10 hold "NORMAL" (any case), else the first 12, trimmed; no SCAN state.
StatusServico lerStatusMDFe(const QString& retorno);

// The entry of the CT-e mode selector a mode word selects ("Normal" 0, "FSDA" 1, "SVCRS" 2,
// "SVCSP" 3), compared without regard to letter case; -1 for any other word.
int entradaModoCTe(const QString& modo);

// The NF-e reading of the same answer: line breaks read as blanks, the mode the whole text between
// "MODOATUAL=" and "SCAN=". The entry of the NF-e mode selector it selects ("Normal" 0, "FSDA" or
// "FS" 1, "SVCAN" or "SVCRS" 2, "EPEC" 3), compared without regard to letter case; -1 otherwise.
StatusServico lerStatusNFe(const QString& retorno);
int entradaModoNFe(const QString& modo);

// A CT-e cancellation answer: protocol, code and message, cut at the delimiter (the message is
// the rest of the answer, delimiters included).
struct RetornoCancelamento {
    QString protocolo;
    QString codigo;
    QString mensagem;
};
RetornoCancelamento lerRetornoCancelamentoCTe(const QString& retorno, const QString& delimitador);

} // namespace zorva
