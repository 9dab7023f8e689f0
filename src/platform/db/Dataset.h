#pragma once
// The record set every screen works on: an SQL text with named parameters, opened into rows
// held in memory, a current record with navigation, states (inactive, browse, edit, insert),
// editing with before/after events, cached updates written back through an update object,
// filters, bookmarks, master-detail through parameters, and data sources through which
// controls and grids follow it.
//
// Event order follows the classic record-set model, e.g. Insert raises BeforeInsert,
// BeforeScroll, OnNewRecord, AfterInsert, AfterScroll; Post raises BeforePost then AfterPost.
// A handler that throws stops the operation where it stands (a BeforeInsert that throws leaves
// the dataset as it was). Handlers are plain members: a screen may replace one at run time or
// add its own after the one already set with Chain().
#include "DataSource.h"
#include "DatasetParams.h"
#include "DatasetSql.h"
#include "Field.h"
#include "UpdateSql.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

namespace zorva::db {

class Connection;

enum class DatasetState : int { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// Edit or insert: the current record is being changed.
inline bool IsEditState(DatasetState state)
{
    return state == DatasetState::Edit || state == DatasetState::Insert;
}

// Pending change of a row under cached updates.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };
using LocateOptions = int;

// Identifies a row for as long as the dataset stays open, whatever the filter or the rows
// inserted and deleted around it.
struct Bookmark {
    qint64 id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    using DatasetEvent = std::function<void(Dataset&)>;
    using FilterEvent = std::function<bool(Dataset&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // The connection: set directly, or found by database name ("Data_Base") when opening.
    void SetConnection(Connection* connection);
    // Closes every dataset open on the connection (given or found by its database name).
    static void CloseDatasetsOn(const Connection& connection);
    Connection& GetConnection() const;
    const QString& DatabaseName() const;
    void SetDatabaseName(const QString& name);

    // The statement. Changing it closes the dataset and re-reads the parameters.
    SqlText SQL;
    Params& GetParams();
    Param& ParamByName(const QString& name);

    // Runs the statement and reads its rows. AfterOpen is followed by AfterScroll when there
    // is a row.
    void Open();
    void Close();
    bool Active() const;
    void SetActive(bool active);
    // Runs the statement again and returns to the same record when it is still there (by
    // bookmark position). Refused while changes are pending, which it would throw away.
    void Refresh();
    // Runs a statement that returns no rows (insert, update, delete, a block).
    void ExecSQL();
    int RowsAffected() const;
    // Reads the current row again from the database: the statement wrapped as
    // "SELECT * FROM (...) WHERE key = :key" for the ';'-separated key fields. The row's values
    // become both its current and its original values; nothing is written or left pending.
    // False when the row is no longer there.
    bool RefreshRecord(const QString& keyFields);

    // Fields: the columns of the statement in order, then the calculated fields. A field
    // declared before opening keeps its settings (type, size, label, formats) across opens; a
    // declared data field the statement does not return makes the open fail naming it.
    int FieldCount() const;
    Field& Fields(int i) const;
    // Throws DbError "Field 'NAME' not found" when absent. Names ignore case.
    Field& FieldByName(const QString& name) const;
    Field* FindField(const QString& name) const;
    QStringList FieldNames() const;
    Field& AddField(const QString& name, FieldType type, int size = 0,
                    FieldKind kind = FieldKind::Data);
    // Forgets every field; the dataset must be closed.
    void DeleteFields();

    // Navigation over the visible rows (the filter applied, deleted rows hidden).
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    // 1-based position of the current record; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Every visible row: reads whatever the statement still has.
    int RecordCount() const;

    // Fetching on demand: a dataset on a statement reads its first rows at open and more as
    // they are asked for (moving onto them, RecordCount, Last, Locate, Lookup, RowValue), so
    // that a long list shows at once. What it reads is what reading every row at open would
    // have given: the connection makes it read the rest before the session writes, starts or
    // ends a transaction, or would otherwise see the database other than as it was then. A
    // statement left open makes the whole handle read that moment's database, so rows wait only
    // on a handle whose every statement this layer sees: one it opened (not the host's handle
    // it adopted, which the host reads and writes at any time through its own driver or its own
    // copy of this layer), with no other copy of the layer at work on it. Elsewhere, and on files
    // without WAL, the dataset reads every row at open.
    // The visible rows read so far, without reading more.
    int FetchedRecordCount() const;
    // True while rows are left to fetch.
    bool CanFetchMore() const;
    // Reads until `rows` more rows are visible or the statement has none left.
    void FetchMore(int rows);
    void FetchAll();
    // Key fields separated by ';'; one value, or a QVariantList with one per key field.
    bool Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options = 0);
    // The result field(s) of the first row matching the keys, without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues,
                    const QString& resultFields);

