// What an expression may name: the fields of one table (name, engine field type, length,
// decimals, in field order) and the aliases under which the table may be named in
// ALIAS->FIELD. Field and alias names are matched without regard to ASCII case.
//
// Field types map to value types: logical (1) → logical; numeric, double, integer, short
// integer, auto-increment, currency double, money, row version (2, 10, 11, 12, 15, 17, 18,
// 21) → numeric; date and compact date (3, 9) → date; string, case-insensitive string, raw
// (4, 20, 16) → character of the field's length; memo and variable character (5, 8) →
// character of any length (not usable in index keys); time (13) → time; time stamp and
// modification time (14, 22) → time stamp. Binary and image fields (6, 7) cannot be used.
// Immutable after construction; safe to share between threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/value.h"
#include "engine/storage/field_descriptor.h"

namespace engine {

class ExpressionSchema {
 public:
  ExpressionSchema(std::vector<FieldDescriptor> fields, std::vector<std::string> aliases);

  size_t FieldCount() const { return fields_.size(); }
  // REQUIRES: index < FieldCount().
  const FieldDescriptor& Field(size_t index) const { return fields_[index]; }

  // The index of the field named `name`, or nothing.
  std::optional<size_t> FindField(std::string_view name) const;

  // True when `alias` names this table.
  bool IsAlias(std::string_view alias) const;

 private:
  std::vector<FieldDescriptor> fields_;
  std::vector<std::string> aliases_;
};

// The value type of a field of engine type `fieldType`; nothing for binary, image and unknown
// types.
std::optional<ValueType> ValueTypeOfField(uint16_t fieldType);

// True for field types whose value lies outside the record image (memo, variable character).
bool IsLongTextField(uint16_t fieldType);

}  // namespace engine
