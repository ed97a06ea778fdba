// Entry points that set a value of a given type: AdsSetString, AdsSetDouble, AdsSetLogical,
// AdsSetJulian, AdsSetMilliseconds, AdsSetTimeStampRaw and AdsSetBinary.
//
// Each takes a statement handle (the value binds the statement's parameters, as an SQL value:
// sql/sql_value.h), or a table cursor or index handle, for which the value is turned into the
// field's text form and set as AdsSetField sets it, after checking that the setter fits the
// field's type (ADS_E_FIELD_TYPE otherwise).
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/sql/engine_calls.h"
#include "engine/sql/sql_date_texts.h"
#include "engine/sql/sql_field_values.h"
#include "engine/sql/statement.h"

using engine::Fail;
using engine::FieldDescriptor;
using engine::RunApiCall;
using engine::SqlValue;

namespace {

// Only statement handles go to the parameter path. Every other handle, unknown ones included,
// takes the cursor path, where FindCursor checks it.
bool IsStatement(AdsHandle handle) {
  return engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_STATEMENT;
}

// The field `field` of the cursor behind a table or index handle, checked against the types
// the setter serves.
const FieldDescriptor& TargetField(AdsHandle handle, const char* field,
                                   std::initializer_list<uint16_t> types, const char* setter) {
  // Returns the field when its type is in the list. Otherwise the call fails; for example,
  // AdsSetLogical on a numeric column fails with ADS_E_FIELD_TYPE, naming the setter and the
  // column.
  engine::TableCursor& cursor = engine::FindCursor(handle);
  const FieldDescriptor& target = cursor.Layout().Field(engine::FieldIndex(cursor, field));
  for (uint16_t type : types) {
    if (target.type == type) return target;
  }
  Fail(ADS_E_FIELD_TYPE, std::string(setter) + " does not set column \"" + target.name + "\"");
}

// Sets a field from its text form, as AdsSetField does.
void SetText(AdsHandle handle, const char* field, const std::string& text) {
  // Calls the public AdsSetField entry point, so the text goes through the same handling as a
  // direct call, and its result code is handed to CheckEngineCall.
  engine::CheckEngineCall(
      AdsSetField(handle, field, text.data(), static_cast<uint32_t>(text.size())));
}

int64_t WholeJulian(double julian) {
  // NaN and infinite values fail. Other values are truncated toward zero, so 2451545.75 gives
  // 2451545 and -3.5 gives -3.
  if (!std::isfinite(julian)) Fail(ADS_E_INVALID_DATE, "the day is not a number");
  return static_cast<int64_t>(std::trunc(julian));
}

int32_t LoadInt32(const uint8_t* bytes) {
  int32_t value;
  // memcpy reads four bytes at any alignment, in host byte order.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The SQL value of a raw time stamp.
SqlValue TimeStampValue(const uint8_t* bytes) {
  // Bytes 0 to 3 hold the day number and bytes 4 to 7 the milliseconds of the day; the two texts
  // are joined with a space.
  return engine::IsoDate(LoadInt32(bytes)) + " " + engine::TimeOfDay(LoadInt32(bytes + 4));
}

// The current day of a time stamp field, as its display text ("" when empty).
std::string CurrentDay(AdsHandle handle, const char* field) {
  engine::TableCursor& cursor = engine::FindCursor(handle);
  // FindCursor still checks the handle first. An index handle then gives empty text, so
  // AdsSetMilliseconds fails for a time stamp reached through an index.
  if (engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_INDEX) return {};
  std::string text;
  cursor.ReadFieldText(engine::FieldIndex(cursor, field), text);
  // Keeps the text before the first space, which is the day part; text with no space is kept
  // whole.
  return text.substr(0, text.find(' '));
}

// Writes a piece of a binary value into the cursor's pending value of the field.
void SetBinaryPiece(AdsHandle handle, const char* field, uint32_t total, uint32_t offset,
                    const uint8_t* data, uint32_t length) {
  engine::TableCursor& cursor = engine::FindCursor(handle);
  const size_t index = engine::FieldIndex(cursor, field);
  // A piece at offset 0 starts from total zero bytes, dropping any earlier pending value. Later
  // pieces read the pending value and resize it to total, cutting it or padding it with zeros.
  std::string value(total, '\0');
  if (offset != 0) {
    cursor.ReadBlob(index, value);
    value.resize(total, '\0');
  }
  // AdsSetBinary has already checked that offset plus length is at most total, so the copy stays
  // inside value.
  if (length > 0) std::memcpy(value.data() + offset, data, length);
  cursor.SetBlob(index, value);
}

}  // namespace

extern "C" {

uint32_t AdsSetString(AdsHandle handle, const char* field, const char* text, uint32_t length) {
  return RunApiCall([&] {
    // Null text is allowed only with length 0, which gives an empty string. Length counts bytes,
    // so the text needs no terminator and may hold zero bytes.
    if (text == nullptr && length > 0) Fail(ADS_E_INVALID_ARGUMENT, "no text given");
    const std::string value(text == nullptr ? "" : text, length);
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().Set(field, value);
      return;
    }
    SetText(handle, field, value);
  });
}

uint32_t AdsSetDouble(AdsHandle handle, const char* field, double value) {
  return RunApiCall([&] {
    // A statement parameter takes the double as it is, with no type check.
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().Set(field, value);
      return;
    }
    const FieldDescriptor& target =
        TargetField(handle, field,
                    {engine::kNumericField, engine::kDoubleField, engine::kCurrencyDoubleField,
                     engine::kIntegerField, engine::kShortIntegerField, engine::kMoneyField},
                    "AdsSetDouble");
    // Integer columns reject fractions: 3.0 is accepted, but 3.5 fails with
    // ADS_E_INVALID_FIELD_VALUE.
    const bool integer =
        target.type == engine::kIntegerField || target.type == engine::kShortIntegerField;
    if (integer && std::trunc(value) != value) {
      Fail(ADS_E_INVALID_FIELD_VALUE, "column \"" + target.name + "\" takes whole numbers");
    }
    SetText(handle, field, engine::EngineFieldText(target, value));
  });
}

