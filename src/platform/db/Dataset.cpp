#include "Dataset.h"

#include "Connection.h"
#include "DatasetPrivate.h"
#include "DbError.h"
#include "FieldConvert.h"
#include "Query.h"

#include <QScopeGuard>
#include <algorithm>

namespace zorva::db {

namespace {

FieldType fieldTypeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return FieldType::Integer;
    case ColumnType::Float: return FieldType::Float;
    case ColumnType::Text: return FieldType::String;
    case ColumnType::Date: return FieldType::DateTime;
    case ColumnType::Blob: return FieldType::Blob;
    case ColumnType::Clob: return FieldType::Memo;
    case ColumnType::Unknown: break;
    }
    return FieldType::Unknown;
}

} // namespace

// ---- Construction, connection, statement ----

Dataset::Dataset(QObject* parent)
    : QObject(parent)
    , SQL([this] {
          Close();
          d_->params.Rebuild(Params::ParseNames(SQL.Text()));
      })
    , d_(std::make_unique<Private>(*this))
{
}

namespace {

// Open datasets that read through a database, so that a connection about to change hands can
// close every dataset open on it.
std::vector<Dataset*>& openDatasets()
{
    static std::vector<Dataset*> open;
    return open;
}

void forget(Dataset* dataset)
{
    auto& open = openDatasets();
    open.erase(std::remove(open.begin(), open.end(), dataset), open.end());
}

} // namespace

void Dataset::CloseDatasetsOn(const Connection& connection)
{
    const std::vector<Dataset*> open = openDatasets();
    for (Dataset* dataset : open) {
        const bool on = dataset->d_->connection
            ? dataset->d_->connection == &connection
            : dataset->d_->databaseName.compare(connection.name(), Qt::CaseInsensitive) == 0;
        if (on)
            dataset->Close();
    }
}

Dataset::~Dataset()
{
    d_->dropPending();
    forget(this);
    d_->masterLink.SetDataSource(nullptr);
    const std::vector<DataSource*> sources = d_->sources;
    for (DataSource* source : sources)
        source->SetDataSet(nullptr);
}

void Dataset::SetConnection(Connection* connection) { d_->connection = connection; }

Connection& Dataset::GetConnection() const
{
    if (d_->connection)
        return *d_->connection;
    if (Connection* named = Connection::byName(d_->databaseName))
        return *named;
    d_->fail(QStringLiteral("Database '%1' not found").arg(d_->databaseName));
}

const QString& Dataset::DatabaseName() const { return d_->databaseName; }
void Dataset::SetDatabaseName(const QString& name) { d_->databaseName = name; }

