// Editing the current record and the cache of pending updates.
#include "Connection.h"
#include "DatasetPrivate.h"
#include "FieldConvert.h"
#include "TransactionGuard.h"


namespace zorva::db {

DatasetState Dataset::State() const { return d_->state; }
bool Dataset::Modified() const { return d_->modified; }

bool Dataset::CanModify() const
{
    return d_->inMemory || d_->cached || d_->updateObject;
}

// ---- Field values ----

void Dataset::Private::setValue(Field& field, const QVariant& newValue)
{
    const int i = indexOf(field);
    if (state == DatasetState::CalcFields && scratch && field.Kind() == FieldKind::Calculated) {
        (*scratch)[i] = field.converted(newValue);
        return;
    }
    checkActive();
    if (!editing())
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.ReadOnly())
        fail(QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayLabel()));
    QVariant& slot = editBuf[i];
    const QVariant previous = slot;
    slot = field.converted(newValue);
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            editBuf[i] = previous;
            throw;
        }
    }
    if (field.Kind() == FieldKind::Data)
        modified = true;
    if (field.IsBlob())
        blobChanged[i] = 1;
    if (field.Kind() == FieldKind::Data)
        calculate(editBuf, currentRow());
    notify(DataEvent::FieldChange, &field);
    if (field.OnChange)
        field.OnChange(field);
}

// ---- Insert, edit, post, cancel, delete ----

void Dataset::Append() { d_->beginInsert(true); }
void Dataset::Insert() { d_->beginInsert(false); }

void Dataset::Private::beginInsert(bool append)
{
    checkActive();
    q.CheckBrowseMode();
    checkCanModify();
    fire(q.BeforeInsert);
    fire(q.BeforeScroll);
    beforeInsert = q.GetBookmark();
    // An appended row comes after every row of the statement.
    if (append)
        fetchAll();
    hasRow(0);
    PackedRow values(fields.size());
    const bool atEnd = append || view.empty();
    const int position = atEnd ? int(view.size()) : cursor;
    Row* added = &rows.insert(atEnd ? rows.size() : rows.indexOf(view[cursor]));
    added->id = nextRowId++;
    added->values = std::move(values);
    view.insert(view.begin() + position, added);
    inserting = added;
    cursor = position;
    bof = eof = false;
    editBuf = added->values.unpack();
    blobChanged.assign(fields.size(), 0);
    setState(DatasetState::Insert);
    try {
        fire(q.OnNewRecord);
    } catch (...) {
        abortInsert();
        throw;
    }
    calculate(editBuf, added);
    // What the handler filled in is the new record's starting point, not a change.
    modified = false;
    blobChanged.assign(fields.size(), 0);
    notify(DataEvent::DataSetChange);
    fire(q.AfterInsert);
    fire(q.AfterScroll);
}

// The row being inserted goes and the cursor returns to where it was.
void Dataset::Private::abortInsert()
{
    removeRow(inserting);
    inserting = nullptr;
    editBuf.clear();
    modified = false;
    placeCursor(beforeInsert);
    bof = eof = false;
    if (view.empty())
        bof = eof = true;
    setState(DatasetState::Browse);
    notify(DataEvent::DataSetChange);
}

void Dataset::Private::removeRow(Row* row)
{
    std::erase(view, row);
    const size_t i = rows.indexOf(row);
    if (i < rows.size())
        rows.erase(i);
}

void Dataset::Edit()
{
    d_->checkActive();
    if (d_->editing())
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    d_->checkCanModify();
    d_->fire(BeforeEdit);
    d_->editBuf = d_->currentRow()->values.unpack();
    d_->blobChanged.assign(d_->fields.size(), 0);
    d_->modified = false;
    d_->setState(DatasetState::Edit);
    d_->notify(DataEvent::RecordChange);
    d_->fire(AfterEdit);
}

