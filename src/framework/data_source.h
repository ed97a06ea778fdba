// TDataSource: the connector between one dataset and the links that follow it (controls,
// detail datasets). The dataset sends its data events to its data sources, which pass them
// to their links and raise OnStateChange, OnDataChange and OnUpdateData.
//
// Threading: as the dataset.
#pragma once

#include <functional>
#include <vector>

#include "framework/component.h"
#include "framework/dataset_types.h"

namespace framework {

class TDataLink;
class TDataSet;
class TField;

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  std::string ClassName() const override { return "TDataSource"; }

  TDataSet* DataSet() const { return dataset_; }
  // Connects to `dataset`; refused with EDatabaseError "Circular Data Link" when `dataset`
  // already follows this data source through its master chain.
  void SetDataSet(TDataSet* dataset);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool AutoEdit() const { return auto_edit_; }
  void SetAutoEdit(bool auto_edit) { auto_edit_ = auto_edit; }
  // The dataset's state as the links see it (dsInactive while disabled).
  TDataSetState State() const { return state_; }
  // Starts editing the dataset when AutoEdit is on and it is browsing.
  void Edit();
  // True when `dataset`'s master chain leads to this data source.
  bool IsLinkedTo(const TDataSet* dataset) const;
  const std::vector<TDataLink*>& DataLinks() const { return links_; }

  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;
  std::function<void(TDataSource&, TField*)> OnDataChange;

  void ListPublishedProperties(TPropertyList& list) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, TField* field, int info);
  void NotifyLinks(TDataEvent event, TField* field, int info);
  void SetState(TDataSetState state);
  void AddLink(TDataLink& link);
  void RemoveLink(TDataLink& link);

  TDataSet* dataset_ = nullptr;
  bool enabled_ = true;
  bool auto_edit_ = true;
  TDataSetState state_ = dsInactive;
  std::vector<TDataLink*> links_;
};

}  // namespace framework
