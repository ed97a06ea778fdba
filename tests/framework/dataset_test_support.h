// Builders and observers shared by the dataset tests: a memory table with ID, NAME and
// AMOUNT fields, and a data link that records the notifications it receives.
#pragma once

#include <string>
#include <vector>

#include "framework/data_link.h"
#include "framework/data_source.h"
#include "memory_dataset.h"

namespace testfixture {

// Opens a memory table named `name` owned by `owner` with `rows` records (ID 1..rows, NAME
// "N1".., AMOUNT 1.5 × ID) and moves to the first.
TMemoryDataSet* MakeTable(TComponent& owner, const std::string& name, int rows);

// The ID values from the current record to the end (or start) of the table.
std::vector<int> WalkForward(TDataSet& dataset);
std::vector<int> WalkBackward(TDataSet& dataset);

class RecordingLink : public TDataLink {
 public:
  std::vector<std::string> log;

 protected:
  void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { log.push_back("changed"); }
  void DataSetScrolled(int distance) override {
    log.push_back("scrolled " + std::to_string(distance));
  }
  void RecordChanged(TField* field) override {
    log.push_back(field != nullptr ? "field " + field->FieldName() : "record");
  }
  void EditingChanged() override { log.push_back(Editing() ? "editing" : "not editing"); }
  void CheckBrowseMode() override { log.push_back("check browse"); }
};

}  // namespace testfixture
