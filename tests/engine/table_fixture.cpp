/*
 * Implements the table fixture and its free helpers on top of the engine's C calls. The
 * constructor connects to the temporary folder and the destructor disconnects. Each helper wraps
 * one call or a short run of calls and turns a non-OK result into a gtest failure that carries the
 * engine's last error text. Create uses ASSERT, which on failure leaves only Create itself. The
 * others use EXPECT and carry on, handing back a zero handle, empty text or a partial list.
 * AppendRecord and the scans move the cursor's current record, which later calls then see.
 */
#include "table_fixture.h"

namespace enginetest {

// folder_ is declared before connection_ in the class, so the folder exists when Connect runs;
// swapping those members would connect to a folder not yet made.
TableFixture::TableFixture() : connection_(Connect(folder_.Path())) {}

TableFixture::~TableFixture() {
  AdsDisconnect(connection_);
}

void TableFixture::Create(const std::string& name, const std::string& fields, uint16_t type,
                          uint16_t chars) {
  ASSERT_EQ(AdsCreateTable(connection_, name.c_str(), nullptr, type, chars, ADS_LOCKING_PROPRIETARY,
                           ADS_RIGHTS_CHECK, fields.c_str(), nullptr),
            ADS_OK)
      << LastError().text;
}

uint32_t TableFixture::TryOpen(const std::string& name, uint32_t options, AdsHandle* table,
                               uint16_t type) {
  // Nothing here records a failure, so callers can check for an expected refusal code; chars is
  // fixed at 0.
  return AdsOpenTable(connection_, name.c_str(), nullptr, type, 0, ADS_LOCKING_PROPRIETARY,
                      ADS_RIGHTS_CHECK, options, table);
}

AdsHandle TableFixture::Open(const std::string& name, uint32_t options, uint16_t type,
                             uint16_t chars) {
  // Starts at 0 so a refused open hands back 0, as the header promises.
  AdsHandle table = 0;
  EXPECT_EQ(AdsOpenTable(connection_, name.c_str(), nullptr, type, chars, ADS_LOCKING_PROPRIETARY,
                         ADS_RIGHTS_CHECK, options, &table),
            ADS_OK)
      << LastError().text;
  return table;
}

std::string FieldText(AdsHandle table, const char* field, uint16_t trim) {
  std::vector<char> buffer(300000);
  // length goes in as the buffer's capacity and comes back as the number of bytes written, which
  // sizes the returned string.
  uint32_t length = static_cast<uint32_t>(buffer.size());
  const uint32_t result = AdsGetField(table, field, buffer.data(), &length, trim);
  EXPECT_EQ(result, ADS_OK) << LastError().text;
  return result == ADS_OK ? std::string(buffer.data(), length) : std::string();
}

void SetField(AdsHandle table, const char* field, const std::string& text) {
  // The length is passed from the string, so the text is not read up to a terminating NUL.
  EXPECT_EQ(AdsSetField(table, field, text.data(), static_cast<uint32_t>(text.size())), ADS_OK)
      << LastError().text;
}

uint32_t AppendRecord(AdsHandle table, const FieldValues& values) {
  // The order is fixed: append a blank record, set each field, then write it; the record number is
  // read after the write, while that record is still current.
  EXPECT_EQ(AdsAppendRecord(table), ADS_OK) << LastError().text;
  for (const auto& [field, text] : values)
    SetField(table, field, text);
  EXPECT_EQ(AdsWriteRecord(table), ADS_OK) << LastError().text;
  return RecordNumber(table);
}

uint32_t RecordNumber(AdsHandle table) {
  uint32_t number = 0;
  // ADS_IGNORE_FILTERS makes the number independent of any filter set on the cursor.
  EXPECT_EQ(AdsGetRecordNum(table, ADS_IGNORE_FILTERS, &number), ADS_OK) << LastError().text;
  return number;
}

namespace {

// Collects record numbers from one end to the other, reading the number before each skip, so the
// first entry is the top (or bottom) record.
std::vector<uint32_t> Scan(AdsHandle table, bool forward) {
  std::vector<uint32_t> numbers;
  EXPECT_EQ(forward ? AdsGotoTop(table) : AdsGotoBottom(table), ADS_OK) << LastError().text;
  for (;;) {
    uint16_t atEnd = 0;
    EXPECT_EQ(forward ? AdsAtEOF(table, &atEnd) : AdsAtBOF(table, &atEnd), ADS_OK);
    // Besides the end flag, the loop stops once more than 100000 numbers are collected, so a
    // cursor that never reports the end cannot hang the test.
    if (atEnd != 0 || numbers.size() > 100000) return numbers;
    numbers.push_back(RecordNumber(table));
    EXPECT_EQ(AdsSkip(table, forward ? 1 : -1), ADS_OK) << LastError().text;
  }
}

}  // namespace

std::vector<uint32_t> ScanForward(AdsHandle table) {
  return Scan(table, true);
}

std::vector<uint32_t> ScanBackward(AdsHandle table) {
  return Scan(table, false);
}

std::vector<uint8_t> RecordImage(AdsHandle table) {
  uint32_t length = 0;
  EXPECT_EQ(AdsGetRecordLength(table, &length), ADS_OK);
  // The buffer is sized from the reported record length, and the same length is passed to
  // AdsGetRecord as its capacity.
  std::vector<uint8_t> image(length);
  EXPECT_EQ(AdsGetRecord(table, image.data(), &length), ADS_OK) << LastError().text;
  return image;
}

}  // namespace enginetest
