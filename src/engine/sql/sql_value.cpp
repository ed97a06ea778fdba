/*
 * Renders a SqlValue as text by visiting its alternative. Integers and reals become decimal text,
 * text and bytes are copied unchanged, and NULL becomes empty text, the same result as an empty
 * string.
 */
#include "engine/sql/sql_value.h"

#include <charconv>

namespace engine {

namespace {

std::string RealText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string SqlValueText(const SqlValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return RealText(number); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const SqlBytes& bytes) const { return bytes.bytes; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace engine
