#include "LeituraCheque.h"

#include "shell/U_Rotinas.h"

namespace zorva {

namespace {

const QByteArray kInicio("\x02<");
const QByteArray kFim(":\x03");
const qsizetype kMaximoPendente = 4096;

// The check digit at `posicao` guards the digits from `de` to `ate` (positions from 1).
struct Grupo {
    int de;
    int ate;
    int posicao;
};

// Bank and agency are guarded by the digit after the cheque's type; compensation, number and
// type by the digit after the agency; the account by the last digit.
constexpr Grupo kGrupos[] = {{9, 18, 8}, {1, 7, 19}, {20, 29, 30}};

} // namespace

LinhaCheque CortaLinhaCheque(const QString& linha)
{
    const QString limpa = LimpaLeituraCheque(linha);
    if (limpa.size() != kDigitosLinhaCheque)
        throw LinhaChequeInvalida("Quantidade de caracteres inválida para o código de barras !");
    for (const QChar c : limpa)
        if (c < u'0' || c > u'9')
            throw LinhaChequeInvalida("Código de barras do cheque inválido: só são aceitos dígitos !");
    for (const Grupo& g : kGrupos)
        if (DigitoModulo(limpa.mid(g.de - 1, g.ate - g.de + 1), 10) != limpa[g.posicao - 1].digitValue())
            throw LinhaChequeInvalida("Código de barras do cheque inválido: dígito verificador não confere !");
    return {limpa.mid(0, 3), limpa.mid(3, 4), limpa.mid(11, 6), limpa.mid(19, 10), limpa};
}

QStringList QuadrosCmc7::recebe(const QByteArray& bytes)
{
    pendente_ += bytes;
    QStringList linhas;
    for (;;) {
        const qsizetype inicio = pendente_.indexOf(kInicio);
        if (inicio < 0) {
            // Keep a last STX: the "<" of its start string may be in the next read.
            pendente_ = pendente_.endsWith('\x02') ? QByteArray("\x02") : QByteArray();
            break;
        }
        pendente_.remove(0, inicio);
        const qsizetype fim = pendente_.indexOf(kFim, kInicio.size());
        if (fim < 0) {
            if (pendente_.size() > kMaximoPendente)
                pendente_.clear();
            break;
        }
        // A frame cut short by a new start gives way to the new one.
        const qsizetype ultimoInicio = pendente_.lastIndexOf(kInicio, fim - 1);
        linhas << QString::fromLatin1(
            pendente_.mid(ultimoInicio + kInicio.size(), fim - ultimoInicio - kInicio.size()));
        pendente_.remove(0, fim + kFim.size());
    }
    return linhas;
}

} // namespace zorva
