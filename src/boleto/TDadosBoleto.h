#pragma once
// One boleto PDF downloaded from the boleto-registration service, as its client hands it to the
// boleto log: the title, its value, the file's name and bytes. Origin and justification travel
// apart; the two fields of the same names stay empty.
#include <QByteArray>
#include <QString>

namespace zorva {

struct TDadosBoleto {
    double sequencialTitulo = 0;
    double valorBoleto = 0;
    QString nomeArquivo;
    QString origem;
    QString justificativa;
    QByteArray arquivoBoleto;
};

// Logs the downloaded boleto: origin "FINANCEIRO" as "M" and "GESTAO_VENDAS" as "A", each with
// the justification; any other origin leaves both empty. A database error is shown in a message
// box and the caller goes on.
void GravaBoletoPlugBoleto(const TDadosBoleto& dados, const QString& origem, const QString& justificativa);

} // namespace zorva
