// How engine field values look in SQL, and back.
//
// Reading a field gives NULL for an empty value (the record-image table's empty value, a
// blob of length 0), and otherwise: Logical 1 or 0; Numeric an integer when it has no
// decimals and is whole, else a real; Double, CurDouble and Money reals; Integer,
// ShortInteger, AutoInc and RowVersion integers; Character and CIString their text without
// trailing blanks (so that 'NONE' equals a field holding "NONE" and blanks); Memo and VarChar
// text; Binary, Image and Raw bytes; Date and CompactDate "YYYY-MM-DD"; Time "HH:MM:SS" with
// ".mmm" when there are milliseconds; TimeStamp and ModTime "YYYY-MM-DD HH:MM:SS[.mmm]".
// Strings of OEM tables come converted to ANSI, as every read does.
//
// Writing takes those forms and the engine's own text forms (see client_engine.h), so
// "MM/DD/YYYY" and "YYYYMMDD" dates work as well; NULL makes the field empty.
// Threads: used under the API lock with the cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sql/sql_value.h"
#include "engine/storage/record_layout.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// The SQL value of field `index` of the cursor's current record (or pending change).
// ADS_E_NO_CURRENT_RECORD when there is none. `scratch` is reused between calls.
SqlValue ReadSqlFieldValue(TableCursor& cursor, size_t index, std::string& scratch);

// The SQL value of field `index` read in place from the cursor's record image, for the fields
// whose value needs no conversion and no SqlValue: Double and CurDouble (a real), Integer and
// ShortInteger (an integer), and Character and CIString when the cursor reads ANSI strings (the
// bytes without trailing blanks, valid until the cursor moves or changes). kNone for empty
// values and other fields: ReadSqlFieldValue gives those. ADS_E_NO_CURRENT_RECORD as above.
struct InPlaceValue {
  enum Kind { kNone, kInteger, kReal, kText };
  Kind kind = kNone;
  int64_t integer = 0;
  double real = 0;
  std::string_view text;
};
InPlaceValue ReadInPlace(TableCursor& cursor, size_t index);

// Sets field `index` of the cursor's current record (or pending change) to `value`. Fails as
// the cursor's setters do (a value the field cannot take names the column).
void WriteSqlFieldValue(TableCursor& cursor, size_t index, const SqlValue& value);

// The engine text form (client_engine.h, "Text forms") of a non-null SQL value for `field`.
// REQUIRES: the field is not a memo or blob field.
std::string EngineFieldText(const FieldDescriptor& field, const SqlValue& value);

// Stores a SQL value into field `index` of a record image being built: NULL leaves the field
// as it is, a memo or blob value goes to `blob` (its length into the image). Fails as
// StoreFieldText.
void StoreSqlValue(const RecordLayout& layout, size_t index, const SqlValue& value,
                   unsigned char* image, std::string& blob);

}  // namespace engine
