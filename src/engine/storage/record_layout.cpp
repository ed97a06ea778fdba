/*
 * Builds a table's record layout from its field list and tests and writes the empty value of each
 * field, with one set of rules for ADT tables and another for DBF tables. The constructor checks
 * names and the total length, assigns offsets by summing lengths, then fills the null record
 * through ClearField. NullRecord therefore always matches what ClearField writes. For fixed-size
 * types, the emptiness tests read only the bytes of the type's pattern; for other types they read
 * the whole field.
 */
#include "engine/storage/record_layout.h"

#include <algorithm>
#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// Limit on the summed field lengths; it is checked after each field is added.
constexpr uint32_t kMaxRecordLength = 65000;

// Empty-value patterns written by ClearAdt and recognized by IsAdtEmpty; each is compared only
// over its own size, starting at the field's offset.
constexpr unsigned char kEmptyDouble[8] = {0x20, 0, 0, 0, 0, 0, 0, 0x80};
constexpr unsigned char kEmptyInt64[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
constexpr unsigned char kEmptyInt32[4] = {0, 0, 0, 0x80};
constexpr unsigned char kEmptyInt16[2] = {0, 0x80};
constexpr unsigned char kAllOnes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr unsigned char kEmptyTimeStamp[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

bool AllBytesAre(const unsigned char* place, size_t length, unsigned char value) {
  return std::all_of(place, place + length, [value](unsigned char c) { return c == value; });
}

bool AllBlankOrZero(const unsigned char* place, size_t length) {
  return std::all_of(place, place + length, [](unsigned char c) { return c == ' ' || c == 0; });
}

template <size_t N>
bool Matches(const unsigned char* place, const unsigned char (&pattern)[N]) {
  return std::memcmp(place, pattern, N) == 0;
}

// A logical field is empty when its first byte is a blank. Blob-like types and time stamps look
// only at their first 4 bytes, so a time stamp cleared with kEmptyTimeStamp counts as empty
// whatever its last 4 bytes hold. Every other type without a pattern is empty only when all of its
// bytes are zero.
bool IsAdtEmpty(const FieldDescriptor& field, const unsigned char* place) {
  switch (field.type) {
    case kLogicalField:
      return place[0] == ' ';
    case kMemoField:
    case kBinaryField:
    case kImageField:
    case kVarCharField:
    case kTimeStampField:
    case kModificationTimeField:
      return AllBytesAre(place, 4, 0);
    case kDoubleField:
    case kCurrencyDoubleField:
      return Matches(place, kEmptyDouble);
    case kIntegerField:
      return Matches(place, kEmptyInt32);
    case kShortIntegerField:
      return Matches(place, kEmptyInt16);
    case kTimeField:
    case kAutoIncrementField:
      return Matches(place, kAllOnes);
    case kMoneyField:
    case kRowVersionField:
      return Matches(place, kEmptyInt64);
    default:
      return AllBytesAre(place, field.length, 0);
  }
}

// A 4-byte DBF date is empty only when all zero, and a longer one when every byte is a blank or a
// zero. The binary numeric types never count as empty, whatever their bytes hold.
bool IsDbfEmpty(const FieldDescriptor& field, const unsigned char* place) {
  switch (field.type) {
    case kDateField:
      return field.length == 4 ? AllBytesAre(place, 4, 0) : AllBlankOrZero(place, field.length);
    case kMemoField:
    case kBinaryField:
    case kImageField:
    case kVarCharField:
      return AllBytesAre(place, 4, 0);
    case kCompactDateField:
      return AllBytesAre(place, field.length, 0);
    case kDoubleField:
    case kIntegerField:
    case kShortIntegerField:
    case kCurrencyDoubleField:
      return false;
    default:
      return AllBlankOrZero(place, field.length);
  }
}

// Zeroes the whole field first, then overlays the type's pattern at its start. Types without a
// case stay all zero, which is also what the default case of IsAdtEmpty treats as empty.
void ClearAdt(const FieldDescriptor& field, unsigned char* place) {
  std::memset(place, 0, field.length);
  switch (field.type) {
    case kLogicalField:
      place[0] = ' ';
      return;
    case kDoubleField:
    case kCurrencyDoubleField:
      std::memcpy(place, kEmptyDouble, sizeof kEmptyDouble);
      return;
    case kIntegerField:
      std::memcpy(place, kEmptyInt32, sizeof kEmptyInt32);
      return;
    case kShortIntegerField:
      std::memcpy(place, kEmptyInt16, sizeof kEmptyInt16);
      return;
    case kTimeField:
    case kAutoIncrementField:
      std::memcpy(place, kAllOnes, sizeof kAllOnes);
      return;
    case kTimeStampField:
    case kModificationTimeField:
      std::memcpy(place, kEmptyTimeStamp, sizeof kEmptyTimeStamp);
      return;
    case kMoneyField:
    case kRowVersionField:
      std::memcpy(place, kEmptyInt64, sizeof kEmptyInt64);
      return;
    default:
      return;
  }
}

// Blob types, compact dates and binary numeric types are cleared to zeros; every other type is
// cleared to blanks over its full length.
void ClearDbf(const FieldDescriptor& field, unsigned char* place) {
  const bool zeros = IsBlobType(field.type) || field.type == kCompactDateField ||
                     field.type == kDoubleField || field.type == kIntegerField ||
                     field.type == kShortIntegerField || field.type == kCurrencyDoubleField;
  std::memset(place, zeros ? 0 : ' ', field.length);
}

}  // namespace

RecordLayout::RecordLayout(TableType tableType, std::vector<FieldDescriptor> fields)
    : type_(tableType), fields_(std::move(fields)) {
  if (fields_.empty()) Fail(ADS_E_INVALID_FIELD_DEFINITION, "a table needs at least one field");
  uint64_t offset = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    FieldDescriptor& field = fields_[i];
    // Field rules run before the duplicate-name check and before the offset is computed, so the
    // offset uses the length as it stands after ApplyFieldRules.
    ApplyFieldRules(type_, field);
    // Each name is compared with every earlier one, ignoring case, so the first repeated name is
    // the one reported.
    for (size_t j = 0; j < i; ++j) {
      if (platform::EqualsIgnoreCase(fields_[j].name, field.name)) {
        Fail(ADS_E_INVALID_FIELD_DEFINITION, "two fields are named \"" + field.name + "\"");
      }
    }
    field.offset = static_cast<uint32_t>(offset);
    offset += field.length;
    // Checked after each addition, which keeps the running sum within uint32 before the next cast.
    // Example: fields of 40000 and 30000 bytes reach 70000 at the second field and fail there.
    if (offset > kMaxRecordLength) {
      Fail(ADS_E_INVALID_FIELD_DEFINITION, "the record is longer than 65000 bytes");
    }
  }
  record_length_ = static_cast<uint32_t>(offset);
  // Built through ClearField, so every field of the null record holds exactly the value ClearField
  // writes.
  null_record_.resize(record_length_);
  for (size_t i = 0; i < fields_.size(); ++i)
    ClearField(i, null_record_.data());
}

