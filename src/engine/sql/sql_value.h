// A value as SQL statements hand it around: a parameter's binding, a procedure's argument, a
// cell of a result row. SQL values have the storage classes of SQLite: NULL, integer, real,
// text and bytes. Dates, times and time stamps travel as ISO texts ("YYYY-MM-DD",
// "HH:MM:SS[.mmm]", "YYYY-MM-DD HH:MM:SS[.mmm]"), which order correctly as texts and which
// SQLite's date functions read. Plain values; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// Bytes, told apart from text.
struct SqlBytes {
  std::string bytes;
  bool operator==(const SqlBytes&) const = default;
};

using SqlValue = std::variant<std::monostate, int64_t, double, std::string, SqlBytes>;

inline bool IsNull(const SqlValue& value) {
  return std::holds_alternative<std::monostate>(value);
}

// The value as text: integers in decimal, reals in their shortest exact form, texts and bytes
// as they are, NULL as the empty text.
std::string SqlValueText(const SqlValue& value);

}  // namespace engine
