/*
 * Implements the run-time conversions and equality of Variant. The index of the stored alternative
 * is also the VarType, so Type() is only a cast of index(). Each As… method switches on that type,
 * converts directly where it can, and otherwise goes through AsDouble or AsInt64; strings are
 * parsed with the locale-aware text helpers. Every conversion with no meaning ends in
 * CannotConvert, which raises EVariantError naming the source and target types from TypeNameOf.
 * operator== first chooses how to compare from the two types: by identity, items, bytes, text,
 * currency, integer or double.
 */
#include "framework/variant.h"

#include <cmath>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

namespace {

// These are the names error messages show, so DateTime appears as "Date" and Bcd as "FMTBcd". The
// final return covers values outside the enumerators.
const char* TypeNameOf(VarType type) {
  switch (type) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::Boolean:
      return "Boolean";
    case VarType::SmallInt:
      return "SmallInt";
    case VarType::Integer:
      return "Integer";
    case VarType::Int64:
      return "Int64";
    case VarType::Double:
      return "Double";
    case VarType::Currency:
      return "Currency";
    case VarType::String:
      return "String";
    case VarType::DateTime:
      return "Date";
    case VarType::Bcd:
      return "FMTBcd";
    case VarType::Bytes:
      return "Bytes";
    case VarType::Array:
      return "Array";
  }
  return "Unknown";
}

