// A fixture for index tests through the C interface: the table fixture with a table of people
// whose fields have the common key types, and helpers that create tags and walk orders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace enginetest {

class IndexFixture : public TableFixture {
 protected:
  // Creates the table PEOPLE (NAME Character 12, CITY CIString 10, AMOUNT Numeric 8.2, BORN
  // Date, CODE Integer) of `type` and opens it (options as AdsOpenTable) into table_, filled
  // with the six records of People().
  void CreatePeople(uint16_t type = ADS_TABLE_ADT, uint32_t options = 0);
  // The field values of the people, in record order: NAME, CITY, AMOUNT, BORN, CODE.
  static const std::vector<FieldValues>& People();

  // Creates the tag on `table` and returns its handle, failing the test when refused.
  AdsHandle CreateIndex(AdsHandle table, const std::string& tag, const std::string& expression,
                        const std::string& condition = "", uint32_t options = 0,
                        const std::string& file = "");

  void TearDown() override;

  AdsHandle table_ = 0;
};

// The trimmed texts of `field` of the records met walking `order` from the top to EOF (or from
// the bottom to BOF when backward).
std::vector<std::string> Walk(AdsHandle order, const char* field, bool forward = true);
// The same with the CODE field read as numbers.
std::vector<int> Codes(AdsHandle order, bool forward = true);
// The count of `handle` under `option`.
uint32_t Count(AdsHandle handle, uint16_t option);

}  // namespace enginetest