uint32_t AdsSetLogical(AdsHandle handle, const char* field, uint16_t value) {
  return RunApiCall([&] {
    if (IsStatement(handle)) {
      // Statements get an integer, and any nonzero value counts as true; 2, for example, binds 1.
      engine::FindStatement(handle).Parameters().Set(field, int64_t{value != 0 ? 1 : 0});
      return;
    }
    TargetField(handle, field, {engine::kLogicalField}, "AdsSetLogical");
    SetText(handle, field, value != 0 ? "T" : "F");
  });
}

uint32_t AdsSetJulian(AdsHandle handle, const char* field, double julian) {
  return RunApiCall([&] {
    // Finiteness is checked before the handle kind, so a NaN day fails for statements too.
    const int64_t day = WholeJulian(julian);
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().Set(
          field, day == 0 ? SqlValue{} : SqlValue{engine::IsoDate(day)});
      return;
    }
    const FieldDescriptor& target = TargetField(
        handle, field, {engine::kDateField, engine::kCompactDateField, engine::kTimeStampField},
        "AdsSetJulian");
    // Day 0 clears the field by setting empty text.
    if (day == 0) {
      SetText(handle, field, "");
      return;
    }
    engine::IsoDate(day);  // checks the day
    const std::string date = engine::FormatDisplayDate(day);
    // A time stamp field gets midnight appended to the display date.
    SetText(handle, field, target.type == engine::kTimeStampField ? date + " 00:00:00" : date);
  });
}

uint32_t AdsSetMilliseconds(AdsHandle handle, const char* field, int32_t milliseconds) {
  return RunApiCall([&] {
    // The time text is formed before the handle kind is checked, and both paths use it.
    const std::string time = engine::TimeOfDay(milliseconds);
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().Set(field, time);
      return;
    }
    const FieldDescriptor& target = TargetField(
        handle, field, {engine::kTimeField, engine::kTimeStampField}, "AdsSetMilliseconds");
    if (target.type == engine::kTimeField) {
      SetText(handle, field, time);
      return;
    }
    // A time stamp keeps its current day and takes the new time, so a field with no day cannot be
    // given a time alone.
    const std::string day = CurrentDay(handle, field);
    if (day.empty()) Fail(ADS_E_INVALID_FIELD_VALUE, "column \"" + target.name + "\" has no day");
    SetText(handle, field, day + " " + time);
  });
}

uint32_t AdsSetTimeStampRaw(AdsHandle handle, const char* field, const uint8_t* value,
                            uint32_t length) {
  return RunApiCall([&] {
    engine::RequireArgument(value, "time stamp");
    // Exactly 8 bytes are accepted, matching the day and millisecond halves that TimeStampValue
    // reads.
    if (length != 8) Fail(ADS_E_INVALID_ARGUMENT, "a raw time stamp has 8 bytes");
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().Set(field, TimeStampValue(value));
      return;
    }
    TargetField(handle, field, {engine::kTimeStampField, engine::kModificationTimeField},
                "AdsSetTimeStampRaw");
    // The cursor path passes the raw bytes unchanged to AdsSetFieldRaw; modification-time fields
    // are accepted as well.
    engine::CheckEngineCall(AdsSetFieldRaw(handle, field, value, length));
  });
}

uint32_t AdsSetBinary(AdsHandle handle, const char* field, uint16_t dataType, uint32_t totalLength,
                      uint32_t offset, const uint8_t* data, uint32_t length) {
  return RunApiCall([&] {
    if (dataType != ADS_BLOB_BINARY && dataType != ADS_BLOB_IMAGE) {
      Fail(ADS_E_INVALID_ARGUMENT, "data type " + std::to_string(dataType));
    }
    // The sum is done in 64 bits so it cannot wrap. An offset of 4294967295 with a length of 2
    // gives 4294967297, which fails instead of wrapping to 1.
    if (uint64_t{offset} + length > totalLength) {
      Fail(ADS_E_INVALID_ARGUMENT, "the piece runs beyond the value's total length");
    }
    if (length > 0 && data == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no data given");
    // A statement takes the piece through its parameters, with no column type check.
    if (IsStatement(handle)) {
      engine::FindStatement(handle).Parameters().SetBinaryPiece(field, totalLength, offset, data,
                                                                length);
      return;
    }
    TargetField(handle, field, {engine::kBinaryField, engine::kImageField}, "AdsSetBinary");
    // Index handles are refused only after the column type has passed the check.
    if (engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_INDEX) {
      Fail(ADS_E_FIELD_TYPE, "binary fields have no keys");
    }
    SetBinaryPiece(handle, field, totalLength, offset, data, length);
  });
}

}  // extern "C"