void Dataset::Post()
{
    d_->checkActive();
    if (!d_->editing())
        d_->fail(QStringLiteral("Dataset not in edit or insert mode"));
    d_->notify(DataEvent::UpdateRecord);
    d_->notify(DataEvent::CheckBrowseMode);
    d_->fire(BeforePost);
    d_->checkRequired();
    d_->writeRecord();
    d_->endEdit();
    d_->fire(AfterPost);
}

void Dataset::Private::checkRequired()
{
    for (Field* f : fields) {
        if (f->Required() && !f->ReadOnly() && f->Kind() == FieldKind::Data
            && convert::isNull(editBuf[f->Index()])) {
            notify(DataEvent::FocusControl, f);
            fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
        }
    }
}

// True when a field that is written back differs between the edit buffer and the row.
bool Dataset::Private::dataChanged(const Row& row) const
{
    for (const Field* f : fields) {
        const int i = f->Index();
        if (f->Kind() == FieldKind::Data && !f->LocalOnly() && editBuf[i] != row.values.at(i))
            return true;
    }
    return false;
}

void Dataset::Private::writeRecord()
{
    Row* row = currentRow();
    calculate(editBuf, row);
    if (!inMemory && !cached) {
        // Without a cache the update object writes at once; a failure keeps the edit.
        if (updateObject)
            updateObject->Apply(row == inserting ? UpdateKind::Insert : UpdateKind::Modify, q);
    } else if (!inMemory && row == inserting) {
        row->status = UpdateStatus::Inserted;
    } else if (!inMemory && dataChanged(*row)) {
        if (!row->original)
            row->original = std::make_unique<std::vector<QVariant>>(row->values.unpack());
        if (row->status == UpdateStatus::Unmodified)
            row->status = UpdateStatus::Modified;
    }
    row->values = editBuf;
}

// Back to browse after a post: a row the filter no longer accepts leaves the view.
void Dataset::Private::endEdit()
{
    Row* row = currentRow();
    inserting = nullptr;
    editBuf.clear();
    blobChanged.clear();
    modified = false;
    if (row && !accepts(*row)) {
        std::erase(view, row);
        keepCursorInView();
    }
    setState(DatasetState::Browse);
    notify(DataEvent::DataSetChange);
}

void Dataset::Cancel()
{
    d_->checkActive();
    if (!d_->editing())
        return;
    d_->notify(DataEvent::CheckBrowseMode);
    d_->fire(BeforeCancel);
    if (d_->inserting) {
        d_->abortInsert();
    } else {
        d_->editBuf.clear();
        d_->blobChanged.clear();
        d_->modified = false;
        d_->setState(DatasetState::Browse);
        d_->notify(DataEvent::DataSetChange);
    }
    d_->fire(AfterCancel);
}

