// A fixture for table tests through the C interface: a temporary folder with a connection to
// it, and small helpers that create, open, fill and read tables, failing the test when the
// engine refuses a call that should succeed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client_engine.h"
#include "engine_test_support.h"
#include "temp_folder.h"

namespace enginetest {

using FieldValues = std::vector<std::pair<const char*, std::string>>;

class TableFixture : public testing::Test {
 protected:
  TableFixture();
  ~TableFixture() override;

  // Creates the table `name` with the field list `fields` (left closed).
  void Create(const std::string& name, const std::string& fields, uint16_t type = ADS_TABLE_ADT,
              uint16_t chars = ADS_CHARS_ANSI);
  // Opens the table `name`; 0 (and a test failure) when the engine refuses.
  AdsHandle Open(const std::string& name, uint32_t options = 0, uint16_t type = ADS_TABLE_DEFAULT,
                 uint16_t chars = 0);
  // Opens as Open does and returns the engine's result code, the handle in *table.
  uint32_t TryOpen(const std::string& name, uint32_t options, AdsHandle* table,
                   uint16_t type = ADS_TABLE_DEFAULT);

  testsupport::TempFolder folder_;
  AdsHandle connection_ = 0;
};

// The text of a field of the current record.
std::string FieldText(AdsHandle table, const char* field, uint16_t trim = ADS_TRIM_NONE);
// Sets a field from text, failing the test when refused.
void SetField(AdsHandle table, const char* field, const std::string& text);
// Appends a record with the given field texts and writes it; returns its record number.
uint32_t AppendRecord(AdsHandle table, const FieldValues& values);
// The current record number (ignoring filters); 0 at BOF or EOF.
uint32_t RecordNumber(AdsHandle table);
// The record numbers met going from the top to EOF with AdsSkip(1).
std::vector<uint32_t> ScanForward(AdsHandle table);
// The record numbers met going from the bottom to BOF with AdsSkip(-1).
std::vector<uint32_t> ScanBackward(AdsHandle table);
// The record image of the current record.
std::vector<uint8_t> RecordImage(AdsHandle table);

}  // namespace enginetest
