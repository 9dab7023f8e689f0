#pragma once
// The link between a Dataset and what shows it. Controls and grids derive from DataLink and
// attach to a DataSource; the dataset tells every attached source of scrolls, state changes,
// field changes and layout changes, and the source passes them on to its links. While the
// dataset's controls are disabled nothing is passed on.
#include <QObject>
#include <functional>
#include <vector>

namespace zorva::db {

class Dataset;
class Field;
class DataSource;
enum class DatasetState : int;

// What happened to the dataset, as sent to its sources.
enum class DataEvent {
    FieldChange,     // one field of the current record changed (field given)
    RecordChange,    // the current record changed as a whole (field null)
    DataSetChange,   // rows came, went or were re-read: show everything again
    DataSetScroll,   // the cursor moved (distance given)
    LayoutChange,    // fields were added, removed, shown, hidden or re-formatted
    UpdateRecord,    // about to post: controls write their pending text into the fields
    UpdateState,     // the dataset's state changed
    FocusControl,    // a field asks for the focus (field given): a failed Required check
    CheckBrowseMode, // the dataset is about to leave its record: linked details post first
};

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    Dataset* DataSet() const;
    // True when the linked dataset is open.
    bool Active() const;
    // True when the linked dataset is in edit or insert state.
    bool Editing() const;
    // Puts the dataset into edit state when the source allows automatic editing; false when it
    // could not.
    bool Edit();

    // Called by the source; the default ignores what the link does not need.
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(Field* /*field*/) {}
    virtual void UpdateData() {}
    virtual void FocusControl(Field* /*field*/) {}
    virtual void CheckBrowseMode() {}

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

class DataSource : public QObject {
    Q_OBJECT
public:
    using DataChangeEvent = std::function<void(DataSource&, Field*)>;
    using NotifyEvent = std::function<void(DataSource&)>;

    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* DataSet() const { return dataset_; }
    void SetDataSet(Dataset* dataset);
    // A disabled source passes nothing on and its links see an inactive dataset.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Editing through a control puts the dataset into edit state by itself (default on).
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    // The state as the links last saw it.
    DatasetState State() const;
    // Puts the dataset into edit state when editing is automatic and it is browsing.
    void Edit();

    // Raised for field, record, dataset, scroll and layout changes (field null unless one
    // field changed).
    DataChangeEvent OnDataChange;
    NotifyEvent OnStateChange;
    // Raised before a post, after the links wrote their pending text.
    NotifyEvent OnUpdateData;

    // Called by the dataset.
    void DataEvent(zorva::db::DataEvent event, Field* field = nullptr, int distance = 0);

private:
    friend class DataLink;
    void addLink(DataLink* link) { links_.push_back(link); }
    void removeLink(DataLink* link);
    void notifyLinks(zorva::db::DataEvent event, Field* field, int distance);
    void updateState();

    Dataset* dataset_ = nullptr;
    std::vector<DataLink*> links_;
    bool enabled_ = true;
    bool autoEdit_ = true;
    DatasetState state_{};
};

} // namespace zorva::db
