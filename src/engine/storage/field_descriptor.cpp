/*
 * Checks one field definition against a table format and fills in the record-image length wherever
 * the format fixes it. ApplyFieldRules checks the name, then whether the type is known, then
 * whether it is allowed in DBF. It then zeroes decimals for non-numeric types and either sets the
 * fixed length or checks the caller's length. Each refusal goes through Refuse, so it fails with
 * ADS_E_INVALID_FIELD_DEFINITION naming the field, and the first failing check ends the call.
 */
#include "engine/storage/field_descriptor.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

// Record-image lengths of the types whose length the format fixes. Memo and blob fields hold
// the value's byte length in their first four bytes (0 = empty); the rest is zero. DBF dates
// are "YYYYMMDD" text.
std::optional<uint32_t> FixedLength(TableType tableType, uint16_t type) {
  // NTX and CDX tables are both treated as DBF here; only kAdtTable picks the ADT lengths.
  const bool adt = tableType == kAdtTable;
  switch (type) {
    case kLogicalField:
      return 1;
    case kDateField:
      return adt ? 4 : 8;
    case kMemoField:
    case kBinaryField:
    case kImageField:
    case kVarCharField:
      return adt ? 9 : 10;
    case kCompactDateField:
      return 3;
    case kDoubleField:
    case kCurrencyDoubleField:
    case kTimeStampField:
    case kModificationTimeField:
    case kMoneyField:
    case kRowVersionField:
      return 8;
    case kIntegerField:
    case kTimeField:
    case kAutoIncrementField:
      return 4;
    case kShortIntegerField:
      return 2;
    default:
      // Numeric, string, case-insensitive string and raw fields land here, so the caller's length
      // stands and CheckVariableLength checks it.
      return std::nullopt;
  }
}

// Case-insensitive string, raw, variable-character, time, time stamp, auto-increment, money, row
// version and modification time types are absent here, so ApplyFieldRules refuses them for NTX and
// CDX tables.
bool AllowedInDbf(uint16_t type) {
  switch (type) {
    case kLogicalField:
    case kNumericField:
    case kDateField:
    case kStringField:
    case kMemoField:
    case kBinaryField:
    case kImageField:
    case kCompactDateField:
    case kDoubleField:
    case kIntegerField:
    case kShortIntegerField:
    case kCurrencyDoubleField:
      return true;
    default:
      return false;
  }
}

bool IsKnownType(uint16_t type) {
  // Accepts 1 through 22 except 19, the one number in that range FieldType leaves unnamed; 0, the
  // default of FieldDescriptor::type, is refused.
  return type >= kLogicalField && type <= kModificationTimeField && type != 19;
}

[[noreturn]] void Refuse(const FieldDescriptor& field, const std::string& why) {
  Fail(ADS_E_INVALID_FIELD_DEFINITION, "field \"" + field.name + "\": " + why);
}

void CheckName(const FieldDescriptor& field) {
  if (field.name.empty()) Refuse(field, "no name");
  if (field.name.size() > kMaxFieldNameLength) Refuse(field, "name longer than 128 characters");
  for (char c : field.name) {
    // Semicolons and commas are the separators of the field-list text that ParseFieldList reads;
    // every byte below 0x20 counts as a control character.
    if (c == ';' || c == ',' || static_cast<unsigned char>(c) < 0x20) {
      Refuse(field, "name holds a separator or control character");
    }
  }
}

void CheckVariableLength(const FieldDescriptor& field) {
  switch (field.type) {
    case kNumericField:
      if (field.length < 1 || field.length > 32) Refuse(field, "numeric length must be 1 to 32");
      // A numeric value with decimals needs room for a digit, the point and the decimals: length 6
      // with 4 decimals passes (4 + 2 = 6), while length 5 with 4 decimals is refused.
      if (field.decimals > 0 && field.decimals + 2u > field.length) {
        Refuse(field, "numeric length leaves no room for the decimals");
      }
      return;
    case kStringField:
    case kCaseInsensitiveStringField:
      if (field.length < 1 || field.length > 65000) Refuse(field, "length must be 1 to 65000");
      return;
    case kRawField:
      if (field.length < 1 || field.length > 65000) Refuse(field, "length must be 1 to 65000");
      return;
    default:
      return;
  }
}

}  // namespace

bool IsBlobType(uint16_t type) {
  return type >= kMemoField && type <= kVarCharField;
}

bool IsStringType(uint16_t type) {
  return type == kStringField || type == kCaseInsensitiveStringField;
}

bool IsEngineMaintained(uint16_t type) {
  return type == kAutoIncrementField || type == kRowVersionField || type == kModificationTimeField;
}

void ApplyFieldRules(TableType tableType, FieldDescriptor& field) {
  CheckName(field);
  if (!IsKnownType(field.type)) Refuse(field, "unknown type " + std::to_string(field.type));
  if (tableType != kAdtTable && !AllowedInDbf(field.type)) {
    Refuse(field, "type " + std::to_string(field.type) + " is not available in DBF tables");
  }
  // Decimals on a non-numeric type are dropped silently rather than refused.
  if (field.type != kNumericField) field.decimals = 0;
  // Fixed-length types return before CheckVariableLength, so whatever length the caller gave is
  // replaced; for example, a DBF date becomes 8 bytes.
  if (const std::optional<uint32_t> fixed = FixedLength(tableType, field.type)) {
    field.length = *fixed;
    return;
  }
  CheckVariableLength(field);
}

}  // namespace engine
