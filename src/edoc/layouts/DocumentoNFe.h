#pragma once
// The NF-e on its way to the manager and the rules of its TX2 text that need no screen: the
// individual issuer's series range, the payment-code gate of technical note 2020.006, the e-mail
// lines, the check of the finished text against the taxpayer manual's mandatory tags and sizes,
// and the storage of the text in the NF-e row.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zorva {

// One NF-e on its way to the manager (the builder fills NFe; the send owns it).
struct TNFe {
    int id_nota = 0;
    QStringList NFe;
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
};

// An individual issuer (TIPO_PESSOA "F") may only use the series 920 to 969; raises the message
// otherwise. A series that is not a number raises the conversion error.
void validarSerieEmitentePessoaFisica(const QString& tipoPessoa, const QString& serie);

// The payment codes 16, 17, 18 and 19 are refused before the note's reference date.
bool codigoPagamentoAntesDaVigencia(const QString& codigoPagamento, const QDate& hoje, const QDateTime& referencia);

// The e-mail lines of an NF-e: the recipient's addresses (else the carrier's) after
// "EmailDestinatario=", the carrier's in "EmailCCo=" when both exist, the subject, text and PDF
// flag when any address exists; nothing without addresses.
QStringList linhasEmailNFe(const QString& destinatario, const QString& transportadora, const QString& numero);

// The finished text checked against the taxpayer manual: every mandatory tag present and filled,
// no value longer than its tag allows, every item with an ICMS tax code. Raises a message naming
// the NF-e (its number) and the tag.
void validarTextoNFe(const QStringList& linhas, const QString& numero);

// Stores the NF-e's lines in ZORVA_NFE.NOTA_FISCAL.ARQUIVO_TX2; a failure is swallowed (the
// stored text is only a record of the attempt).
void gravarTX2NFe(const TNFe& nfe);

} // namespace zorva
