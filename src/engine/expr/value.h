// The values the expression language computes with.
//
// Every expression node has one static value type, known when the expression is compiled, so
// a Value carries no type tag: the node's type says which member holds the value. Character
// values are views into the record image, a constant or a node's own buffer; they stay valid
// until the expression is evaluated again. Plain values; not synchronised.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class ValueType : uint8_t {
  kCharacter,  // text: Value::text
  kNumeric,    // Value::number
  kDate,       // Value::integer: Julian day number, 0 for the empty date
  kLogical,    // Value::logical
  kTime,       // Value::integer: milliseconds since midnight, -1 for the empty time
  kTimeStamp,  // Value::integer: day × 86400000 + milliseconds, 0 for the empty time stamp
};

inline constexpr int64_t kMillisecondsPerDay = 86400000;

struct Value {
  std::string_view text;
  double number = 0;
  int64_t integer = 0;
  bool logical = false;
};

// The name of a value type as error texts use it ("character", "numeric", ...).
const char* ValueTypeName(ValueType type);

// True when `value` of type `type` is its type's empty value: blank text, zero, the empty
// date, time or time stamp, or false.
bool IsEmptyValue(ValueType type, const Value& value);

}  // namespace engine
