// Variant: a value of one of the framework's value types, chosen at run time: empty
// (unassigned), null, Boolean, 16/32/64-bit integers, double, currency, string, date-time,
// packed BCD, bytes, or an array of variants. Fields, parameters, lookups and locates pass
// values as variants. The As… conversions follow the usual rules: numbers convert among
// themselves (doubles to integers round to nearest, ties to even), Booleans are -1 and 0 as
// numbers, strings are parsed and written with the locale settings; a conversion that has no
// meaning (null to a number, an array to a string) raises EVariantError.
//
// Threading: a plain value type.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "framework/bcd.h"
#include "framework/currency.h"
#include "framework/date_time.h"

namespace framework {

using TBytes = std::vector<std::uint8_t>;

enum class VarType {
  Empty,
  Null,
  Boolean,
  SmallInt,
  Integer,
  Int64,
  Double,
  Currency,
  String,
  DateTime,
  Bcd,
  Bytes,
  Array
};

class Variant {
 public:
  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(std::int16_t value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(std::int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(Currency value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(const TBcd& value) : value_(value) {}
  Variant(TBytes value) : value_(std::move(value)) {}
  Variant(std::vector<Variant> items) : value_(std::move(items)) {}

  static Variant Null();
  static Variant FromDateTime(TDateTime value);
  // An array of the given items (VarArrayOf).
  static Variant ArrayOf(std::initializer_list<Variant> items);

  VarType Type() const;
  // The type's name as error messages show it ("Null", "String", "Integer", …).
  std::string TypeName() const;
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }
  // True for null and for empty: the value carries nothing.
  bool IsClear() const { return IsEmpty() || IsNull(); }
  bool IsArray() const { return Type() == VarType::Array; }

  bool AsBoolean() const;
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  // Empty gives ""; null raises (use VarToStr for "" from null).
  std::string AsString() const;
  TDateTime AsDateTime() const;
  TBcd AsBcd() const;
  TBytes AsBytes() const;
  // The items of an array; raises for any other type.
  const std::vector<Variant>& Items() const;

  // Equal values: null equals null, numbers compare by value across types, a string and a
  // number compare as numbers when the string is one, arrays item by item.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  struct NullTag {
    friend bool operator==(NullTag, NullTag) { return true; }
  };
  struct DateTimeValue {
    TDateTime value;
  };
  using Storage =
      std::variant<std::monostate, NullTag, bool, std::int16_t, std::int32_t, std::int64_t, double,
                   Currency, std::string, DateTimeValue, TBcd, TBytes, std::vector<Variant>>;

  [[noreturn]] void CannotConvert(VarType target) const;
  bool IsNumeric() const;

  Storage value_;
};

// The string form of a variant, with "" for null and empty.
std::string VarToStr(const Variant& value);

}  // namespace framework
