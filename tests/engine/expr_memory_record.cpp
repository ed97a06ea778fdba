/*
 * Provides a fake record for expression tests, built on a fixed ten-field schema under the alias
 * MEM. It keeps one text and one Value per field, both indexed by the field's position in that
 * schema. The name-based setters look a field up and write into those two vectors, and the
 * header's RecordAccessor overrides read them back by index, so compiled expressions run without
 * any record bytes. Evaluate compiles an expression against the record's own schema, evaluates it
 * and renders the result by its type. CompileError reduces a compile to a code and a message.
 */
#include "expr_memory_record.h"

#include <gtest/gtest.h>

#include <charconv>

#include "engine/core/engine_error.h"
#include "engine/expr/date_text.h"
#include "engine/storage/field_descriptor.h"

namespace exprtest {

namespace {

// Widths here fix the key lengths the key tests expect: NAME 10, CITY 8, NOTE 6, AMOUNT 8 with 2
// after the type and width.
std::vector<engine::FieldDescriptor> MemoryFields() {
  return {{"NAME", engine::kStringField, 10, 0, 0},
          {"CITY", engine::kStringField, 8, 0, 0},
          {"NOTE", engine::kCaseInsensitiveStringField, 6, 0, 0},
          {"AMOUNT", engine::kNumericField, 8, 2, 0},
          {"QTY", engine::kIntegerField, 4, 0, 0},
          {"BORN", engine::kDateField, 4, 0, 0},
          {"SEEN", engine::kTimeStampField, 8, 0, 0},
          {"ALARM", engine::kTimeField, 4, 0, 0},
          {"OK", engine::kLogicalField, 1, 0, 0},
          {"MEMO", engine::kMemoField, 9, 0, 0}};
}

// Numbers use std::to_chars without a format, which gives the shortest text that reads back to the
// same double. WriteSortableDate fills exactly 8 chars with no terminator, so the string takes an
// explicit size. A type outside the switch gives "?".
std::string Render(engine::ValueType type, const engine::Value& value) {
  switch (type) {
    case engine::ValueType::kCharacter:
      return std::string(value.text);
    case engine::ValueType::kNumeric: {
      char text[64];
      const auto result = std::to_chars(text, text + sizeof text, value.number);
      return std::string(text, result.ptr);
    }
    case engine::ValueType::kDate: {
      char text[8];
      engine::WriteSortableDate(value.integer, text);
      return std::string(text, sizeof text);
    }
    case engine::ValueType::kLogical:
      return value.logical ? ".T." : ".F.";
    case engine::ValueType::kTime:
    case engine::ValueType::kTimeStamp:
      return std::to_string(value.integer);
  }
  return "?";
}

}  // namespace

// schema_ is declared before texts_ and values_, so FieldCount is ready when both vectors are
// sized. Fixed-width character fields start as full-width blanks, as Text would leave them, while
// long text fields start empty. Time fields start at -1, not at midnight (0).
MemoryRecord::MemoryRecord()
    : schema_(MemoryFields(), {"MEM"}),
      texts_(schema_.FieldCount()),
      values_(schema_.FieldCount()) {
  for (size_t i = 0; i < schema_.FieldCount(); ++i) {
    const engine::FieldDescriptor& field = schema_.Field(i);
    if (engine::ValueTypeOfField(field.type) == engine::ValueType::kCharacter &&
        !engine::IsLongTextField(field.type)) {
      texts_[i].assign(field.length, ' ');
    }
    if (field.type == engine::kTimeField) values_[i].integer = -1;
  }
}

// An unknown name adds a non-fatal failure and falls back to field 0, so a mistyped name writes
// into NAME instead of indexing out of range.
size_t MemoryRecord::Index(std::string_view field) const {
  const std::optional<size_t> index = schema_.FindField(field);
  EXPECT_TRUE(index.has_value()) << field;
  return index.value_or(0);
}

// resize both pads and cuts: "Smith" in NAME becomes "Smith" plus five blanks, and "Smithsonian"
// becomes "Smithsonia". Long text fields keep the text as given.
MemoryRecord& MemoryRecord::Text(std::string_view field, std::string_view text) {
  const size_t index = Index(field);
  texts_[index] = text;
  if (!engine::IsLongTextField(schema_.Field(index).type)) {
    texts_[index].resize(schema_.Field(index).length, ' ');
  }
  return *this;
}

MemoryRecord& MemoryRecord::Number(std::string_view field, double number) {
  values_[Index(field)].number = number;
  return *this;
}

// Dates, times and time stamps all share Value::integer, and the accessor overrides read that same
// member back.
MemoryRecord& MemoryRecord::Integer(std::string_view field, int64_t value) {
  values_[Index(field)].integer = value;
  return *this;
}

MemoryRecord& MemoryRecord::Logical(std::string_view field, bool value) {
  values_[Index(field)].logical = value;
  return *this;
}

MemoryRecord& MemoryRecord::Deleted(bool deleted) {
  deleted_ = deleted;
  return *this;
}

MemoryRecord& MemoryRecord::Recno(int64_t recno) {
  recno_ = recno;
  return *this;
}

// Errors from compiling or evaluating become a non-fatal test failure plus the text "<error>",
// which then fails the caller's comparison too. exact is passed through to the evaluation.
std::string Evaluate(MemoryRecord& record, std::string_view expression, bool exact) {
  try {
    engine::Expression compiled = engine::Expression::Compile(expression, record.Schema());
    return Render(compiled.Type(), compiled.Evaluate(record, exact));
  } catch (const engine::EngineError& error) {
    ADD_FAILURE() << expression << ": " << error.what();
    return "<error>";
  }
}

// Returns code 0 and empty text when the compile succeeds.
CompileFailure CompileError(std::string_view expression, const engine::ExpressionSchema& schema) {
  try {
    engine::Expression::Compile(expression, schema);
    return {0, ""};
  } catch (const engine::EngineError& error) {
    return {error.Code(), error.what()};
  }
}

}  // namespace exprtest
