#include "Barcode.h"

#include "ReportError.h"

#include <memory>
#include <zint.h>

namespace zorva::report {

namespace {

int zintSymbology(Symbology symbology)
{
    return symbology == Symbology::Interleaved2of5 ? BARCODE_C25INTER : BARCODE_CODE128;
}

void check(int status, const zint_symbol& symbol, const QString& data)
{
    if (status >= ZINT_ERROR)
        throw ReportError(QStringLiteral("Código de barras inválido \"%1\": %2")
                              .arg(data, QString::fromUtf8(symbol.errtxt)));
}

} // namespace

std::vector<QRectF> encodeBarcode(Symbology symbology, const QString& data)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = zintSymbology(symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    check(ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                          int(bytes.size())),
          *symbol, data);
    check(ZBarcode_Buffer_Vector(symbol.get(), 0), *symbol, data);

    const zint_vector& vector = *symbol->vector;
    std::vector<QRectF> bars;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        bars.emplace_back(r->x / vector.width, r->y / vector.height, r->width / vector.width,
                          r->height / vector.height);
    return bars;
}

} // namespace zorva::report
