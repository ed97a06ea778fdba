/*
 * Reads field values straight from a bound record image for expression evaluation, turning each
 * stored form into the value kind the caller asks for. Bind only stores the image pointer, the
 * record number and the deleted flag. Each later Text, Number, Date, Logical, Time or TimeStamp
 * call finds the field at its layout offset and decodes it there. A Text result is a view into the
 * image, into the shared blank string, or into a per-field buffer. The next Text call on that
 * field overwrites the buffer, so a returned view lasts only until then or until the image
 * changes.
 */
#include "engine/expr/image_record_accessor.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/storage/oem_charset.h"

namespace engine {

namespace {

template <typename T>
T Load(const unsigned char* place) {
  // memcpy is used instead of a pointer cast because field offsets inside the image need not be
  // aligned for T.
  T value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

std::string_view Bytes(const unsigned char* place, size_t length) {
  return std::string_view(reinterpret_cast<const char*>(place), length);
}

uint32_t LongestField(const RecordLayout& layout) {
  uint32_t longest = 0;
  for (const FieldDescriptor& field : layout.Fields())
    longest = std::max(longest, field.length);
  return longest;
}

// Leading blanks are skipped and reading stops at the next blank: "  +12.50 " gives 12.5 and "1 2"
// gives 1. Blank or unparsable text gives 0.
double ParseNumericText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  text = text.substr(0, text.find(' '));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The 3-byte compact date of DBF tables: year × 2 plus the month's high bit, big-endian, then
// the month's low three bits and the day.
int64_t DecodeCompactDate(const unsigned char* place) {
  // An odd w adds 8 to the month: place[2] = 0x2F gives month bits 1 and day 15, so the month is 9
  // when w is odd. An invalid result becomes 0, the empty date.
  const int w = place[0] * 256 + place[1];
  const CivilDate date{w >> 1, (w & 1) * 8 + (place[2] >> 5), place[2] & 31};
  return IsValidCivil(date) ? JulianFromCivil(date) : 0;
}

bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

ExpressionSchema SchemaOfLayout(const RecordLayout& layout, std::vector<std::string> aliases) {
  return ExpressionSchema(layout.Fields(), std::move(aliases));
}

ImageRecordAccessor::ImageRecordAccessor(const RecordLayout& layout, CharType storedChars,
                                         MemoReader memos)
    : layout_(layout),
      oem_(storedChars == kOemChars),
      memos_(std::move(memos)),
      blanks_(LongestField(layout), ' '),
      buffers_(layout.FieldCount()) {}

void ImageRecordAccessor::Bind(const unsigned char* image, int64_t recno, bool deleted) {
  image_ = image;
  recno_ = recno;
  deleted_ = deleted;
}

std::string_view ImageRecordAccessor::Text(size_t field) {
  const FieldDescriptor& descriptor = layout_.Field(field);
  std::string& buffer = buffers_[field];
  if (IsLongTextField(descriptor.type)) {
    if (!memos_) Fail(ADS_E_INTERNAL, "no memo reader for field \"" + descriptor.name + "\"");
    // The memo reader fills buffer, and the returned view refers to its contents.
    memos_(field, buffer);
    return buffer;
  }
  const unsigned char* place = Place(field);
  const std::string_view stored = Bytes(place, descriptor.length);
  // Fields that are not strings, such as numeric text, are returned raw without conversion.
  if (!IsStringType(descriptor.type)) return stored;
  // Testing place[0] == 0 is a cheap check made before asking the layout whether the field is
  // empty.
  if (place[0] == 0 && IsEmpty(field)) return std::string_view(blanks_).substr(0, stored.size());
  // Text without high bytes needs no conversion and is returned as a view into the image itself,
  // with no copy.
  if (!oem_ || !HasHighBytes(stored)) return stored;
  buffer.assign(stored);
  OemToAnsi(buffer.data(), buffer.size());
  return buffer;
}

double ImageRecordAccessor::Number(size_t field) {
  const FieldDescriptor& descriptor = layout_.Field(field);
  const unsigned char* place = Place(field);
  // Numeric fields hold text, so they skip the layout's empty check; blank text already parses to
  // 0.
  if (descriptor.type == kNumericField) return ParseNumericText(Bytes(place, descriptor.length));
  if (IsEmpty(field)) return 0;
  switch (descriptor.type) {
    case kDoubleField:
    case kCurrencyDoubleField:
      return Load<double>(place);
    case kIntegerField:
    case kAutoIncrementField:
      return Load<int32_t>(place);
    case kShortIntegerField:
      return Load<int16_t>(place);
    case kMoneyField:
      // Money is an integer scaled by 10000: 123450000 reads as 12345.0.
      return static_cast<double>(Load<int64_t>(place)) / 10000;
    case kRowVersionField:
      return static_cast<double>(Load<int64_t>(place));
    default:
      return 0;
  }
}

int64_t ImageRecordAccessor::Date(size_t field) {
  const FieldDescriptor& descriptor = layout_.Field(field);
  const unsigned char* place = Place(field);
  if (IsEmpty(field)) return 0;
  if (descriptor.type == kCompactDateField) return DecodeCompactDate(place);
  // A 4-byte date holds the Julian day as a 32-bit integer; other lengths hold date text.
  if (descriptor.length == 4) return Load<int32_t>(place);
  return ParseCompactDate(Bytes(place, descriptor.length)).value_or(0);
}

bool ImageRecordAccessor::Logical(size_t field) {
  // There is no empty check: any byte other than these five, a blank included, reads as false.
  const unsigned char c = Place(field)[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1';
}

int64_t ImageRecordAccessor::Time(size_t field) {
  // The empty time is -1 rather than 0 because 0 is midnight; key_encoding sorts -1 first.
  return IsEmpty(field) ? -1 : Load<int32_t>(Place(field));
}

int64_t ImageRecordAccessor::TimeStamp(size_t field) {
  if (IsEmpty(field)) return 0;
  const unsigned char* place = Place(field);
  // The day count is widened to 64 bits before the multiplication, so the product with
  // kMillisecondsPerDay does not overflow 32 bits.
  return int64_t{Load<int32_t>(place)} * kMillisecondsPerDay + Load<int32_t>(place + 4);
}

}  // namespace engine