// nearbyint rounds in the current floating-point mode, which by default is to nearest with ties to
// even: 2.5 gives 2 and 3.5 gives 4. The range test is written negated so that NaN, which fails
// every comparison, also raises. The upper bound is exclusive because 2^63 itself does not fit in
// int64. `source` only supplies the type name for the message.
std::int64_t RoundToInt64(double value, const Variant& source) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) {
    throw EVariantError(Format(messages::kVariantConvert, {source.TypeName(), "Int64"}));
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

// Null is distinct from a default-constructed Variant, which is Empty. It stores NullTag, so
// Type() reports VarType::Null.
Variant Variant::Null() {
  Variant v;
  v.value_ = NullTag{};
  return v;
}

// The wrapper gives date-times their own alternative, so Type() reports DateTime and not Double.
Variant Variant::FromDateTime(TDateTime value) {
  Variant v;
  v.value_ = DateTimeValue{value};
  return v;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> items) {
  return Variant(std::vector<Variant>(items));
}

// Relies on the Storage alternatives being listed in exactly the order of the VarType enumerators.
// Reordering either one breaks every type check.
VarType Variant::Type() const {
  return static_cast<VarType>(value_.index());
}

std::string Variant::TypeName() const {
  return TypeNameOf(Type());
}

void Variant::CannotConvert(VarType target) const {
  throw EVariantError(Format(messages::kVariantConvert, {TypeName(), TypeNameOf(target)}));
}

bool Variant::IsNumeric() const {
  switch (Type()) {
    case VarType::Boolean:
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
    case VarType::Bcd:
      return true;
    default:
      return false;
  }
}

// CannotConvert never returns, so the String case never falls through into default. Strings accept
// "True" or "False" in any case, or else any number, where nonzero is true.
bool Variant::AsBoolean() const {
  switch (Type()) {
    case VarType::Boolean:
      return std::get<bool>(value_);
    case VarType::String: {
      const std::string& text = std::get<std::string>(value_);
      if (SameText(text, "True")) return true;
      if (SameText(text, "False")) return false;
      if (const auto number = TryStrToFloat(text)) return *number != 0;
      CannotConvert(VarType::Boolean);
    }
    default:
      if (IsNumeric()) return AsDouble() != 0;
      CannotConvert(VarType::Boolean);
  }
}

// A true Boolean is -1. Currency's raw value is in ten-thousandths and is rounded: raw 35000 is
// 3.5, which gives 4.
std::int64_t Variant::AsInt64() const {
  switch (Type()) {
    case VarType::Boolean:
      return std::get<bool>(value_) ? -1 : 0;
    case VarType::SmallInt:
      return std::get<std::int16_t>(value_);
    case VarType::Integer:
      return std::get<std::int32_t>(value_);
    case VarType::Int64:
      return std::get<std::int64_t>(value_);
    case VarType::Currency: {
      const std::int64_t units = std::get<Currency>(value_).Raw();
      return RoundToInt64(static_cast<double>(units) / 10000.0, *this);
    }
    case VarType::String: {
      const std::string& text = std::get<std::string>(value_);
      // Integer syntax is tried first so that large values and "$" hex keep full 64-bit precision.
      // Only then is the text read as a float and rounded, so "2.5" gives 2.
      if (const auto number = TryStrToInt64(text)) return *number;
      if (const auto number = TryStrToFloat(text)) return RoundToInt64(*number, *this);
      CannotConvert(VarType::Int64);
    }
    default:
      // The remaining numeric types (Double, DateTime, Bcd) are rounded through AsDouble. Empty,
      // Null, Bytes and Array raise.
      if (IsNumeric()) return RoundToInt64(AsDouble(), *this);
      CannotConvert(VarType::Int64);
  }
}

std::int32_t Variant::AsInteger() const {
  const std::int64_t value = AsInt64();
  // Narrowed after AsInt64: 3000000000 raises with the target named Integer, not Int64.
  if (value < INT32_MIN || value > INT32_MAX) CannotConvert(VarType::Integer);
  return static_cast<std::int32_t>(value);
}

// A Bcd value goes through Currency on its way to double, and a failed BCDToCurr raises. Boolean
// and the integer types use AsInt64, so true gives -1.0.
double Variant::AsDouble() const {
  switch (Type()) {
    case VarType::Double:
      return std::get<double>(value_);
    case VarType::DateTime:
      return std::get<DateTimeValue>(value_).value;
    case VarType::Currency:
      return std::get<Currency>(value_).ToDouble();
    case VarType::Bcd: {
      Currency amount;
      if (!BCDToCurr(std::get<TBcd>(value_), amount)) CannotConvert(VarType::Double);
      return amount.ToDouble();
    }
    case VarType::String: {
      if (const auto number = TryStrToFloat(std::get<std::string>(value_))) return *number;
      CannotConvert(VarType::Double);
    }
    case VarType::Boolean:
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
      return static_cast<double>(AsInt64());
    default:
      CannotConvert(VarType::Double);
  }
}

// Strings are parsed by Currency::TryParse rather than TryStrToFloat. Other numeric types pass
// through AsDouble and Currency::FromDouble.
Currency Variant::AsCurrency() const {
  switch (Type()) {
    case VarType::Currency:
      return std::get<Currency>(value_);
    case VarType::Bcd: {
      Currency amount;
      if (!BCDToCurr(std::get<TBcd>(value_), amount)) CannotConvert(VarType::Currency);
      return amount;
    }
    case VarType::String: {
      if (const auto amount = Currency::TryParse(std::get<std::string>(value_))) return *amount;
      CannotConvert(VarType::Currency);
    }
    default:
      if (IsNumeric()) return Currency::FromDouble(AsDouble());
      CannotConvert(VarType::Currency);
  }
}

// Bytes are copied byte for byte into the text. Null and Array reach default and raise.
std::string Variant::AsString() const {
  switch (Type()) {
    case VarType::Empty:
      return "";
    case VarType::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
      return IntToStr(AsInt64());
    case VarType::Double:
      return FloatToStr(std::get<double>(value_));
    case VarType::Currency:
      return std::get<Currency>(value_).ToString();
    case VarType::String:
      return std::get<std::string>(value_);
    case VarType::DateTime:
      return DateTimeToStr(std::get<DateTimeValue>(value_).value);
    case VarType::Bcd:
      return BcdToStr(std::get<TBcd>(value_));
    case VarType::Bytes: {
      const TBytes& bytes = std::get<TBytes>(value_);
      return std::string(bytes.begin(), bytes.end());
    }
    default:
      CannotConvert(VarType::String);
  }
}

// Booleans are refused here even though IsNumeric counts them. Other numbers become the date-time
// value through AsDouble.
TDateTime Variant::AsDateTime() const {
  if (Type() == VarType::String) {
    if (const auto value = TryStrToDateTime(std::get<std::string>(value_))) return *value;
    CannotConvert(VarType::DateTime);
  }
  if (IsNumeric() && Type() != VarType::Boolean) return AsDouble();
  CannotConvert(VarType::DateTime);
}

// A non-Bcd value goes through AsCurrency first, so it gets that method's conversions and errors.
// A failed CurrToBCD raises with Bcd as the target.
TBcd Variant::AsBcd() const {
  if (Type() == VarType::Bcd) return std::get<TBcd>(value_);
  TBcd result;
  if (!CurrToBCD(AsCurrency(), result)) CannotConvert(VarType::Bcd);
  return result;
}

TBytes Variant::AsBytes() const {
  switch (Type()) {
    case VarType::Bytes:
      return std::get<TBytes>(value_);
    case VarType::String: {
      const std::string& text = std::get<std::string>(value_);
      return TBytes(text.begin(), text.end());
    }
    default:
      CannotConvert(VarType::Bytes);
  }
}

// Returns a reference into value_, which stays valid only while this variant lives unchanged.
const std::vector<Variant>& Variant::Items() const {
  if (Type() != VarType::Array) CannotConvert(VarType::Array);
  return std::get<std::vector<Variant>>(value_);
}

// The order of the checks matters. Null and Empty each equal only their own type, so Null never
// equals Empty. Arrays and Bytes likewise equal only their own type. A string compared with a
// number that does not parse gives false without raising: "True" is not equal to true, while "2,5"
// equals 2.5 where the decimal separator is ','.
bool operator==(const Variant& a, const Variant& b) {
  const VarType ta = a.Type();
  const VarType tb = b.Type();
  if (ta == VarType::Null || tb == VarType::Null || ta == VarType::Empty || tb == VarType::Empty) {
    return ta == tb;
  }
  if (ta == VarType::Array || tb == VarType::Array) {
    return ta == tb && a.Items() == b.Items();
  }
  if (ta == VarType::Bytes || tb == VarType::Bytes) {
    return ta == tb && a.AsBytes() == b.AsBytes();
  }
  if (ta == VarType::String && tb == VarType::String) return a.AsString() == b.AsString();
  if (ta == VarType::String || tb == VarType::String) {
    const Variant& text = ta == VarType::String ? a : b;
    const Variant& number = ta == VarType::String ? b : a;
    const auto parsed = TryStrToFloat(text.AsString());
    return parsed && *parsed == number.AsDouble();
  }
  // Two currencies compare exactly. A currency against another number falls to the double
  // comparison.
  if (ta == VarType::Currency && tb == VarType::Currency) {
    return a.AsCurrency() == b.AsCurrency();
  }
  if (ta != VarType::Double && tb != VarType::Double && ta != VarType::DateTime &&
      tb != VarType::DateTime && ta != VarType::Currency && tb != VarType::Currency &&
      ta != VarType::Bcd && tb != VarType::Bcd) {
    // Only Boolean and the integer types get here. They compare exactly as int64, which avoids
    // losing precision in double above 2^53. For example, true equals Integer -1.
    return a.AsInt64() == b.AsInt64();
  }
  return a.AsDouble() == b.AsDouble();
}

// Only Null is special-cased; Empty already gives "" from AsString, and arrays still raise.
std::string VarToStr(const Variant& value) {
  return value.IsNull() ? "" : value.AsString();
}

}  // namespace framework
