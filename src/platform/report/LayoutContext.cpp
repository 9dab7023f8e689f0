/*
 * Works out what a field shows at the moment of printing. Both value and text turn the dataset
 * name into a source, give nothing on an empty row, prefer the value kept in the snapshot, and
 * otherwise read the live source.
 */
#include "LayoutContext.h"

#include "DataSource.h"
#include "ReportError.h"

namespace zorva::report {

DataSource* LayoutContext::resolve(const QString& dataset) const
{
    if (dataset.isEmpty()) {
        if (!current)
            throw ReportError(QStringLiteral("Campo sem conjunto de dados no relatório."));
        return current;
    }
    return lookup(dataset);
}

const std::pair<QVariant, QString>* LayoutContext::kept(DataSource* source, const QString& field) const
{
    if (!snapshot || source != main)
        return nullptr;
    // Keys are looked up in upper case; a field the snapshot lacks falls back to the live source.
    const auto it = snapshot->find(field.toUpper());
    return it == snapshot->end() ? nullptr : &it->second;
}

QVariant LayoutContext::value(const FieldRef& ref) const
{
    DataSource* source = resolve(ref.dataset);
    if (emptyRow && source == current)
        return {};
    if (const auto* k = kept(source, ref.field))
        return k->first;
    return source->value(ref.field);
}

QString LayoutContext::text(const FieldRef& ref, const QString& mask) const
{
    // The mask needs the raw value, and value() repeats the empty-row and snapshot checks.
    if (!mask.isEmpty())
        return formatValue(value(ref), mask);
    DataSource* source = resolve(ref.dataset);
    if (emptyRow && source == current)
        return {};
    if (const auto* k = kept(source, ref.field))
        return k->second;
    return source->displayText(ref.field);
}

} // namespace zorva::report