Params& Dataset::GetParams() { return d_->params; }
Param& Dataset::ParamByName(const QString& name)
{
    if (Param* p = d_->params.FindParam(name))
        return *p;
    d_->fail(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Dataset::Private::fail(const QString& message) const
{
    const QString name = q.objectName();
    throw DbError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

void Dataset::Private::checkActive() const
{
    if (state == DatasetState::Inactive)
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::Private::checkCanModify() const
{
    if (!q.CanModify())
        fail(QStringLiteral("Cannot modify a read-only dataset"));
}

QString Dataset::Private::statementText() const
{
    return q.SQL.Text();
}

void Dataset::Private::bindParams(Query& query) const
{
    for (const QString& name : query.parameterNames()) {
        const Param* p = params.FindParam(name);
        query.bind(name, p ? p->BindValue() : QVariant());
    }
}

void Dataset::Private::paramsFromMaster()
{
    Dataset* master = masterLink.DataSet();
    if (!master || !master->Active())
        return;
    for (int i = 0; i < params.Count(); ++i) {
        Param& p = params[i];
        if (p.Bound())
            continue;
        const Field& source = master->FieldByName(p.Name());
        p.SetDataType(source.DataType());
        p.SetValue(source.Value());
        p.SetBound(false);
    }
}

// ---- Opening and closing ----

void Dataset::Open()
{
    if (Active())
        return;
    d_->fire(BeforeOpen);
    d_->fetch();
    d_->cursor = d_->view.empty() ? -1 : 0;
    d_->bof = true;
    d_->eof = d_->view.empty();
    d_->setState(DatasetState::Browse);
    if (!d_->inMemory)
        openDatasets().push_back(this);
    d_->fire(AfterOpen);
    if (!IsEmpty())
        d_->fire(AfterScroll);
}

void Dataset::Close()
{
    if (!Active())
        return;
    d_->fire(BeforeClose);
    d_->dropPending();
    d_->unprocessed = 0;
    d_->rows.clear();
    std::vector<Row*>().swap(d_->view); // a closed dataset holds nothing of its rows
    d_->editBuf.clear();
    d_->inserting = nullptr;
    d_->modified = false;
    d_->cursor = -1;
    d_->bof = d_->eof = true;
    d_->setState(DatasetState::Inactive);
    forget(this);
    d_->fire(AfterClose);
}

bool Dataset::Active() const { return d_->state != DatasetState::Inactive; }

void Dataset::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

// Opens the statement and reads its first rows. The statement stays open with the rest until
// they are asked for, on the connection's handle or on its reading handle, unless neither can
// leave a reader open (see PendingFetch) or the statement writes.
void Dataset::Private::fetch()
{
    dropPending();
    rows.clear();
    view.clear();
    unprocessed = 0;
    inferring.clear();
    if (inMemory) {
        layoutFields({});
        return;
    }
    paramsFromMaster();
    Connection& connection = q.GetConnection();
    const QString text = statementText();
    // Taken before the statement reads: a commit in between counts as one after.
    const PendingFetchStart start = startPendingFetch(connection, text);
    std::unique_ptr<Query> query;
    if (start.reader) {
        // On the reading handle; what it cannot run (something of the host's it has not) runs
        // on the connection, read whole.
        query = std::make_unique<Query>(*start.reader, text);
        bindParams(*query);
        try {
            query->exec();
        } catch (const DbError&) {
            query.reset();
        }
    }
    const bool apart = query != nullptr;
    if (!query) {
        query = std::make_unique<Query>(connection, text);
        bindParams(*query);
        query->exec();
    }
    // Sizes come as the columns' tables declare them ("VARCHAR2(30)", "NUMBER(15,2)");
    // columns of expressions have none.
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < query->columnCount(); ++i)
        columns.push_back({query->columnName(i), fieldTypeOf(query->columnType(i)), query->columnSize(i), query->columnScale(i)});
    layoutFields(columns);
    readDeclaredDates(*query);
    for (Field* f : fields)
        if (f->type_ == FieldType::Unknown && f->kind_ == FieldKind::Data)
            inferring.push_back(f);
    const bool leaveOpen = (start.mayStayOpen || apart) && query->readsOnly();
    pending = std::move(query);
    // Registered before the first handler runs: one that writes has the rest read first.
    if (leaveOpen)
        pendingOn = addPendingFetch(connection, this, start.since);
    fetchUntil(leaveOpen ? kFetchBatch : kAllRows);
}

void Dataset::Private::fetchUntil(std::size_t visible)
{
    if (stepping || processing)
        return;
    while (moreToFetch() && view.size() < visible) {
        if (unprocessed == 0)
            readMore(visible == kAllRows ? kAllRows : std::max(kFetchBatch, visible - view.size()));
        addFetched();
    }
}

void Dataset::Private::readMore(std::size_t count)
{
    if (!pending || stepping)
        return;
    stepping = true;
    const std::size_t before = rows.size();
    const auto counted = qScopeGuard([&] {
        stepping = false;
        unprocessed += rows.size() - before;
    });
    try {
        if (!readRows(*pending, count))
            dropPending();
    } catch (...) {
        dropPending();
        throw;
    }
}

// The handlers (calculated fields, the filter) run with the statement at rest: one that makes
// the session write has the rest of the statement read first (finishFetch), and those rows
// are processed after these, in order.
void Dataset::Private::addFetched()
{
    const std::size_t end = rows.size();
    const std::size_t first = end - unprocessed;
    processing = true;
    // Done with, even when a handler throws: never processed twice.
    const auto done = qScopeGuard([&] {
        processing = false;
        unprocessed -= end - first;
    });
    inferTypes(first, end);
    for (std::size_t i = first; i < end; ++i)
        calculateRow(*rows[i]);
    for (std::size_t i = first; i < end; ++i)
        if (rows[i]->status != UpdateStatus::Deleted && accepts(*rows[i]))
            view.push_back(rows[i]);
}

// Asked by the connection, inside someone else's write, commit or teardown: the rows are read
// there, and the dataset's handlers run on them when they are next asked for.
void Dataset::Private::finishFetch()
{
    readMore(kAllRows);
}

void Dataset::Private::dropPending()
{
    removePendingFetch(pendingOn, this);
    pendingOn.reset();
    pending.reset(); // the statement goes back to the connection's cache, reset
}

Field& Dataset::Private::fieldForColumn(const QString& name, std::vector<Field*>& layout)
{
    for (const auto& f : ownedFields) {
        const bool taken = std::find(layout.begin(), layout.end(), f.get()) != layout.end();
        if (!taken && f->kind_ == FieldKind::Data && f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    }
    ownedFields.push_back(std::make_unique<Field>(q, name, FieldType::Unknown, 0, FieldKind::Data));
    return *ownedFields.back();
}

// Data fields in column order, then the calculated ones. A column whose name repeats gets
// "_1", "_2", ... as the classic model names it.
void Dataset::Private::layoutFields(const std::vector<ColumnInfo>& columns)
{
    if (sameLayout(columns)) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            takeColumn(*fields[i], columns[i]);
        return;
    }
    std::vector<Field*> layout;
    QStringList names;
    for (const ColumnInfo& column : columns) {
        QString name = column.name;
        for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
            name = column.name + QStringLiteral("_%1").arg(n);
        names << name;
        Field& f = fieldForColumn(name, layout);
        takeColumn(f, column);
        layout.push_back(&f);
    }
    for (const auto& f : ownedFields) {
        if (!f->declared_ || std::find(layout.begin(), layout.end(), f.get()) != layout.end())
            continue;
        if (f->kind_ == FieldKind::Data && !inMemory)
            fail(QStringLiteral("Field '%1' not found").arg(f->name_));
        if (f->kind_ == FieldKind::Data)
            layout.push_back(f.get());
    }
    for (const auto& f : ownedFields)
        if (f->kind_ == FieldKind::Calculated)
            layout.push_back(f.get());
    for (Field* f : fields)
        f->index_ = -1;
    fields = std::move(layout);
    hasCalcFields = false;
    fieldsByName.clear();
    fieldsByOwnName.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString key = fields[i]->name_.toCaseFolded();
        if (!fieldsByName.contains(key)) {
            fieldsByName.insert(key, fields[i]);
            fieldsByOwnName.insert(fields[i]->name_, fields[i]);
        }
        fields[i]->index_ = int(i);
        hasCalcFields = hasCalcFields || fields[i]->kind_ == FieldKind::Calculated;
    }
    laidOutFrom = ownedFields.size();
}

// A field declared as a date over a column of an expression reads the column's day numbers as
// dates, as it would read a DATE column.
void Dataset::Private::readDeclaredDates(Query& query) const
{
    for (int i = 0; i < query.columnCount(); ++i) {
        if (query.columnType(i) != ColumnType::Unknown)
            continue;
        for (const auto& f : ownedFields)
            if (f->declared_ && f->kind_ == FieldKind::Data && f->type_ == FieldType::DateTime
                && f->name_.compare(query.columnName(i), Qt::CaseInsensitive) == 0)
                query.readAsDates(i);
    }
}

// A field not declared takes its type and size from its column.
void Dataset::Private::takeColumn(Field& f, const ColumnInfo& column)
{
    if (f.declared_)
        return;
    f.type_ = column.type;
    f.size_ = column.type == FieldType::String ? column.size : 0;
    f.precision_ = column.type == FieldType::String ? 0 : column.size;
    f.scale_ = column.scale;
}

// The statement opened again gives the columns the fields were laid out for: the same fields
// serve, as a fresh layout would make them (a dataset opened once per document of a lot lays
// out its hundreds of fields once).
bool Dataset::Private::sameLayout(const std::vector<ColumnInfo>& columns) const
{
    if (laidOutFrom != ownedFields.size() || columns.empty() || columns.size() > fields.size())
        return false;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (fields[i]->kind_ != FieldKind::Data || fields[i]->name_ != columns[i].name)
            return false;
    for (std::size_t i = columns.size(); i < fields.size(); ++i)
        if (fields[i]->kind_ != FieldKind::Calculated)
            return false;
    return true;
}

// Data fields come first, in column order: column i is field i.
bool Dataset::Private::readRows(Query& query, std::size_t count)
{
    PackedRow::Builder builder;
    for (std::size_t read = 0; read < count; ++read) {
        if (!query.next())
            return false;
        builder.start(fields.size());
        query.packRow(builder);
        PackedRow values = rows.keep(builder);
        Row& row = rows.append();
        row.values = std::move(values);
        row.id = nextRowId++;
    }
    return true;
}

// Columns of expressions have no declared type: their values tell it (a number column with
// any fraction is a float one), as the rows from `first` to `end` are read.
void Dataset::Private::inferTypes(std::size_t first, std::size_t end)
{
    std::erase_if(inferring, [&](Field* f) {
        for (std::size_t i = first; i < end; ++i) {
            const FieldType t = convert::typeOf(rows[i]->values.at(f->index_));
            if (t == FieldType::Unknown)
                continue;
            f->type_ = t;
            if (t != FieldType::Integer)
                return true;
        }
        return false;
    });
}

void Dataset::Private::calculateRow(Row& row)
{
    if (!hasCalcFields || !q.OnCalcFields)
        return;
    std::vector<QVariant> values = row.values.unpack();
    calculate(values, &row);
    row.values = values;
}

void Dataset::Private::calculate(std::vector<QVariant>& buffer, Row* row)
{
    if (!hasCalcFields || !q.OnCalcFields)
        return;
    for (const Field* f : fields)
        if (f->kind_ == FieldKind::Calculated)
            buffer[f->index_] = QVariant();
    ScratchScope scope(*this, buffer, row, DatasetState::CalcFields);
    q.OnCalcFields(q);
}

void Dataset::Refresh()
{
    d_->checkActive();
    CheckBrowseMode();
    if (UpdatesPending())
        d_->fail(QStringLiteral("Cannot refresh a dataset with pending updates"));
    d_->fire(BeforeRefresh);
    if (!d_->inMemory) {
        const int position = d_->cursor;
        d_->fetch();
        d_->hasRow(position);
        d_->cursor = d_->view.empty() ? -1 : qBound(0, position, int(d_->view.size()) - 1);
        d_->bof = d_->eof = d_->view.empty();
        d_->notify(DataEvent::DataSetChange);
    }
    d_->fire(AfterRefresh);
}

void Dataset::ExecSQL()
{
    Query query(GetConnection(), d_->statementText());
    d_->bindParams(query);
    query.exec();
    d_->rowsAffected = query.rowsAffected();
}

int Dataset::RowsAffected() const { return d_->rowsAffected; }

bool Dataset::RefreshRecord(const QString& keyFields)
{
    d_->checkActive();
    CheckBrowseMode();
    Row* row = d_->currentRow();
    if (!row || d_->inMemory)
        return row != nullptr;
    const QStringList keys = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList conditions;
    for (int i = 0; i < keys.size(); ++i)
        conditions << keys[i].trimmed() + QStringLiteral(" = :ZORVA_REFRESH_KEY_%1").arg(i);
    Query query(GetConnection(), QStringLiteral("SELECT * FROM (\n") + d_->statementText()
                                     + QStringLiteral(") REFRESHED WHERE ") + conditions.join(QStringLiteral(" AND ")));
    d_->bindParams(query);
    for (int i = 0; i < keys.size(); ++i) {
        const int index = d_->indexOf(FieldByName(keys[i].trimmed()));
        query.bind(QStringLiteral("ZORVA_REFRESH_KEY_%1").arg(i),
                   row->original ? (*row->original)[index] : row->values.at(index));
    }
    query.exec();
    d_->readDeclaredDates(query);
    if (!query.next())
        return false;
    std::vector<QVariant> values = row->values.unpack();
    for (int i = 0; i < query.columnCount(); ++i)
        if (Field* f = FindField(query.columnName(i)); f && f->Kind() == FieldKind::Data)
            values[f->Index()] = query.value(i);
    row->values = values;
    row->original.reset();
    row->status = UpdateStatus::Unmodified;
    d_->calculateRow(*row);
    d_->notify(DataEvent::RecordChange);
    return true;
}

// ---- Fields ----

int Dataset::FieldCount() const { return int(d_->fields.size()); }

Field& Dataset::Fields(int i) const { return *d_->fields.at(i); }

Field* Dataset::FindField(const QString& name) const
{
    // A grid asks for its columns' fields at every cell it draws or measures: the name as the
    // field has it is found without folding it first.
    if (Field* f = d_->fieldsByOwnName.value(name, nullptr))
        return f;
    return d_->fieldsByName.value(name.toCaseFolded(), nullptr);
}

Field& Dataset::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    d_->fail(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList Dataset::FieldNames() const
{
    QStringList names;
    for (const Field* f : d_->fields)
        names << f->FieldName();
    return names;
}

Field& Dataset::AddField(const QString& name, FieldType type, int size, FieldKind kind)
{
    for (const auto& f : d_->ownedFields)
        if (f->declared_ && f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            d_->fail(QStringLiteral("Duplicate field name '%1'").arg(name));
    d_->ownedFields.push_back(std::make_unique<Field>(*this, name, type, size, kind));
    Field& field = *d_->ownedFields.back();
    field.declared_ = true;
    return field;
}

void Dataset::DeleteFields()
{
    if (Active())
        d_->fail(QStringLiteral("Cannot perform this operation on an open dataset"));
    for (const auto& f : d_->ownedFields) {
        f->index_ = -1;
        f->declared_ = false;
    }
    d_->fields.clear();
    d_->fieldsByName.clear();
    d_->fieldsByOwnName.clear();
    d_->hasCalcFields = false;
    d_->laidOutFrom = std::size_t(-1);
}

int Dataset::Private::indexOf(const Field& field) const
{
    if (field.index_ < 0)
        fail(QStringLiteral("Field '%1' not found").arg(field.FieldName()));
    return field.index_;
}

QVariant Dataset::Private::valueOutsideBrowsing(const Field& field) const
{
    const int i = indexOf(field);
    if (scratch)
        return (*scratch)[i];
    if (scratchPacked)
        return scratchPacked->at(i);
    checkActive();
    if (editing())
        return editBuf[i];
    const Row* row = currentRow();
    return row ? row->values.at(i) : QVariant();
}

QVariant Dataset::Private::oldValue(const Field& field) const
{
    const int i = indexOf(field);
    const Row* row = scratch || scratchPacked ? scratchRow : currentRow();
    if (!row || row == inserting || row->status == UpdateStatus::Inserted)
        return {};
    return row->original ? (*row->original)[i] : row->values.at(i);
}

void Dataset::Private::fieldLayoutChanged(bool affectsColumns)
{
    if (state != DatasetState::Inactive)
        notify(affectsColumns ? DataEvent::LayoutChange : DataEvent::DataSetChange);
}

bool Dataset::Private::blobModified(const Field& field) const
{
    const int i = indexOf(field);
    return editing() && size_t(i) < blobChanged.size() && blobChanged[i];
}

void Dataset::Private::setBlobModified(const Field& field, bool modified)
{
    const int i = indexOf(field);
    if (editing() && size_t(i) < blobChanged.size())
        blobChanged[i] = modified;
}

// ---- Data sources ----

void Dataset::attachSource(DataSource* source)
{
    if (std::find(d_->sources.begin(), d_->sources.end(), source) == d_->sources.end())
        d_->sources.push_back(source);
}

void Dataset::detachSource(DataSource* source)
{
    std::erase(d_->sources, source);
}

void Dataset::Private::notifySources(DataEvent event, Field* field, int distance)
{
    if (disableCount > 0) {
        // Controls must never read a closed dataset, disabled or not.
        if (event != DataEvent::UpdateState || state != DatasetState::Inactive)
            return;
        disabledState = DatasetState::Inactive;
    }
    const std::vector<DataSource*> targets = sources;
    for (DataSource* source : targets)
        source->DataEvent(event, field, distance);
}

void Dataset::Private::setState(DatasetState newState)
{
    if (state == newState)
        return;
    state = newState;
    notify(DataEvent::UpdateState);
}

void Dataset::DisableControls()
{
    if (d_->disableCount++ == 0)
        d_->disabledState = d_->state;
}

void Dataset::EnableControls()
{
    if (d_->disableCount == 0 || --d_->disableCount > 0)
        return;
    if (d_->disabledState != d_->state)
        d_->notify(DataEvent::UpdateState);
    if (d_->disabledState != DatasetState::Inactive && d_->state != DatasetState::Inactive)
        d_->notify(DataEvent::DataSetChange);
}

bool Dataset::ControlsDisabled() const { return d_->disableCount > 0; }

// ---- Master-detail ----

DataSource* Dataset::MasterSource() const { return d_->masterLink.GetDataSource(); }

void Dataset::SetMasterSource(DataSource* master) { d_->masterLink.SetDataSource(master); }

void MasterLink::ActiveChanged()
{
    detail_.d_->reopenForMaster();
}

void MasterLink::RecordChanged(Field* field)
{
    if (!field)
        detail_.d_->reopenForMaster();
}

void MasterLink::CheckBrowseMode()
{
    if (detail_.Active())
        detail_.CheckBrowseMode();
}

// Re-opening throws away the detail's rows, so it happens only when a parameter the master
// gives has really changed (editing the master's other fields keeps the detail as it is).
void Dataset::Private::reopenForMaster()
{
    Dataset* master = masterLink.DataSet();
    if (state == DatasetState::Inactive || !master || !master->Active())
        return;
    const Params before = params;
    paramsFromMaster();
    bool changed = false;
    for (int i = 0; i < params.Count(); ++i)
        changed = changed || params[i].Value() != before[i].Value();
    if (!changed)
        return;
    q.Close();
    q.Open();
}

ScratchScope::ScratchScope(Dataset::Private& d, std::vector<QVariant>& buffer, Row* row, DatasetState state)
    : d_(d), scratch_(d.scratch), packed_(d.scratchPacked), row_(d.scratchRow), state_(d.state)
{
    d.scratch = &buffer;
    d.scratchPacked = nullptr;
    d.scratchRow = row;
    d.state = state;
}

ScratchScope::ScratchScope(Dataset::Private& d, Row& row, DatasetState state)
    : d_(d), scratch_(d.scratch), packed_(d.scratchPacked), row_(d.scratchRow), state_(d.state)
{
    d.scratch = nullptr;
    d.scratchPacked = &row.values;
    d.scratchRow = &row;
    d.state = state;
}

ScratchScope::~ScratchScope()
{
    d_.scratch = scratch_;
    d_.scratchPacked = packed_;
    d_.scratchRow = row_;
    d_.state = state_;
}

void Dataset::Chain(DatasetEvent& slot, DatasetEvent next)
{
    if (!slot) {
        slot = std::move(next);
        return;
    }
    slot = [first = slot, then = std::move(next)](Dataset& dataset) {
        first(dataset);
        if (then)
            then(dataset);
    };
}

void Dataset::setInMemory(bool inMemory) { d_->inMemory = inMemory; }

void Dataset::clearRows()
{
    d_->checkActive();
    Cancel();
    d_->rows.clear();
    d_->view.clear();
    d_->cursor = -1;
    d_->bof = d_->eof = true;
    d_->notify(DataEvent::DataSetChange);
}

} // namespace zorva::db
