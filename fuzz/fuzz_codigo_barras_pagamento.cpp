// The utility and tax bar code of a payment modality on any text, as typed, pasted or read by a
// bar-code reader, and the reader's bytes cut into codes. Properties of the cut: no code holds a
// line end, what is left holds none, and the codes with their line ends give back the bytes
// consumed. Properties of the code: nothing crashes; a code is taken only with 44 digits and its
// general check digit right; each block of its typeable line is 12 digits ending in its own
// check digit; the value is positions 5-15 in cents; joining the first eleven digits of the
// blocks gives the code back; a code with one digit changed is never taken with the same line.
#include "FuzzCheck.h"

#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "shell/LeitorCodBar.h"

#include <cstdint>

using namespace zorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray pendente = bytes;
    const QStringList pacotes = CortaPacotes(pendente);
    QByteArray consumidos;
    for (const QString& pacote : pacotes) {
        fuzz::check(!pacote.contains(QStringLiteral("\r\n")), "a code holds a line end");
        consumidos += pacote.toLatin1() + "\r\n";
    }
    fuzz::check(!pendente.contains("\r\n"), "a line end was left uncut");
    fuzz::check(pendente.isEmpty() || bytes == consumidos + pendente, "the cut lost or added bytes");

    const QString texto = QString::fromUtf8(bytes);
    const QDateTime emissao(QDate(2026, 1, 1), QTime());
    const AnaliseCodBarFEBRABAN analise = AnalisaCodBarFEBRABAN(texto, emissao);
    if (texto.size() != 44) {
        fuzz::check(analise.falha == FalhaCodBarFEBRABAN::Quantidade, "a code of another length was not refused");
        return 0;
    }
    if (analise.falha != FalhaCodBarFEBRABAN::Nenhuma) {
        fuzz::check(!MensagemFalhaCodBar(analise.falha).isEmpty(), "a refusal without a message");
        return 0;
    }
    const TCodBarFEBRABAN& codigo = analise.codigo;
    fuzz::check(SoDigitos(codigo.codigoBarra), "a code with a non-digit was taken");
    const int modulo = ModuloCodBar(codigo.codigoBarra);
    const QString blocos[] = {codigo.linhaDigitavelBloco1, codigo.linhaDigitavelBloco2, codigo.linhaDigitavelBloco3,
                              codigo.linhaDigitavelBloco4};
    QString refeito;
    for (const QString& bloco : blocos) {
        fuzz::check(bloco.size() == 12 && SoDigitos(bloco), "a block is not 12 digits");
        fuzz::check(bloco[11].digitValue() == DigitoBlocoCodBar(bloco, modulo), "a block's check digit is wrong");
        refeito += bloco.left(11);
    }
    fuzz::check(refeito == codigo.codigoBarra, "the blocks do not give the code back");
    fuzz::check(qRound64(codigo.Valor * 100) == codigo.codigoBarra.mid(4, 11).toLongLong(), "the value is not 5-15");
    fuzz::check(!codigo.DataVencimento.isValid() || codigo.DataVencimento.date() >= emissao.date(),
                "a due date before the emission was kept");
    fuzz::check(TemVencimentoCodBar(texto, emissao) == codigo.DataVencimento.isValid(),
                "the due-date test disagrees with the split");
    QString trocado = texto;
    trocado[3] = QChar(u'0' + (trocado[3].digitValue() + 1) % 10);
    fuzz::check(AnalisaCodBarFEBRABAN(trocado, emissao).falha == FalhaCodBarFEBRABAN::Digito,
                "a wrong general check digit was taken");
    return 0;
}
