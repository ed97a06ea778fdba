/*
 * Converts values between a table cursor's fields and SQL values, in both directions. Reading
 * takes the raw bytes of fixed-width numeric fields from the record image, reads memo and binary
 * fields as blobs, and otherwise takes the engine's text form and reshapes it: dates become ISO,
 * Numeric text is parsed, and Character text loses its padding. Writing runs the other way: NULL
 * empties the field, blob fields take the value's text, and numbers go straight into the bytes of
 * ADT numeric fields when that matches what the text form would store. Every other value is set
 * through EngineFieldText. ReadInPlace bypasses SqlValue for a few field types, and StoreSqlValue
 * writes the same text forms into a record image that is being built instead of through a cursor.
 */
#include "engine/sql/sql_field_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/storage/field_value.h"

namespace engine {

namespace {

// An empty text counts as false, so CompactDateFromIso never accepts a date part that has no
// digits.
bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// "MM/DD/YYYY" -> "YYYY-MM-DD"; other texts unchanged.
std::string IsoDateFromDisplay(std::string_view text) {
  // Only the length and the slash positions are checked, not the digits. For example, "12/31/1999"
  // is rearranged to "1999-12-31", and any other shape comes back as it is.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::string(text);
  return std::string(text.substr(6, 4)) + "-" + std::string(text.substr(0, 2)) + "-" +
         std::string(text.substr(3, 2));
}

// "YYYY-MM-DD" -> "YYYYMMDD" (the engine's compact form); other texts unchanged.
std::string CompactDateFromIso(std::string_view text) {
  // Digits are required in each part, but month and day values are not checked. "2024-02-30" still
  // becomes "20240230", and the engine's setter decides whether it is valid.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && IsDigits(text.substr(0, 4)) &&
      IsDigits(text.substr(5, 2)) && IsDigits(text.substr(8, 2))) {
    return std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
           std::string(text.substr(8, 2));
  }
  return std::string(text);
}

// An ISO time stamp ("YYYY-MM-DD HH:MM:SS[.fff]", 'T' allowed between) in the engine's form
// "YYYYMMDD HH:MM:SS[.fff]"; other texts unchanged.
std::string EngineTimeStampFromIso(std::string_view text) {
  if (text.size() < 10) return std::string(text);
  const std::string date = CompactDateFromIso(text.substr(0, 10));
  // CompactDateFromIso returns its input unchanged unless it converted it, so any length other
  // than 8 means the first ten characters were not an ISO date. For example, "2024-05-01T10:20:30"
  // gives "20240501" and then, once the 'T' is dropped, "20240501 10:20:30".
  if (date.size() != 8) return std::string(text);
  std::string_view time = text.substr(10);
  if (!time.empty() && (time[0] == 'T' || time[0] == ' ')) time.remove_prefix(1);
  return time.empty() ? date : date + " " + std::string(time);
}

// Drops trailing blanks and NUL bytes. Whole 8-byte words of blanks are removed first, and then
// the rest is trimmed one character at a time.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  // Character fields are padded with blanks to their length: whole words of blanks go first.
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  uint64_t word = 0;
  while (text.size() >= sizeof word) {
    // memcpy reads the last eight bytes as one word without needing aligned storage. Any word
    // holding a byte that is not a blank, NUL included, ends the fast loop.
    std::memcpy(&word, text.data() + text.size() - sizeof word, sizeof word);
    if (word != kEightBlanks) break;
    text.remove_suffix(sizeof word);
  }
  // Unlike the word loop, this loop also strips NUL bytes, so a tail of NULs mixed with blanks is
  // removed here.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
    text.remove_suffix(1);
  return text;
}

template <typename T>
T Load(const unsigned char* place) {
  T value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

// Numeric fields hold their number as blank-padded text. With no decimals, the whole trimmed text
// must parse as an int64, so "  42 " gives 42. Otherwise, or when that parse fails (for example
// "4.5" or an overflow), the text is read as a double. An empty text fails both parses and reads
// as NULL.
SqlValue NumericValue(const FieldDescriptor& field, std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  text = WithoutTrailingBlanks(text);
  if (field.decimals == 0) {
    int64_t whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && end == text.data() + text.size()) return whole;
  }
  double real = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
  if (error != std::errc()) return std::monostate{};
  return real;
}

// The engine text of a number for an integer field: whole reals lose their fraction.
std::string IntegerText(const SqlValue& value) {
  if (const double* real = std::get_if<double>(&value)) {
    // The 9.2e18 bound keeps the cast below the int64 maximum (about 9.22e18). For example, 5.0 is
    // written as "5", while 5.5 keeps its SQL text and the field's setter decides what to do with
    // it.
    if (std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 9.2e18) {
      return std::to_string(static_cast<int64_t>(*real));
    }
  }
  return SqlValueText(value);
}

