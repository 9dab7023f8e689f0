#pragma once
// The data a paper invoice's layout prints: the invoice (Q_NotaFiscal, parameter id_nota_fiscal)
// with its layout, category and the texts the forms carry, and its items (Q_ItemNota, same
// parameter). The printing binds them to the layout as RBpp_NotaFiscal and RBpp_ItemNota; the
// layout editor offers the same fields to the designer.
#include <QString>
#include <QStringList>

namespace zorva {

const QString& SqlNotaFiscalFormulario();
const QString& SqlItemNotaFormulario();

inline const QString kPipelineNotaFiscal = QStringLiteral("RBpp_NotaFiscal");
inline const QString kPipelineItemNota = QStringLiteral("RBpp_ItemNota");

} // namespace zorva
