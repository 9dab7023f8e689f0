// The cursor over the visible rows: navigation, bookmarks, locate, the filter.
#include "DatasetPrivate.h"
#include "FieldConvert.h"

#include <QScopeGuard>
#include <utility>

namespace zorva::db {

void Dataset::First()
{
    d_->checkActive();
    CheckBrowseMode();
    d_->fire(BeforeScroll);
    d_->hasRow(0);
    d_->cursor = d_->view.empty() ? -1 : 0;
    d_->bof = true;
    d_->eof = d_->view.empty();
    d_->notify(DataEvent::DataSetChange);
    d_->fire(AfterScroll);
}

void Dataset::Last()
{
    d_->checkActive();
    CheckBrowseMode();
    d_->fire(BeforeScroll);
    d_->fetchAll();
    d_->cursor = int(d_->view.size()) - 1;
    d_->eof = true;
    d_->bof = d_->view.empty();
    d_->notify(DataEvent::DataSetChange);
    d_->fire(AfterScroll);
}

void Dataset::Next() { MoveBy(1); }
void Dataset::Prior() { MoveBy(-1); }

// Moving past either end leaves the cursor on the last (first) row with Eof (Bof) set; a move
// from a row already at that end raises only BeforeScroll.
int Dataset::MoveBy(int distance)
{
    d_->checkActive();
    CheckBrowseMode();
    d_->fire(BeforeScroll);
    if (!((distance > 0 && !d_->eof) || (distance < 0 && !d_->bof)))
        return 0;
    if (distance > 0) {
        const std::size_t wanted = std::size_t(qint64(d_->cursor) + distance + 1);
        if (wanted > d_->view.size())
            d_->fetchUntil(std::max(wanted, d_->view.size() + std::min(d_->view.size(), Private::kLargestWalkBatch)));
    }
    const int last = int(d_->view.size()) - 1;
    int target = d_->cursor + distance;
    d_->bof = d_->eof = false;
    if (target > last) {
        target = last;
        d_->eof = true;
    }
    if (target < 0) {
        target = last < 0 ? -1 : 0;
        d_->bof = true;
    }
    const int moved = target - d_->cursor;
    d_->cursor = target;
    if (moved != 0)
        d_->notify(DataEvent::DataSetScroll, nullptr, moved);
    else
        d_->notify(DataEvent::DataSetChange);
    d_->fire(AfterScroll);
    return moved;
}

bool Dataset::Eof() const { return d_->eof; }
bool Dataset::Bof() const { return d_->bof; }
bool Dataset::IsEmpty() const { return !d_->hasRow(0); }
int Dataset::RecNo() const { return d_->cursor + 1; }

int Dataset::RecordCount() const
{
    d_->fetchAll();
    return int(d_->view.size());
}

int Dataset::FetchedRecordCount() const { return int(d_->view.size()); }
bool Dataset::CanFetchMore() const { return d_->moreToFetch(); }

void Dataset::FetchMore(int rows)
{
    if (rows > 0)
        d_->fetchUntil(d_->view.size() + std::size_t(rows));
}

void Dataset::FetchAll() { d_->fetchAll(); }

void Dataset::SetRecNo(int recNo)
{
    d_->checkActive();
    CheckBrowseMode();
    d_->hasRow(recNo - 1);
    if (d_->view.empty())
        return;
    const int target = qBound(1, recNo, int(d_->view.size())) - 1;
    if (target != d_->cursor)
        d_->moveTo(target);
}

void Dataset::Private::moveTo(int index)
{
    fire(q.BeforeScroll);
    const int distance = index - cursor;
    cursor = index;
    bof = eof = false;
    notify(DataEvent::DataSetScroll, nullptr, distance);
    fire(q.AfterScroll);
}

// ---- Bookmarks and rows as grids read them ----

Bookmark Dataset::GetBookmark() const
{
    const Row* row = d_->currentRow();
    return row ? Bookmark{row->id} : Bookmark{};
}

int Dataset::Private::viewIndex(qint64 id) const
{
    if (id == 0)
        return -1;
    for (size_t i = 0; i < view.size(); ++i)
        if (view[i]->id == id)
            return int(i);
    return -1;
}

void Dataset::GotoBookmark(const Bookmark& bookmark)
{
    d_->checkActive();
    CheckBrowseMode();
    const int index = d_->viewIndex(bookmark.id);
    if (index < 0)
        d_->fail(QStringLiteral("Record not found"));
    d_->moveTo(index);
}

bool Dataset::BookmarkValid(const Bookmark& bookmark) const
{
    return d_->viewIndex(bookmark.id) >= 0;
}

int Dataset::CompareBookmarks(const Bookmark& a, const Bookmark& b) const
{
    const auto position = [this](const Bookmark& bm) {
        const int i = d_->viewIndex(bm.id);
        return i < 0 ? INT_MAX : i;
    };
    const int pa = position(a);
    const int pb = position(b);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

QVariant Dataset::RowValue(int row, int field) const
{
    if (d_->editing() && row == d_->cursor)
        return d_->editBuf.at(field);
    d_->hasRow(row);
    return d_->view.at(row)->values.at(field);
}

Bookmark Dataset::RowBookmark(int row) const
{
    d_->hasRow(row);
    return {d_->view.at(row)->id};
}

// Puts the cursor on the wanted row when it is still visible, else on the first row.
void Dataset::Private::placeCursor(const Bookmark& wanted)
{
    hasRow(0);
    const int index = viewIndex(wanted.id);
    cursor = index >= 0 ? index : (view.empty() ? -1 : 0);
    bof = cursor <= 0;
    eof = view.empty();
}

// ---- The filter ----

bool Dataset::Private::accepts(Row& row)
{
    if (!filtered || !filter)
        return true;
    ScratchScope scope(*this, row, DatasetState::Filter);
    return filter(q);
}

void Dataset::Private::rebuildView()
{
    view.clear();
    view.reserve(rows.size());
    // By index, and only the rows processed: a filter that makes the session write has the
    // rows left read meanwhile, processed after.
    const auto restore = qScopeGuard([this, was = std::exchange(processing, true)] { processing = was; });
    for (std::size_t i = 0; i + unprocessed < rows.size(); ++i)
        if (rows[i]->status != UpdateStatus::Deleted && accepts(*rows[i]))
            view.push_back(rows[i]);
}

bool Dataset::Filtered() const { return d_->filtered; }

void Dataset::SetFiltered(bool filtered)
{
    if (d_->filtered == filtered)
        return;
    if (Active())
        CheckBrowseMode();
    d_->filtered = filtered;
    if (!Active())
        return;
    d_->rebuildView();
    First();
}

void Dataset::SetOnFilterRecord(FilterEvent filter)
{
    if (Active())
        CheckBrowseMode();
    d_->filter = std::move(filter);
    if (Active() && d_->filtered) {
        d_->rebuildView();
        First();
    }
}

const Dataset::FilterEvent& Dataset::OnFilterRecord() const { return d_->filter; }

// ---- Locate and Lookup ----

Dataset::Private::Keys Dataset::Private::keys(const QString& keyFields, const QVariant& keyValues,
                                              LocateOptions options) const
{
    Keys k;
    k.options = options;
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        k.fields.push_back(&q.FieldByName(name.trimmed()));
    const QVariantList given = k.fields.size() > 1 && keyValues.typeId() == QMetaType::QVariantList
                                   ? keyValues.toList()
                                   : QVariantList{keyValues};
    if (given.size() != qsizetype(k.fields.size()))
        fail(QStringLiteral("Locate: %1 key fields and %2 values").arg(k.fields.size()).arg(given.size()));
    for (size_t i = 0; i < k.fields.size(); ++i)
        k.values << convert::toType(given[i], k.fields[i]->DataType());
    return k;
}

namespace {

bool sameValue(const QVariant& stored, const QVariant& key, FieldType type, LocateOptions options)
{
    if (convert::isNull(key) || convert::isNull(stored))
        return convert::isNull(key) && convert::isNull(stored);
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
        return convert::toFloat(stored) == convert::toFloat(key);
    case FieldType::DateTime:
        return convert::toDateTime(stored) == convert::toDateTime(key);
    default:
        break;
    }
    const QString a = convert::toText(stored);
    const QString b = convert::toText(key);
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return (options & LocatePartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
}

} // namespace

bool Dataset::Private::matches(const Row& row, const Keys& k) const
{
    for (size_t i = 0; i < k.fields.size(); ++i) {
        const Field& f = *k.fields[i];
        if (!sameValue(row.values.at(f.Index()), k.values[int(i)], f.DataType(), k.options))
            return false;
    }
    return true;
}

bool Dataset::Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options)
{
    d_->checkActive();
    CheckBrowseMode();
    const Private::Keys k = d_->keys(keyFields, keyValues, options);
    for (int i = 0; d_->hasRow(i); ++i) {
        if (d_->matches(*d_->view[std::size_t(i)], k)) {
            d_->moveTo(i);
            return true;
        }
    }
    return false;
}

QVariant Dataset::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    d_->checkActive();
    CheckBrowseMode();
    const Private::Keys k = d_->keys(keyFields, keyValues, 0);
    std::vector<const Field*> results;
    for (const QString& name : resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        results.push_back(&FieldByName(name.trimmed()));
    for (int i = 0; d_->hasRow(i); ++i) {
        const Row* row = d_->view[std::size_t(i)];
        if (!d_->matches(*row, k))
            continue;
        if (results.size() == 1)
            return row->values.at(results.front()->Index());
        QVariantList values;
        for (const Field* f : results)
            values << row->values.at(f->Index());
        return values;
    }
    return {};
}

} // namespace zorva::db
