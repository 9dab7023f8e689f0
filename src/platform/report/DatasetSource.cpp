#include "DatasetSource.h"

#include "Report.h"
#include "ReportError.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

namespace zorva::report {

void DatasetSource::first()
{
    if (!dataset_.Active())
        dataset_.Open();
    dataset_.First();
}

void DatasetSource::next() { dataset_.Next(); }

bool DatasetSource::eof() const { return !dataset_.Active() || dataset_.Eof(); }

db::Field& DatasetSource::field(const QString& name) const
{
    if (db::Field* found = dataset_.FindField(name))
        return *found;
    throw ReportError(QStringLiteral("Campo não encontrado: %1").arg(name));
}

QVariant DatasetSource::value(const QString& name) const { return field(name).Value(); }

// A grid shows "(MEMO)" for a memo; a report prints its text.
QString DatasetSource::displayText(const QString& name) const
{
    const db::Field& f = field(name);
    return f.DataType() == db::FieldType::Memo ? f.AsString() : f.DisplayText();
}

void DatasetSource::reopen()
{
    dataset_.Close();
    dataset_.Open();
}

void bindDataset(Report& report, const QString& name, db::Dataset& dataset)
{
    report.bind(name, std::make_shared<DatasetSource>(dataset));
}

} // namespace zorva::report