std::string LogicalText(const SqlValue& value) {
  // Any nonzero number becomes "T" and zero becomes "F". Texts pass through as their SQL text, so
  // a written "T" or "F" reaches the setter unchanged.
  if (const int64_t* number = std::get_if<int64_t>(&value)) return *number != 0 ? "T" : "F";
  if (const double* real = std::get_if<double>(&value)) return *real != 0 ? "T" : "F";
  return SqlValueText(value);
}

// Uses the same bound as IntegerText. Texts, NULL and non-whole reals give nullopt, which sends
// the caller back to the text path.
std::optional<int64_t> WholeNumber(const SqlValue& value) {
  if (const int64_t* number = std::get_if<int64_t>(&value)) return *number;
  const double* real = std::get_if<double>(&value);
  if (real != nullptr && std::isfinite(*real) && std::trunc(*real) == *real &&
      std::fabs(*real) < 9.2e18) {
    return static_cast<int64_t>(*real);
  }
  return std::nullopt;
}

std::optional<double> RealNumber(const SqlValue& value) {
  // Integers beyond 2^53 would be rounded by the conversion, so they are refused and go through
  // the text form instead.
  constexpr int64_t kExactLimit = int64_t{1} << 53;  // integers doubles hold exactly
  if (const double* real = std::get_if<double>(&value)) {
    if (std::isfinite(*real)) return *real;
  } else if (const int64_t* number = std::get_if<int64_t>(&value)) {
    if (*number >= -kExactLimit && *number <= kExactLimit) return static_cast<double>(*number);
  }
  return std::nullopt;
}

template <typename T>
bool StoreInPlace(TableCursor& cursor, size_t index, T value) {
  // The raw store applies only when the field's stored width equals the C++ type, for example 4
  // bytes for int32_t. Any other width leaves the value to the text path.
  if (cursor.Layout().Field(index).length != sizeof value) return false;
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  cursor.SetFieldRaw(index, bytes, sizeof value);
  return true;
}

template <typename T>
bool StoreWholeInPlace(TableCursor& cursor, size_t index, std::optional<int64_t> value) {
  // ADT tables keep the smallest value of the type as the empty marker.
  if (!value || *value <= std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) {
    return false;
  }
  return StoreInPlace(cursor, index, static_cast<T>(*value));
}

// Stores a number into an Integer, ShortInteger, Double or CurDouble field of an ADT table
// without the detour through its text form, when that gives the very bytes the text form
// would; false, with nothing stored, when the text form has to decide (other fields, values
// out of range).
bool WriteNumberInPlace(TableCursor& cursor, size_t index, const SqlValue& value) {
  // Only ADT record layouts take the raw path; every other table writes numbers through their text
  // form.
  if (!cursor.Layout().IsAdt()) return false;
  switch (cursor.Layout().Field(index).type) {
    case kIntegerField:
      return StoreWholeInPlace<int32_t>(cursor, index, WholeNumber(value));
    case kShortIntegerField:
      return StoreWholeInPlace<int16_t>(cursor, index, WholeNumber(value));
    case kDoubleField:
    case kCurrencyDoubleField: {
      const std::optional<double> real = RealNumber(value);
      // CurDouble shares the raw double storage of Double, so both take the same 8-byte store.
      return real && StoreInPlace(cursor, index, *real);
    }
    default:
      return false;
  }
}

void StoreBlobLength(size_t length, unsigned char* place) {
  // The length is written as a 4-byte native-order count at the field's place in the image.
  const auto stored = static_cast<uint32_t>(length);
  std::memcpy(place, &stored, sizeof stored);
}

}  // namespace

SqlValue ReadSqlFieldValue(TableCursor& cursor, size_t index, std::string& scratch) {
  const FieldDescriptor& field = cursor.Layout().Field(index);
  // Emptiness is tested before any bytes are read, so an empty field never reaches the raw loads
  // below.
  if (cursor.IsFieldEmpty(index)) return std::monostate{};
  const unsigned char* place = cursor.Image() + field.offset;
  switch (field.type) {
    case kDoubleField:
    case kCurrencyDoubleField:
      return Load<double>(place);
    case kIntegerField:
    case kAutoIncrementField:
      // AutoInc shares Integer's 4-byte storage and is widened to int64 like it.
      return int64_t{Load<int32_t>(place)};
    case kShortIntegerField:
      return int64_t{Load<int16_t>(place)};
    case kRowVersionField:
      return Load<int64_t>(place);
    case kMoneyField:
      // Money holds a 64-bit count of ten-thousandths. For example, a stored 123450 reads as
      // 12.345.
      return static_cast<double>(Load<int64_t>(place)) / 10000.0;
    case kMemoField:
    case kVarCharField:
      cursor.ReadBlob(index, scratch);
      return scratch;
    case kBinaryField:
    case kImageField:
      cursor.ReadBlob(index, scratch);
      return SqlBytes{scratch};
    default:
      break;
  }
  // All remaining types go through the engine's text form, which the switch below reshapes for
  // each type.
  cursor.ReadFieldText(index, scratch);
  switch (field.type) {
    case kLogicalField:
      // Any text other than exactly "T" reads as 0.
      return int64_t{scratch == "T" ? 1 : 0};
    case kNumericField:
      return NumericValue(field, scratch);
    case kDateField:
    case kCompactDateField:
      return IsoDateFromDisplay(scratch);
    case kTimeStampField:
    case kModificationTimeField: {
      // Only the date before the first blank is converted and the time part is kept. For example,
      // "05/01/2024 10:20:30" becomes "2024-05-01 10:20:30".
      const size_t blank = scratch.find(' ');
      if (blank == std::string::npos) return IsoDateFromDisplay(scratch);
      return IsoDateFromDisplay(std::string_view(scratch).substr(0, blank)) + scratch.substr(blank);
    }
    case kRawField:
      return SqlBytes{scratch};
    case kStringField:
    case kCaseInsensitiveStringField:
      return std::string(WithoutTrailingBlanks(scratch));
    default:
      // Other types keep the engine's text unchanged.
      return scratch;
  }
}

