// Data links: how controls and detail datasets follow a dataset. A TDataLink attaches to a
// TDataSource and is told, through its protected notifications, when the dataset opens or
// closes (ActiveChanged), moves or changes (DataSetChanged, DataSetScrolled, RecordChanged),
// starts or ends editing (EditingChanged), must hand over pending edits (UpdateData) or
// finish them before a move (CheckBrowseMode). A link may ask for a window of several records
// (BufferCount); the dataset keeps at least as many record buffers as its largest link.
//
// TDetailDataLink names the dataset that depends on the link; TMasterDataLink connects a
// detail dataset to its master: it resolves the master field list (FieldNames) when the
// master opens and calls OnMasterChange when the master's record or one of those fields
// changes, OnMasterDisable when the master closes.
//
// Threading: as the datasets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/dataset_types.h"

namespace framework {

class TDataSet;
class TDataSource;
class TField;

class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return data_source_; }
  // Attaches the link to `source` (nullptr detaches it).
  void SetDataSource(TDataSource* source);
  // The data source's dataset, or nullptr.
  TDataSet* DataSet() const;
  // The data source is enabled and its dataset open.
  bool Active() const { return active_; }
  // The dataset is in edit or insert state.
  bool Editing() const { return editing_; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);

  // The link's window over the dataset's record buffers: its size, the active record's
  // position in it and the number of records in it.
  int BufferCount() const { return buffer_count_; }
  void SetBufferCount(int count);
  int ActiveRecord() const;
  // Makes record `index` of the window the dataset's active record (for controls that
  // draw several records; set it back afterwards).
  void SetActiveRecord(int index);
  int RecordCount() const;

  // Starts editing the dataset through the data source (AutoEdit); true when editing.
  bool Edit();
  // Asks the link to hand over its pending edit (UpdateData) unless it is doing so.
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int distance);
  virtual void EditingChanged() {}
  virtual void FocusControl(TField* field);
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* field);
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void DataEvent(TDataEvent event, TField* field, int info);
  void UpdateState();
  void UpdateRange();

  TDataSource* data_source_ = nullptr;
  bool active_ = false;
  bool editing_ = false;
  bool read_only_ = false;
  bool updating_ = false;
  int buffer_count_ = 1;
  int first_record_ = 0;
};

class TDetailDataLink : public TDataLink {
 public:
  // The dataset that follows this link, for the linked-to test.
  virtual TDataSet* DetailDataSet() const { return nullptr; }
};

class TMasterDataLink : public TDetailDataLink {
 public:
  explicit TMasterDataLink(TDataSet& detail) : detail_(detail) {}

  TDataSet* DetailDataSet() const override { return &detail_; }
  // Master field names separated by ";"; resolved against the master's fields while active.
  const std::string& FieldNames() const { return field_names_; }
  void SetFieldNames(const std::string& names);
  const std::vector<TField*>& Fields() const { return fields_; }

  std::function<void()> OnMasterChange;
  std::function<void()> OnMasterDisable;

 protected:
  void ActiveChanged() override;
  // Pending edits of the detail are posted before the master moves.
  void CheckBrowseMode() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;

 private:
  TDataSet& detail_;
  std::string field_names_;
  std::vector<TField*> fields_;
};

}  // namespace framework
