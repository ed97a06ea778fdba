// The record an expression is evaluated over, read field by field.
//
// Fields are numbered as in the ExpressionSchema the expression was compiled against
// (0-based). The evaluator asks each field only in the form its schema type gives (a numeric
// field only through Number, and so on). Views returned by Text stay valid until the accessor
// is moved to another record; an accessor may hold one buffer per field for values it has to
// convert. Implementations need not be thread-safe: one evaluation at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class RecordAccessor {
 public:
  virtual ~RecordAccessor() = default;

  // A character field: a record-image field's full length (an empty field reads as blanks),
  // or the whole value of a memo.
  virtual std::string_view Text(size_t field) = 0;
  // A numeric field; 0 when empty.
  virtual double Number(size_t field) = 0;
  // A date field: the Julian day number, 0 when empty.
  virtual int64_t Date(size_t field) = 0;
  // A logical field; false when empty.
  virtual bool Logical(size_t field) = 0;
  // A time field: milliseconds since midnight, -1 when empty.
  virtual int64_t Time(size_t field) = 0;
  // A time-stamp field: day × 86400000 + milliseconds, 0 when empty.
  virtual int64_t TimeStamp(size_t field) = 0;

  // Whether the record is marked deleted.
  virtual bool IsDeleted() = 0;
  // The record's 1-based number (0 when it has none yet).
  virtual int64_t RecordNumber() = 0;
};

}  // namespace engine