InPlaceValue ReadInPlace(TableCursor& cursor, size_t index) {
  const RecordLayout& layout = cursor.Layout();
  const FieldDescriptor& field = layout.Field(index);
  const bool text = field.type == kStringField || field.type == kCaseInsensitiveStringField;
  // Strings are taken in place only for ANSI cursors, because the raw bytes of an OEM table would
  // still need conversion.
  if (text && cursor.Chars() != kAnsiChars) return {};
  const unsigned char* image = cursor.Image();
  // Blob fields and empty values give kNone, so the caller falls back to ReadSqlFieldValue.
  if (IsBlobType(field.type) || layout.IsFieldEmpty(index, image)) return {};
  const unsigned char* place = image + field.offset;
  InPlaceValue value;
  switch (field.type) {
    case kDoubleField:
    case kCurrencyDoubleField:
      value.kind = InPlaceValue::kReal;
      value.real = Load<double>(place);
      break;
    case kIntegerField:
      value.kind = InPlaceValue::kInteger;
      value.integer = Load<int32_t>(place);
      break;
    case kShortIntegerField:
      value.kind = InPlaceValue::kInteger;
      value.integer = Load<int16_t>(place);
      break;
    case kStringField:
    case kCaseInsensitiveStringField:
      value.kind = InPlaceValue::kText;
      // The view points into the record image itself and is bounded by the field's declared
      // length, with the padding trimmed off.
      value.text = WithoutTrailingBlanks(
          std::string_view(reinterpret_cast<const char*>(place), field.length));
      break;
    // Other field types leave kind as kNone even when they hold a value.
    default:
      break;
  }
  return value;
}

// Dates and time stamps convert only from the ISO shape. Compact and "MM/DD/YYYY" texts pass
// through for the engine's own setter to take.
std::string EngineFieldText(const FieldDescriptor& field, const SqlValue& value) {
  switch (field.type) {
    case kLogicalField:
      return LogicalText(value);
    case kDateField:
    case kCompactDateField:
      return CompactDateFromIso(SqlValueText(value));
    case kTimeStampField:
    case kModificationTimeField:
      return EngineTimeStampFromIso(SqlValueText(value));
    case kIntegerField:
    case kShortIntegerField:
    case kAutoIncrementField:
    case kRowVersionField:
      // Integer-like fields get whole reals without a fraction; every other value keeps its SQL
      // text, and the setter judges it.
      return IntegerText(value);
    default:
      return SqlValueText(value);
  }
}

void WriteSqlFieldValue(TableCursor& cursor, size_t index, const SqlValue& value) {
  const FieldDescriptor& field = cursor.Layout().Field(index);
  // The order matters: NULL wins over every type, blob fields never try the numeric raw path, and
  // the text form is used only when the raw store declines.
  if (IsNull(value)) {
    cursor.SetFieldEmpty(index);
  } else if (IsBlobType(field.type)) {
    cursor.SetBlob(index, SqlValueText(value));
  } else if (!WriteNumberInPlace(cursor, index, value)) {
    cursor.SetFieldText(index, EngineFieldText(field, value));
  }
}

void StoreSqlValue(const RecordLayout& layout, size_t index, const SqlValue& value,
                   unsigned char* image, std::string& blob) {
  // NULL leaves the image untouched, so the field keeps whatever the image builder already put
  // there.
  if (IsNull(value)) return;
  const FieldDescriptor& field = layout.Field(index);
  if (IsBlobType(field.type)) {
    // The blob's content goes to `blob` and only its length goes into the image.
    blob = SqlValueText(value);
    StoreBlobLength(blob.size(), image + field.offset);
    return;
  }
  StoreFieldText(layout, index, EngineFieldText(field, value), image);
}

}  // namespace engine
