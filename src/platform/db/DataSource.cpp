#include "DataSource.h"

#include "Dataset.h"

namespace zorva::db {

using Event = zorva::db::DataEvent;

// ---- DataLink ----

DataLink::~DataLink()
{
    SetDataSource(nullptr);
}

void DataLink::SetDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    const bool wasActive = Active();
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    if (Active() != wasActive || Active())
        ActiveChanged();
}

Dataset* DataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

bool DataLink::Active() const
{
    return source_ && source_->State() != DatasetState::Inactive;
}

bool DataLink::Editing() const
{
    return source_ && IsEditState(source_->State());
}

bool DataLink::Edit()
{
    if (source_)
        source_->Edit();
    return Editing();
}

// ---- DataSource ----

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links)
        link->source_ = nullptr;
    links_.clear();
    if (dataset_)
        dataset_->detachSource(this);
}

void DataSource::SetDataSet(Dataset* dataset)
{
    if (dataset_ == dataset)
        return;
    if (dataset_)
        dataset_->detachSource(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->attachSource(this);
    updateState();
}

void DataSource::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    updateState();
}

DatasetState DataSource::State() const { return state_; }

void DataSource::Edit()
{
    if (autoEdit_ && dataset_ && state_ == DatasetState::Browse)
        dataset_->Edit();
}

void DataSource::removeLink(DataLink* link)
{
    std::erase(links_, link);
}

void DataSource::updateState()
{
    const DatasetState next = dataset_ && enabled_ ? dataset_->State() : DatasetState::Inactive;
    if (next == state_)
        return;
    const DatasetState previous = state_;
    state_ = next;
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        if ((previous == DatasetState::Inactive) != (next == DatasetState::Inactive))
            link->ActiveChanged();
        else if (IsEditState(previous) != IsEditState(next))
            link->EditingChanged();
    }
    if (OnStateChange)
        OnStateChange(*this);
}

void DataSource::notifyLinks(zorva::db::DataEvent event, Field* field, int distance)
{
    const std::vector<DataLink*> links = links_;
    for (DataLink* link : links) {
        switch (event) {
        case Event::FieldChange:
            link->RecordChanged(field);
            break;
        case Event::RecordChange:
            link->RecordChanged(nullptr);
            break;
        case Event::DataSetChange:
            link->DataSetChanged();
            break;
        case Event::DataSetScroll:
            link->DataSetScrolled(distance);
            break;
        case Event::LayoutChange:
            link->LayoutChanged();
            break;
        case Event::UpdateRecord:
            link->UpdateData();
            break;
        case Event::FocusControl:
            link->FocusControl(field);
            break;
        case Event::CheckBrowseMode:
            link->CheckBrowseMode();
            break;
        case Event::UpdateState:
            break;
        }
    }
}

void DataSource::DataEvent(zorva::db::DataEvent event, Field* field, int distance)
{
    if (event == Event::UpdateState) {
        updateState();
        return;
    }
    if (state_ == DatasetState::Inactive)
        return;
    notifyLinks(event, field, distance);
    switch (event) {
    case Event::FieldChange:
    case Event::RecordChange:
    case Event::DataSetChange:
    case Event::DataSetScroll:
    case Event::LayoutChange:
        if (OnDataChange)
            OnDataChange(*this, event == Event::FieldChange ? field : nullptr);
        break;
    case Event::UpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default:
        break;
    }
}

} // namespace zorva::db
