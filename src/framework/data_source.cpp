/*
 * Connects one TDataSet to its links. The dataset forwards data events to DataEvent; the source
 * mirrors the dataset state into state_ (dsInactive when disabled or unconnected), passes events
 * on to its links and then raises its own callbacks. Links register through AddLink and
 * RemoveLink, each of which resizes the dataset's buffers while it is open. SetDataSet refuses a
 * dataset whose master chain already leads back to this source.
 */
#include "framework/data_source.h"

#include <algorithm>

#include "framework/data_link.h"
#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/published_properties.h"

namespace framework {

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  // Each SetDataSource(nullptr) calls RemoveLink, which shrinks links_, so the loop ends once
  // every link is detached.
  while (!links_.empty())
    links_.back()->SetDataSource(nullptr);
  if (dataset_ != nullptr) dataset_->RemoveDataSource(*this);
  dataset_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataset) {
  if (dataset == dataset_) return;
  // The check runs before detaching, so a refused dataset leaves the old connection in place.
  if (IsLinkedTo(dataset)) DatabaseError(messages::kCircularDataLink, this);
  if (dataset_ != nullptr) dataset_->RemoveDataSource(*this);
  dataset_ = dataset;
  if (dataset_ != nullptr) dataset_->AddDataSource(*this);
  SetState(dataset_ != nullptr && enabled_ ? dataset_->State() : dsInactive);
}

void TDataSource::SetEnabled(bool enabled) {
  // No early return is needed: SetState does nothing when the state is unchanged.
  enabled_ = enabled;
  SetState(dataset_ != nullptr && enabled_ ? dataset_->State() : dsInactive);
}

void TDataSource::Edit() {
  if (auto_edit_ && state_ == dsBrowse && dataset_ != nullptr) dataset_->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* dataset) const {
  // Walks dataset, its data source, that source's dataset and so on: a dataset whose GetDataSource
  // is this source is linked; the walk stops at the first null.
  while (dataset != nullptr) {
    const TDataSource* source = dataset->GetDataSource();
    if (source == nullptr) return false;
    if (source == this) return true;
    dataset = source->DataSet();
  }
  return false;
}

void TDataSource::DataEvent(TDataEvent event, TField* field, int info) {
  // State events bypass the enabled check, because disabling itself reaches the links as a state
  // change to dsInactive.
  if (event == deUpdateState) {
    SetState(dataset_ != nullptr && enabled_ ? dataset_->State() : dsInactive);
    return;
  }
  if (!enabled_) return;
  // Links are told before OnDataChange or OnUpdateData runs.
  NotifyLinks(event, field, info);
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (OnDataChange) OnDataChange(*this, field);
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange) OnDataChange(*this, nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(*this);
      break;
    default:
      break;
  }
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field, int info) {
  // Iterates a copy because a link's handler may attach or detach links; links removed meanwhile
  // are skipped, links added meanwhile are not told.
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) {
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
      link->DataEvent(event, field, info);
    }
  }
}

void TDataSource::SetState(TDataSetState state) {
  if (state == state_) return;
  const TDataSetState prior = state_;
  state_ = state;
  NotifyLinks(deUpdateState, nullptr, 0);
  // While the component is being destroyed, links still hear the state change but OnStateChange
  // and OnDataChange are not raised.
  if (ComponentState().Contains(csDestroying)) return;
  if (OnStateChange) OnStateChange(*this);
  // Leaving dsInactive also raises OnDataChange with no field.
  if (prior == dsInactive && OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::AddLink(TDataLink& link) {
  links_.push_back(&link);
  if (dataset_ != nullptr && dataset_->Active()) dataset_->UpdateBufferCount();
}

void TDataSource::RemoveLink(TDataLink& link) {
  // Erase-remove drops every occurrence of the link.
  links_.erase(std::remove(links_.begin(), links_.end(), &link), links_.end());
  if (dataset_ != nullptr && dataset_->Active()) dataset_->UpdateBufferCount();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The removed dataset's pointer is cleared without calling RemoveDataSource on it.
  if (operation == opRemove && component == dataset_) {
    dataset_ = nullptr;
    SetState(dsInactive);
  }
}

void TDataSource::ListPublishedProperties(TPropertyList& list) {
  TComponent::ListPublishedProperties(list);
  list.Boolean(
      "AutoEdit", [this] { return auto_edit_; }, [this](bool v) { auto_edit_ = v; }, true);
  list.Component(
      "DataSet", [this] { return static_cast<TComponent*>(dataset_); },
      [this](TComponent* c) { SetDataSet(dynamic_cast<TDataSet*>(c)); });
  list.Boolean(
      "Enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); }, true);
}

}  // namespace framework
