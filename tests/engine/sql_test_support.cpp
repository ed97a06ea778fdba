/*
 * Implements the SQL test helpers: each run makes its own Statement, which closes when its scope
 * ends, and any cursor it yields is closed once read. Query and ReadRows turn engine refusals into
 * test failures. Execute only records the run's error and sets it again after the statement
 * closes, so callers can still read it.
 */
#include "sql_test_support.h"

#include "table_fixture.h"

namespace sqltest {

using enginetest::LastError;

Statement::Statement(AdsHandle connection) {
  EXPECT_EQ(AdsCreateSQLStatement(connection, &handle_), ADS_OK) << LastError().text;
}

// The result is not checked; handle_ stays 0 if creation failed.
Statement::~Statement() {
  AdsCloseSQLStatement(handle_);
}

Cursor::~Cursor() {
  if (handle_ != 0) AdsCloseTable(handle_);
}

uint32_t Execute(AdsHandle connection, const std::string& sql) {
  enginetest::ErrorInfo error{ADS_OK, {}};
  {
    Statement statement(connection);
    AdsHandle cursor = 0;
    if (AdsExecuteSQLDirect(statement.handle(), sql.c_str(), &cursor) != ADS_OK) {
      error = LastError();
    }
    if (cursor != 0) AdsCloseTable(cursor);
  }
  // Closing the statement cleared the thread's last error; the caller reads the run's.
  if (error.code == ADS_OK) return ADS_OK;
  return AdsSetLastError(error.code, error.text.c_str());
}

Rows Query(AdsHandle connection, const std::string& sql) {
  Statement statement(connection);
  AdsHandle handle = 0;
  EXPECT_EQ(AdsExecuteSQLDirect(statement.handle(), sql.c_str(), &handle), ADS_OK)
      << sql << ": " << LastError().text;
  if (handle == 0) return {};
  // cursor closes handle when Query returns, after ReadRows has built the result.
  Cursor cursor(handle);
  return ReadRows(handle);
}

Rows ReadRows(AdsHandle cursor) {
  Rows rows;
  uint32_t fields = 0;
  EXPECT_EQ(AdsGetNumFields(cursor, &fields), ADS_OK) << LastError().text;
  EXPECT_EQ(AdsGotoTop(cursor), ADS_OK) << LastError().text;
  for (;;) {
    uint16_t eof = 0;
    EXPECT_EQ(AdsAtEOF(cursor, &eof), ADS_OK);
    // Stops after more than 100000 rows, so a cursor that never reports EOF cannot loop forever.
    if (eof != 0 || rows.size() > 100000) return rows;
    std::vector<std::string>& row = rows.emplace_back();
    for (uint32_t i = 1; i <= fields; ++i) {
      row.push_back(enginetest::FieldText(cursor, ADS_FIELD(i), ADS_TRIM_BOTH));
    }
    EXPECT_EQ(AdsSkip(cursor, 1), ADS_OK) << LastError().text;
  }
}

std::vector<std::string> ColumnNames(AdsHandle cursor) {
  std::vector<std::string> names;
  uint32_t fields = 0;
  EXPECT_EQ(AdsGetNumFields(cursor, &fields), ADS_OK) << LastError().text;
  for (uint16_t i = 1; i <= fields; ++i) {
    char name[200];
    uint16_t length = sizeof name;
    EXPECT_EQ(AdsGetFieldName(cursor, i, name, &length), ADS_OK) << LastError().text;
    // The name is built from the returned length, so it needs no terminator.
    names.emplace_back(name, length);
  }
  return names;
}

int64_t RowsChanged(AdsHandle statement) {
  uint32_t count = 0;
  const uint32_t result = AdsGetRecordCount(statement, ADS_IGNORE_FILTERS, &count);
  if (result == ADS_E_NO_ROW_COUNT) return -1;
  EXPECT_EQ(result, ADS_OK) << LastError().text;
  return count;
}

}  // namespace sqltest
