// The layout of a table's record image and the empty value of each field.
//
// A record image is the concatenation of the fields in field order, without header or
// padding; each field starts at its offset and occupies its length. Numbers are
// little-endian. The empty ("null") value of each field type follows the engine's tables:
// ADT tables mark empty values with sentinel patterns (00 00 00 80 for integers, a zero day
// for dates and time stamps, ...), DBF tables with blanks or zeros. A fresh record (the null
// record) holds every field's empty value.
//
// Immutable after construction; safe to share between threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/storage/field_descriptor.h"

namespace engine {

class RecordLayout {
 public:
  // Lays out `fields` for a table of `tableType`: applies the field rules (ApplyFieldRules),
  // computes offsets and the null record. Fails with ADS_E_INVALID_FIELD_DEFINITION for an
  // empty list, an invalid field, two fields of the same name (ignoring case) or a record
  // longer than 65000 bytes.
  RecordLayout(TableType tableType, std::vector<FieldDescriptor> fields);

  TableType Type() const { return type_; }
  bool IsAdt() const { return type_ == kAdtTable; }
  uint32_t RecordLength() const { return record_length_; }
  size_t FieldCount() const { return fields_.size(); }
  // REQUIRES: index < FieldCount().
  const FieldDescriptor& Field(size_t index) const { return fields_[index]; }
  const std::vector<FieldDescriptor>& Fields() const { return fields_; }

  // True when `other` has the same fields in the same order: names (exactly), types, lengths
  // and decimals.
  bool HasSameFields(const RecordLayout& other) const;

  // The index of the field named `name` without regard to ASCII case, or nothing.
  std::optional<size_t> FindField(std::string_view name) const;

  // True when field `index` of `image` holds the empty value of its type.
  bool IsFieldEmpty(size_t index, const unsigned char* image) const;

  // Writes the empty value of field `index` into `image`.
  void ClearField(size_t index, unsigned char* image) const;

  // The record whose every field is empty (RecordLength() bytes).
  const std::vector<unsigned char>& NullRecord() const { return null_record_; }

 private:
  TableType type_;
  std::vector<FieldDescriptor> fields_;
  uint32_t record_length_ = 0;
  std::vector<unsigned char> null_record_;
};

}  // namespace engine
