// The engine's field types and the description of one field of a table.
//
// A table is a sequence of fields; each has a name, an engine type (the numbers
// AdsGetFieldType reports), the number of bytes it occupies in the record image, its decimals
// (numeric fields only) and its offset in the record image. Which types a table may hold and
// which lengths they take depends on the table's format (ADT or DBF); FieldRules says so.
// Plain values; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum FieldType : uint16_t {
  kLogicalField = 1,
  kNumericField = 2,
  kDateField = 3,
  kStringField = 4,
  kMemoField = 5,
  kBinaryField = 6,
  kImageField = 7,
  kVarCharField = 8,
  kCompactDateField = 9,
  kDoubleField = 10,
  kIntegerField = 11,
  kShortIntegerField = 12,
  kTimeField = 13,
  kTimeStampField = 14,
  kAutoIncrementField = 15,
  kRawField = 16,
  kCurrencyDoubleField = 17,
  kMoneyField = 18,
  kCaseInsensitiveStringField = 20,
  kRowVersionField = 21,
  kModificationTimeField = 22,
};

// Table types as the engine numbers them (AdsGetTableType).
enum TableType : uint16_t { kNtxTable = 1, kCdxTable = 2, kAdtTable = 3 };

// Character types (AdsGetTableCharType).
enum CharType : uint16_t { kAnsiChars = 1, kOemChars = 2 };

struct FieldDescriptor {
  std::string name;
  uint16_t type = 0;
  uint32_t length = 0;
  uint16_t decimals = 0;
  uint32_t offset = 0;
};

// Memo, binary, image and variable-character fields: values kept outside the record image.
bool IsBlobType(uint16_t type);

// String fields (types 4 and 20): text converted between character types.
bool IsStringType(uint16_t type);

// Fields whose values the engine sets on every write (auto-increment, row version,
// modification time); callers cannot write them.
bool IsEngineMaintained(uint16_t type);

// The longest name a field may have.
inline constexpr size_t kMaxFieldNameLength = 128;

// Checks a field for a table of `tableType` and fixes the length of types whose length the
// format decides (the caller's length is ignored for them). Fails with
// ADS_E_INVALID_FIELD_DEFINITION naming the field when the type is not allowed in the format,
// or a length or decimals count is out of range.
void ApplyFieldRules(TableType tableType, FieldDescriptor& field);

}  // namespace engine
