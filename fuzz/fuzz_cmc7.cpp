// The cheque reader's byte stream: the frame reader over the bytes split at points the input
// chooses, and the line parser on every frame. Properties: a line the parser accepts is 30
// digits whose fields are its own slices; a frame never holds the start or stop strings; feeding
// the same bytes whole gives the same frames as feeding them in chunks.
#include "FuzzCheck.h"

#include "receivables/U_Recebimento_Titulo/LeituraCheque.h"

#include <cstdint>

using namespace zorva;

namespace {

void checkLine(const QString& line)
{
    try {
        const LinhaCheque cheque = CortaLinhaCheque(line);
        fuzz::check(cheque.codigoBarra.size() == kDigitosLinhaCheque, "accepted line is not 30 digits");
        for (const QChar c : cheque.codigoBarra)
            fuzz::check(c >= u'0' && c <= u'9', "accepted line holds a non-digit");
        fuzz::check(cheque.banco == cheque.codigoBarra.mid(0, 3) && cheque.agencia == cheque.codigoBarra.mid(3, 4)
                        && cheque.cheque == cheque.codigoBarra.mid(11, 6) && cheque.conta == cheque.codigoBarra.mid(19, 10),
                    "fields are not slices of the line");
    } catch (const LinhaChequeInvalida&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the chunk length; the rest is the stream.
    const size_t chunk = size_t(data[0] % 16) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QuadrosCmc7 whole;
    const QStringList all = whole.recebe(stream);
    QuadrosCmc7 split;
    QStringList chunks;
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(chunk))
        chunks << split.recebe(stream.mid(at, qsizetype(chunk)));
    if (stream.size() <= 4096)
        fuzz::check(all == chunks, "frames depend on how the bytes were split");
    for (const QString& frame : all) {
        fuzz::check(!frame.contains(QStringLiteral("\x02<")) && !frame.contains(QStringLiteral(":\x03")),
                    "frame holds a start or stop string");
        checkLine(frame);
    }
    checkLine(QString::fromLatin1(stream));
    return 0;
}
