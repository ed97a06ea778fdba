/*
 * Builds a three-field memory table for tests and collects the ID values met while walking a
 * dataset forward or backward from its current record. The walkers move the cursor and leave it at
 * Eof or Bof.
 */
#include "dataset_test_support.h"

namespace testfixture {

TMemoryDataSet* MakeTable(TComponent& owner, const std::string& name, int rows) {
  auto* table = new TMemoryDataSet(&owner);
  table->SetName(name);
  table->FieldDefs().Add("ID", ftInteger, 0, true);
  table->FieldDefs().Add("NAME", ftString, 10);
  table->FieldDefs().Add("AMOUNT", ftFloat);
  table->Open();
  for (int id = 1; id <= rows; ++id) {
    // Values follow the FieldDefs order ID, NAME, AMOUNT, so row 3 is {3, "N3", 4.5}. With rows 0
    // or below the table stays empty.
    table->AppendRecord({id, "N" + std::to_string(id), id * 1.5});
  }
  table->First();
  return table;
}

std::vector<int> WalkForward(TDataSet& dataset) {
  std::vector<int> ids;
  while (!dataset.Eof()) {
    ids.push_back(dataset.FieldByName("ID").AsInteger());
    dataset.Next();
  }
  return ids;
}

std::vector<int> WalkBackward(TDataSet& dataset) {
  std::vector<int> ids;
  while (!dataset.Bof()) {
    ids.push_back(dataset.FieldByName("ID").AsInteger());
    dataset.Prior();
  }
  return ids;
}

}  // namespace testfixture
