#pragma once
// Inside of a Dataset: the rows, the visible view of them, the cursor, the edit buffer and the
// bookkeeping of cached updates. Shared by the dataset's source files and Field.
#include "Dataset.h"
#include "DatasetPendingFetch.h"
#include "DatasetRow.h"
#include "DatasetRowList.h"
#include "Query.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

namespace zorva::db {

// Follows a master's data source: a new master record re-opens the detail when one of its
// parameters taken from the master changes, and the master leaving its record posts the detail.
class MasterLink : public DataLink {
public:
    explicit MasterLink(Dataset& detail) : detail_(detail) {}
    void ActiveChanged() override;
    void RecordChanged(Field* field) override;
    void CheckBrowseMode() override;

private:
    Dataset& detail_;
};

struct Dataset::Private final : PendingFetch {
    explicit Private(Dataset& owner) : q(owner), masterLink(owner) {}

    // Rows read at open, and again each time more are asked for.
    static constexpr std::size_t kFetchBatch = 100;
    // A walk past the rows read reads as many again, up to this: few batches for a long walk.
    static constexpr std::size_t kLargestWalkBatch = 10000;
    static constexpr std::size_t kAllRows = std::size_t(-1);

    Dataset& q;
    Connection* connection = nullptr;
    QString databaseName;
    Params params;

    std::vector<std::unique_ptr<Field>> ownedFields; // every field ever made, so pointers stay valid
    std::vector<Field*> fields;                      // the current layout
    QHash<QString, Field*> fieldsByName;             // the layout's first field of each case-folded name
    QHash<QString, Field*> fieldsByOwnName;          // those fields by their names as they are
    bool hasCalcFields = false;
    std::size_t laidOutFrom = std::size_t(-1);         // ownedFields' count at the last layout

    RowList rows;                                    // every row, deleted ones too, in view order
    std::vector<Row*> view;                          // the visible rows
    int cursor = -1;
    bool bof = true;
    bool eof = true;
    qint64 nextRowId = 1;

    DatasetState state = DatasetState::Inactive;
    std::vector<QVariant> editBuf;
    std::vector<char> blobChanged;
    bool modified = false;
    Row* inserting = nullptr;                        // the row Insert/Append added, until post
    Bookmark beforeInsert;

    // The row the fields read while it is filtered, calculated or written back: an edit buffer
    // (calculated fields are written into it) or a stored row, read only.
    std::vector<QVariant>* scratch = nullptr;
    const PackedRow* scratchPacked = nullptr;
    Row* scratchRow = nullptr;

    bool cached = false;
    bool inMemory = false;
    QPointer<UpdateSql> updateObject; // owned by the form; may go before the dataset
    bool filtered = false;
    FilterEvent filter;
    MasterLink masterLink;

    std::vector<DataSource*> sources;
    int disableCount = 0;
    DatasetState disabledState = DatasetState::Inactive;
    int rowsAffected = 0;

    // Fetching on demand: the statement while it has rows left, the handle it is registered
    // on, and the data fields whose type the rows still tell (expressions have none declared).
    std::unique_ptr<Query> pending;
    std::weak_ptr<HandleState> pendingOn;
    bool stepping = false;   // in the statement
    bool processing = false; // in the types, calculated fields and filter of rows read
    // Rows at the end of `rows` read but not processed yet: the session was about to write
    // (or a transaction to start or end), so the rest of the statement was read first.
    std::size_t unprocessed = 0;
    std::vector<Field*> inferring;

    // Errors name the dataset, as the classic messages do.
    [[noreturn]] void fail(const QString& message) const;
    void checkActive() const;
    void checkCanModify() const;
    bool editing() const { return IsEditState(state); }
    Row* currentRow() const { return cursor >= 0 && cursor < int(view.size()) ? view[cursor] : nullptr; }
    void fire(const DatasetEvent& event) { if (event) event(q); }
    // Tells the data sources; a walk with none attached and controls enabled does nothing here.
    void notify(DataEvent event, Field* field = nullptr, int distance = 0)
    {
        if (disableCount > 0 || !sources.empty())
            notifySources(event, field, distance);
    }
    void notifySources(DataEvent event, Field* field, int distance);
    void setState(DatasetState newState);

