/*
 * Looks up field and alias names by linear, case-insensitive scans over the vectors given at
 * construction, and maps engine field-type codes to value types for the compiler.
 */
#include "engine/expr/expression_schema.h"

#include <algorithm>

#include "platform/text_case.h"

namespace engine {

ExpressionSchema::ExpressionSchema(std::vector<FieldDescriptor> fields,
                                   std::vector<std::string> aliases)
    : fields_(std::move(fields)), aliases_(std::move(aliases)) {}

std::optional<size_t> ExpressionSchema::FindField(std::string_view name) const {
  // Where two fields share a name ignoring case, the first in field order wins.
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (platform::EqualsIgnoreCase(fields_[i].name, name)) return i;
  }
  return std::nullopt;
}

bool ExpressionSchema::IsAlias(std::string_view alias) const {
  return std::any_of(aliases_.begin(), aliases_.end(), [alias](const std::string& known) {
    return platform::EqualsIgnoreCase(known, alias);
  });
}

std::optional<ValueType> ValueTypeOfField(uint16_t fieldType) {
  switch (fieldType) {
    case kLogicalField:
      return ValueType::kLogical;
    case kNumericField:
    case kDoubleField:
    case kIntegerField:
    case kShortIntegerField:
    case kAutoIncrementField:
    case kCurrencyDoubleField:
    case kMoneyField:
    case kRowVersionField:
      return ValueType::kNumeric;
    case kDateField:
    case kCompactDateField:
      return ValueType::kDate;
    case kStringField:
    case kCaseInsensitiveStringField:
    case kRawField:
    case kMemoField:
    case kVarCharField:
      return ValueType::kCharacter;
    case kTimeField:
      return ValueType::kTime;
    case kTimeStampField:
    case kModificationTimeField:
      return ValueType::kTimeStamp;
    // Binary, image and any unlisted code fall here. Returning nothing lets the caller refuse the
    // field instead of guessing a type.
    default:
      return std::nullopt;
  }
}

bool IsLongTextField(uint16_t fieldType) {
  // Only memo and variable character count; raw and string fields live in the record image.
  return fieldType == kMemoField || fieldType == kVarCharField;
}

}  // namespace engine
