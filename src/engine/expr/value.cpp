/*
 * Names value types for error texts and tests whether a Value holds its type's empty value,
 * reading only the member that the type selects.
 */
#include "engine/expr/value.h"

namespace engine {

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::kCharacter:
      return "character";
    case ValueType::kNumeric:
      return "numeric";
    case ValueType::kDate:
      return "date";
    case ValueType::kLogical:
      return "logical";
    case ValueType::kTime:
      return "time";
    case ValueType::kTimeStamp:
      return "time stamp";
  }
  return "unknown";
}

bool IsEmptyValue(ValueType type, const Value& value) {
  switch (type) {
    case ValueType::kCharacter:
      // Blank and empty texts are both empty.
      return value.text.find_first_not_of(' ') == std::string_view::npos;
    case ValueType::kNumeric:
      return value.number == 0;
    case ValueType::kDate:
    case ValueType::kTimeStamp:
      return value.integer == 0;
    case ValueType::kTime:
      // Any negative time counts as empty, not only -1.
      return value.integer < 0;
    case ValueType::kLogical:
      return !value.logical;
  }
  return false;
}

}  // namespace engine