    // Field access. Browsing, the common case (a walk, a grid drawn), reads the current row here.
    QVariant value(const Field& field) const
    {
        if (state == DatasetState::Browse && !scratch && !scratchPacked && field.Index() >= 0) {
            const Row* row = currentRow();
            return row ? row->values.at(std::size_t(field.Index())) : QVariant();
        }
        return valueOutsideBrowsing(field);
    }
    QVariant valueOutsideBrowsing(const Field& field) const;
    QVariant oldValue(const Field& field) const;
    void setValue(Field& field, const QVariant& value);
    bool blobModified(const Field& field) const;
    void setBlobModified(const Field& field, bool modified);
    void fieldLayoutChanged(bool affectsColumns);
    int indexOf(const Field& field) const;

    // Opening.
    QString statementText() const;
    void bindParams(Query& query) const;
    // Expression columns of fields declared as dates are read as dates.
    void readDeclaredDates(Query& query) const;
    void paramsFromMaster();
    void fetch();
    // Reads rows until `visible` rows are in the view or the statement has none left.
    void fetchUntil(std::size_t visible);
    void fetchAll() { fetchUntil(kAllRows); }
    // Whether the view has a row at `index`, reading up to it when needed.
    bool hasRow(int index) { if (index >= 0) fetchUntil(std::size_t(index) + 1); return index >= 0 && std::size_t(index) < view.size(); }
    bool moreToFetch() const { return pending || unprocessed > 0; }
    // After a row left the view: the cursor on the row that took its place (read if needed), or
    // on the last one.
    void keepCursorInView()
    {
        hasRow(cursor);
        cursor = qMin(cursor, int(view.size()) - 1);
        bof = eof = view.empty();
    }
    // Steps the statement for up to `count` rows, running no handler of the dataset.
    void readMore(std::size_t count);
    // The rows read and not processed: their types, calculated fields and place in the view.
    void addFetched();
    // Lets the statement go (back to the connection's cache) and leaves the registry.
    void dropPending();
    void finishFetch() override;
    bool fetching() const override { return stepping; }
    struct ColumnInfo {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
        int scale = 0;
    };
    void layoutFields(const std::vector<ColumnInfo>& columns);
    bool sameLayout(const std::vector<ColumnInfo>& columns) const;
    static void takeColumn(Field& f, const ColumnInfo& column);
    Field& fieldForColumn(const QString& name, std::vector<Field*>& layout);
    void inferTypes(std::size_t first, std::size_t end);
    // Reads up to `count` rows; false once the statement has no more.
    bool readRows(Query& query, std::size_t count);
    void calculate(std::vector<QVariant>& buffer, Row* row);
    // The calculated fields of a stored row.
    void calculateRow(Row& row);
    void reopenForMaster();

    // The view.
    bool accepts(Row& row);
    void rebuildView();
    int viewIndex(qint64 id) const;
    void moveTo(int index);
    void placeCursor(const Bookmark& wanted);
    void removeRow(Row* row);

    // Editing.
    void beginInsert(bool append);
    void abortInsert();
    void checkRequired();
    void writeRecord();
    bool dataChanged(const Row& row) const;
    void endEdit();
    void deleteCurrent();
    void applyRow(Row& row);
    void restoreRow(Row& row);

    // Locate and Lookup.
    struct Keys {
        std::vector<const Field*> fields;
        QVariantList values;
        LocateOptions options = 0;
    };
    Keys keys(const QString& keyFields, const QVariant& keyValues, LocateOptions options) const;
    bool matches(const Row& row, const Keys& keys) const;
};

// Reads another row through the fields for as long as it lives.
class ScratchScope {
public:
    ScratchScope(Dataset::Private& d, std::vector<QVariant>& buffer, Row* row, DatasetState state);
    ScratchScope(Dataset::Private& d, Row& row, DatasetState state);
    ~ScratchScope();
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

private:
    Dataset::Private& d_;
    std::vector<QVariant>* scratch_;
    const PackedRow* packed_;
    Row* row_;
    DatasetState state_;
};

} // namespace zorva::db
