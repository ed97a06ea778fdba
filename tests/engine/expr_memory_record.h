// A small in-memory record for expression tests: a schema of named fields and their values,
// set by name, read through the RecordAccessor interface without any record image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expression.h"
#include "engine/expr/expression_schema.h"
#include "engine/expr/record_accessor.h"

namespace exprtest {

class MemoryRecord : public engine::RecordAccessor {
 public:
  // The fields of the memory record: NAME C(10), CITY C(8), NOTE case-insensitive C(6), AMOUNT
  // N(8,2), QTY integer, BORN date, SEEN time stamp, ALARM time, OK logical, MEMO memo. Every
  // value starts empty.
  MemoryRecord();

  const engine::ExpressionSchema& Schema() const { return schema_; }

  // Setters by field name; texts are padded with blanks to the field's length (not memos).
  MemoryRecord& Text(std::string_view field, std::string_view text);
  MemoryRecord& Number(std::string_view field, double number);
  // Dates, times and time stamps as the accessor gives them (Julian day, milliseconds, ...).
  MemoryRecord& Integer(std::string_view field, int64_t value);
  MemoryRecord& Logical(std::string_view field, bool value);
  MemoryRecord& Deleted(bool deleted);
  MemoryRecord& Recno(int64_t recno);

  std::string_view Text(size_t field) override { return texts_[field]; }
  double Number(size_t field) override { return values_[field].number; }
  int64_t Date(size_t field) override { return values_[field].integer; }
  bool Logical(size_t field) override { return values_[field].logical; }
  int64_t Time(size_t field) override { return values_[field].integer; }
  int64_t TimeStamp(size_t field) override { return values_[field].integer; }
  bool IsDeleted() override { return deleted_; }
  int64_t RecordNumber() override { return recno_; }

 private:
  size_t Index(std::string_view field) const;

  engine::ExpressionSchema schema_;
  std::vector<std::string> texts_;
  std::vector<engine::Value> values_;
  bool deleted_ = false;
  int64_t recno_ = 1;
};

// The value of `expression` compiled against the record's schema, as text: character values
// as they are, numbers in the shortest form that reads back, dates as YYYYMMDD (blank: the
// empty date), logicals .T. or .F., times and time stamps as their integer value.
std::string Evaluate(MemoryRecord& record, std::string_view expression, bool exact = true);

// The result code and error text of compiling `expression` against `schema` (0 and "" when
// it compiles).
struct CompileFailure {
  uint32_t code;
  std::string text;
};
CompileFailure CompileError(std::string_view expression, const engine::ExpressionSchema& schema);

}  // namespace exprtest
