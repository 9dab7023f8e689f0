#include "U_FaixaNossoNumero.h"

#include "U_MensagemNossoNumero.h"
#include "platform/ui/QtInteraction.h"

#include "cte/U_CteApoio.h"
#include "shell/U_Preview.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Guard.h"

namespace zorva {

namespace {

const QString kSqlFaixa = QStringLiteral(
    "SELECT /*PRG# 4405*/ NVL(B.TIPO_NUMERACAO_BOLETO, 'B') TIPO_NUMERACAO_BOLETO,\n"
    "       DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', NVL(B.NUMERO_BOLETO, 0), 'C', NVL(C.NUMERO_BOLETO, 0), NULL)\n"
    "         NUMERO_BOLETO,\n"
    "       B.NOME NOME_BANCO,\n"
    "       C.NUMERO_CONTA || '-' || C.DIGITO || '(' || C.NOME || ')' NOME_CONTA,\n"
    "       C.NOSSO_NUMERO_INI, C.NOSSO_NUMERO_FIM, C.FLAG_MENSAGEM, C.QUANTIDADE_RESTA_MSG\n"
    "  FROM ZORVA_FIN.BANCO B\n"
    "  JOIN ZORVA_FIN.AGENCIA A ON A.CODIGO_BANCO = B.CODIGO_BANCO\n"
    "  JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    " WHERE B.CODIGO_BANCO = :CODIGO_BANCO AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_NUMERO_CONTA");

// A number as the general float-to-text conversion writes it: a whole number without decimals.
QString numero(double valor)
{
    return QString::number(valor, 'g', 15);
}

void mostraMensagem(const QString& texto, const QVariant& conta)
{
    TTemporario<TF_MensagemNossoNumero> mensagem(F_MensagemNossoNumero, new TF_MensagemNossoNumero());
    // Each carriage return of the message starts a line of the label.
    mensagem->lblMensagem->setCaption(ui::messageLines(texto));
    mensagem->SeqNumeroConta = conta;
    mensagem->ShowModal();
}

} // namespace

bool VerificaFaixaNossoNumero(const QVariant& codigoBanco, const QVariant& seqNumeroConta)
{
    bool esgotada = false;
    try {
        const auto faixa = AbreConsultaParametros(kSqlFaixa, {{QStringLiteral("CODIGO_BANCO"), codigoBanco},
                                                              {QStringLiteral("SEQ_NUMERO_CONTA"), seqNumeroConta}});
        if (faixa->IsEmpty() || faixa->FieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).IsNull())
            return false;
        const double n = faixa->FieldByName(QStringLiteral("NUMERO_BOLETO")).AsFloat();
        const double f = faixa->FieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).AsFloat();
        const double q = faixa->FieldByName(QStringLiteral("QUANTIDADE_RESTA_MSG")).AsFloat();
        const bool porBanco = faixa->FieldByName(QStringLiteral("TIPO_NUMERACAO_BOLETO")).AsString() == QLatin1String("B");
        const QString conta = faixa->FieldByName(QStringLiteral("NOME_CONTA")).AsString();
        const auto texto = [&](const QString& inicio, const QString& fim) {
            return inicio + (porBanco ? fim : QStringLiteral("da conta corrente ") + conta + u' ' + fim) + u'\r'
                + QStringLiteral("Nosso-Número: ") + u'\r' + QStringLiteral(" Atual  -> ") + numero(n + 1) + u'\r'
                + QStringLiteral(" Limite -> ") + faixa->FieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).AsString() + u'\r'
                + u'\r' + QStringLiteral("Entre em contato com o Banco ")
                + faixa->FieldByName(QStringLiteral("NOME_BANCO")).AsString() + QStringLiteral(", para obter uma nova faixa.");
        };
        if (n + 1 >= f) {
            esgotada = n + 1 > f;
            mostraMensagem(texto(QStringLiteral("A faixa de nosso-número "), QStringLiteral("acabou!")), seqNumeroConta);
        } else if (n + q >= f && faixa->FieldByName(QStringLiteral("FLAG_MENSAGEM")).AsInteger() == 1) {
            mostraMensagem(texto(QStringLiteral("A faixa de nosso-número atual "), QStringLiteral("está acabando!!")),
                           seqNumeroConta);
        }
    } catch (...) {
        // A range that could not be checked is no range to number boletos on.
        ui::handleException(std::current_exception());
        return true;
    }
    return esgotada;
}

} // namespace zorva