// The two-range std::equal also returns false when the field counts differ. Names compare exactly
// here, unlike in FindField and the constructor's duplicate check.
bool RecordLayout::HasSameFields(const RecordLayout& other) const {
  return std::equal(fields_.begin(), fields_.end(), other.fields_.begin(), other.fields_.end(),
                    [](const FieldDescriptor& x, const FieldDescriptor& y) {
                      return x.name == y.name && x.type == y.type && x.length == y.length &&
                             x.decimals == y.decimals;
                    });
}

// Returns the first match, ignoring case; since the constructor rejects names that are equal
// ignoring case, there is at most one match.
std::optional<size_t> RecordLayout::FindField(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (platform::EqualsIgnoreCase(fields_[i].name, name)) return i;
  }
  return std::nullopt;
}

// The index is not checked and must be below FieldCount().
bool RecordLayout::IsFieldEmpty(size_t index, const unsigned char* image) const {
  const FieldDescriptor& field = fields_[index];
  const unsigned char* place = image + field.offset;
  return IsAdt() ? IsAdtEmpty(field, place) : IsDbfEmpty(field, place);
}

void RecordLayout::ClearField(size_t index, unsigned char* image) const {
  const FieldDescriptor& field = fields_[index];
  if (IsAdt()) {
    ClearAdt(field, image + field.offset);
  } else {
    ClearDbf(field, image + field.offset);
  }
}

}  // namespace engine
