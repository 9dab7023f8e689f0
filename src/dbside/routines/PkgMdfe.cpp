// ZORVA_FIS.PKG_MDFE: captions of the manifest's states, emission modes and emitter kinds; and
// ZORVA_NFE.CHAVE_ACESSO_CONTINGENCIA, the bar-code segment of an invoice issued on security
// paper (FS-DA) that a manifest names beside the invoice's key.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <map>

namespace zorva::dbside {

namespace {

QVariant caption(const std::map<QString, const char*>& captions, const QVariant& code)
{
    const auto it = code.isNull() ? captions.end() : captions.find(code.toString().trimmed());
    return it == captions.end() ? QVariant() : QVariant(QString::fromUtf8(it->second));
}

// Mod-11 check digit of a digit string (weights 2 to 9 from the right; 0 for 10 and 11).
int checkDigit(const QString& digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = 11 - sum % 11;
    return rest >= 10 ? 0 : rest;
}

} // namespace

void registerPkgMdfe(db::RoutineRegistry& r)
{
    // A null or empty state is a manifest in typing.
    r.add("ZORVA_FIS.PKG_MDFE.DESCRICAO_SITUACAO", [](db::Connection&, db::RoutineArgs& a) {
        static const std::map<QString, const char*> captions{
            {QStringLiteral("D"), "Digitação"}, {QStringLiteral("P"), "Processamento"}, {QStringLiteral("A"), "Autorizado"},
            {QStringLiteral("C"), "Cancelado"}, {QStringLiteral("G"), "Denegado"},      {QStringLiteral("E"), "Encerrado"}};
        const QVariant s = db::argument(a, 0);
        return caption(captions, s.toString().trimmed().isEmpty() ? QVariant(QStringLiteral("D")) : s);
    });
    r.add("ZORVA_FIS.PKG_MDFE.DESCRICAO_FORMA_EMISSAO", [](db::Connection&, db::RoutineArgs& a) {
        static const std::map<QString, const char*> captions{{QStringLiteral("1"), "Normal"},
                                                             {QStringLiteral("2"), "Contingência"}};
        return caption(captions, db::argument(a, 0));
    });
    r.add("ZORVA_FIS.PKG_MDFE.DESCRICAO_TIPO_EMITENTE", [](db::Connection&, db::RoutineArgs& a) {
        static const std::map<QString, const char*> captions{{QStringLiteral("1"), "Prestador de serviço de transporte"},
                                                             {QStringLiteral("2"), "Transportador de Carga Própria"},
                                                             {QStringLiteral("3"), "Prestador de serviço de transporte que emitirá CT-e Globalizado"}};
        return caption(captions, db::argument(a, 0));
    });
    // The 36 digits of the FS-DA bar code of an invoice issued in mode 5: its state code and
    // issuer CNPJ (from its key), the mode, a zero value, the two tax flags, the day of issue
    // and a mod-11 digit. NULL for an invoice in another mode or without a key.
    r.add("ZORVA_NFE.CHAVE_ACESSO_CONTINGENCIA", [](db::Connection& c, db::RoutineArgs& a) -> QVariant {
        db::Query q(c, QStringLiteral("SELECT CHAVE_ACESSO, TO_CHAR(DATA_EMISSAO, 'DD') FROM ZORVA_NFE.NOTA_FISCAL "
                                      "WHERE ID_NOTA_FISCAL = :id AND FORMA_EMISSAO = 5"));
        q.bind(QStringLiteral("id"), db::argument(a, 0));
        q.exec();
        if (!q.next() || q.value(0).toString().size() != 44)
            return {};
        const QString chave = q.value(0).toString();
        const QString digits = chave.left(2) + QStringLiteral("5") + chave.mid(6, 14) + QString(14, QLatin1Char('0'))
                               + QStringLiteral("22") + q.value(1).toString().rightJustified(2, QLatin1Char('0'));
        return digits + QString::number(checkDigit(digits));
    });
}

} // namespace zorva::dbside