void Dataset::Delete()
{
    d_->checkActive();
    if (d_->state == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        d_->fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    d_->checkCanModify();
    d_->notify(DataEvent::CheckBrowseMode);
    d_->fire(BeforeDelete);
    d_->fire(BeforeScroll);
    d_->deleteCurrent();
    d_->editBuf.clear(); // the row goes with the edit it was in
    d_->modified = false;
    d_->setState(DatasetState::Browse);
    d_->notify(DataEvent::DataSetChange);
    d_->fire(AfterDelete);
    d_->fire(AfterScroll);
}

void Dataset::Private::deleteCurrent()
{
    Row* row = currentRow();
    if (!inMemory && !cached && updateObject)
        updateObject->Apply(UpdateKind::Delete, q);
    if (inMemory || !cached || row->status == UpdateStatus::Inserted) {
        removeRow(row);
    } else {
        if (!row->original)
            row->original = std::make_unique<std::vector<QVariant>>(row->values.unpack());
        row->status = UpdateStatus::Deleted;
        std::erase(view, row);
    }
    keepCursorInView();
}

void Dataset::AppendRecord(const QVariantList& values)
{
    Append();
    for (int i = 0; i < values.size() && i < FieldCount(); ++i)
        if (Fields(i).Kind() == FieldKind::Data)
            Fields(i).SetValue(values[i]);
    Post();
}

void Dataset::CheckBrowseMode()
{
    d_->checkActive();
    d_->notify(DataEvent::CheckBrowseMode);
    if (!d_->editing())
        return;
    d_->notify(DataEvent::UpdateRecord);
    if (d_->modified)
        Post();
    else
        Cancel();
}

// ---- Cached updates ----

bool Dataset::CachedUpdates() const { return d_->cached; }

void Dataset::SetCachedUpdates(bool cached)
{
    if (d_->cached == cached)
        return;
    if (Active() && UpdatesPending())
        d_->fail(QStringLiteral("Cannot leave cached updates with pending updates"));
    d_->cached = cached;
}

UpdateSql* Dataset::UpdateObject() const { return d_->updateObject; }
void Dataset::SetUpdateObject(UpdateSql* updateObject) { d_->updateObject = updateObject; }

bool Dataset::UpdatesPending() const
{
    for (const auto& row : d_->rows)
        if (row->status != UpdateStatus::Unmodified)
            return true;
    return false;
}

UpdateStatus Dataset::GetUpdateStatus() const
{
    if (d_->state == DatasetState::Insert)
        return UpdateStatus::Inserted;
    const Row* row = d_->currentRow();
    return row ? row->status : UpdateStatus::Unmodified;
}

namespace {

UpdateKind kindOf(UpdateStatus status)
{
    switch (status) {
    case UpdateStatus::Inserted: return UpdateKind::Insert;
    case UpdateStatus::Deleted: return UpdateKind::Delete;
    default: return UpdateKind::Modify;
    }
}

} // namespace

void Dataset::ApplyUpdates()
{
    d_->checkActive();
    if (!d_->cached)
        d_->fail(QStringLiteral("Not in cached update mode"));
    CheckBrowseMode();
    if (!UpdatesPending())
        return;
    // Its own transaction, or a savepoint inside the caller's: a failure undoes exactly what
    // this call wrote.
    TransactionGuard guard(GetConnection());
    for (const auto& row : d_->rows)
        if (row->status != UpdateStatus::Unmodified)
            d_->applyRow(*row);
    guard.commit();
}

void Dataset::Private::applyRow(Row& row)
{
    if (!updateObject)
        fail(QStringLiteral("No update object for the cached updates"));
    ScratchScope scope(*this, row, state);
    updateObject->Apply(kindOf(row.status), q);
}

void Dataset::CommitUpdates()
{
    d_->rows.eraseIf([](const Row& row) { return row.status == UpdateStatus::Deleted; });
    for (const auto& row : d_->rows) {
        row->status = UpdateStatus::Unmodified;
        row->original.reset();
    }
}

void Dataset::Private::restoreRow(Row& row)
{
    if (row.original)
        row.values = *row.original;
    row.original.reset();
    row.status = UpdateStatus::Unmodified;
    calculateRow(row);
}

void Dataset::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    const Bookmark current = GetBookmark();
    d_->rows.eraseIf([](const Row& row) { return row.status == UpdateStatus::Inserted; });
    for (std::size_t i = 0; i < d_->rows.size(); ++i) // by index: see rebuildView
        if (d_->rows[i]->status != UpdateStatus::Unmodified)
            d_->restoreRow(*d_->rows[i]);
    d_->rebuildView();
    d_->placeCursor(current);
    d_->notify(DataEvent::DataSetChange);
}

void Dataset::RevertRecord()
{
    d_->checkActive();
    Cancel();
    Row* row = d_->currentRow();
    if (!row || row->status == UpdateStatus::Unmodified)
        return;
    if (row->status == UpdateStatus::Inserted) {
        d_->removeRow(row);
        d_->keepCursorInView();
    } else {
        d_->restoreRow(*row);
    }
    d_->notify(DataEvent::DataSetChange);
}

} // namespace zorva::db