    Bookmark GetBookmark() const;
    // Throws DbError "Record not found" when the row is gone.
    void GotoBookmark(const Bookmark& bookmark);
    bool BookmarkValid(const Bookmark& bookmark) const;
    // Negative, zero or positive by view order; a bookmark of a hidden row sorts last.
    int CompareBookmarks(const Bookmark& a, const Bookmark& b) const;

    // Rows as a grid reads them, in view order, without moving the cursor. The current row
    // reads its edit buffer while editing.
    QVariant RowValue(int row, int field) const;
    Bookmark RowBookmark(int row) const;

    // While disabled, data sources hear nothing (detail datasets do not follow the master
    // either); enabling again tells them everything changed. Calls nest.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    DatasetState State() const;
    // True once a field changed since the current edit or insert began.
    bool Modified() const;
    // A statement dataset can be changed when it caches updates or has an update object; an
    // in-memory dataset always.
    bool CanModify() const;
    void Append();
    void Insert();
    // On an empty dataset Edit inserts, as the classic model does.
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Append, the values by field position (missing ones left null), Post.
    void AppendRecord(const QVariantList& values);
    // Posts a modified record, cancels an unmodified one; nothing in browse state.
    void CheckBrowseMode();

    // Cached updates: posts and deletes stay in memory as pending changes until ApplyUpdates
    // writes them through the update object, in row order. Without cached updates, a dataset
    // with an update object writes each post and delete at once.
    bool CachedUpdates() const;
    void SetCachedUpdates(bool cached);
    UpdateSql* UpdateObject() const;
    void SetUpdateObject(UpdateSql* updateObject);
    bool UpdatesPending() const;
    UpdateStatus GetUpdateStatus() const;
    // Writes every pending change. The cache stays as it is until CommitUpdates, so that the
    // caller can roll back and retry. On failure, what this call wrote is undone (its own
    // transaction, or a savepoint inside the caller's) and the error propagates.
    void ApplyUpdates();
    // The pending changes become the rows' original state.
    void CommitUpdates();
    // Every pending change is undone: inserted rows go, modified rows get their values back,
    // deleted rows come back.
    void CancelUpdates();
    // The same for the current row only.
    void RevertRecord();

    bool Filtered() const;
    void SetFiltered(bool filtered);
    // Decides, with the candidate row readable through the fields, whether a row is visible.
    void SetOnFilterRecord(FilterEvent filter);
    const FilterEvent& OnFilterRecord() const;

    // Master-detail: when the master's current row changes, the detail re-opens with its
    // unbound parameters taken from the master's fields of the same name.
    DataSource* MasterSource() const;
    void SetMasterSource(DataSource* master);

    DatasetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DatasetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DatasetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    DatasetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    DatasetEvent BeforeRefresh, AfterRefresh;
    DatasetEvent OnNewRecord, OnCalcFields;

    // Makes `slot` run what it ran before and then `next`.
    static void Chain(DatasetEvent& slot, DatasetEvent next);

    // Called by DataSource.
    void attachSource(DataSource* source);
    void detachSource(DataSource* source);

    struct Private;

protected:
    // In-memory datasets: no statement, every change final at once.
    void setInMemory(bool inMemory);
    // Removes every row without events (the dataset stays open).
    void clearRows();

private:
    friend class Field;
    friend class MasterLink;
    std::unique_ptr<Private> d_;
};

} // namespace zorva::db
