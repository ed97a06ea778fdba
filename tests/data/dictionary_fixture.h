// A fixture for the dictionary component's tests: a temporary folder, a form owning a
// TAdsDictionary named "AdsDictionary1", the engine call log cleared, and helpers that make
// dictionaries and table files on disk and read property values through the component.
// The engine-wide server type is set back to the local server when a test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "framework/component.h"
#include "temp_folder.h"

namespace datatest {

class DictionaryTest : public testing::Test {
 protected:
  DictionaryTest();
  ~DictionaryTest() override;

  // Creates "DB.add" in the folder through the component, which stays connected as its creator.
  void CreateDictionary();
  // Creates "DB.add" through the engine alone and points the component at it for the
  // administrator ADSSYS with an empty password and no log-in prompt (left disconnected).
  void PrepareDictionary();
  // Creates the table file `name` in the folder (left closed).
  void CreateTableFile(const std::string& name,
                       const std::string& fields = "ID,Integer;NAME,Character,20",
                       uint16_t tableType = ADS_TABLE_ADT, uint16_t charType = ADS_CHARS_ANSI);
  // Creates the index tag `tag` over `expression` in the structural index of the dictionary
  // table `table` (rules and primary keys name such tags).
  void CreateTag(const std::string& table, const std::string& tag, const std::string& expression,
                 uint32_t options = 0);
  // Creates the table file `fileName` and adds it to the dictionary as `name` (ADT, ANSI).
  void AddTable(const std::string& name, const std::string& fileName);

  // The component's handle as the call log records it.
  std::string HandleText() const;

  testsupport::TempFolder folder_;
  std::string path_;
  framework::TComponent form_{nullptr};
  data::TAdsDictionary* dictionary_;
};

// The recorded arguments of each call of `function`, in order.
std::vector<std::vector<std::string>> ArgumentsOf(const std::string& function);

// A text property read through a component operation whose last two arguments are the buffer
// and the length: `read(buffer, &length)`.
template <typename Read>
std::string TextProperty(Read read) {
  char buffer[1024];
  uint16_t length = sizeof buffer;
  read(buffer, &length);
  return std::string(buffer, length);
}

template <typename Read>
uint16_t ShortProperty(Read read) {
  uint16_t value = 0;
  uint16_t length = sizeof value;
  read(&value, &length);
  EXPECT_EQ(length, 2u);
  return value;
}

}  // namespace datatest
