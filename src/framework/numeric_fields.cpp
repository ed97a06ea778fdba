/*
 * Implements the value conversions of the numeric fields. Integer fields send each non-clearing
 * setter through SetAsLargeInt, which range-checks a 64-bit value and hands it to the virtual
 * WriteValue; ReadValue widens the stored native value back, so subclasses change storage width by
 * overriding just those two. Float and currency fields store a double and convert every other type
 * to and from it. BCD fields store a TBcd and route the other types through Currency, whose raw
 * value counts ten-thousandths.
 */
#include "framework/numeric_fields.h"

#include <cmath>
#include <cstring>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, INT32_MIN, INT32_MAX) {}

// type_min and type_max are the storage type's own limits; CheckRange falls back to them while
// MinValue and MaxValue are both 0.
TIntegerField::TIntegerField(TComponent* owner, TFieldType type, std::int64_t type_min,
                             std::int64_t type_max)
    : TNumericField(owner), type_min_(type_min), type_max_(type_max) {
  SetDataType(type);
}

bool TIntegerField::ReadValue(std::int64_t& value) const {
  std::int32_t native = 0;
  if (!GetData(&native)) return false;
  value = native;
  return true;
}

void TIntegerField::WriteValue(std::int64_t value) {
  // In this file WriteValue is reached only from SetAsLargeInt, after CheckRange has limited the
  // value.
  const auto native = static_cast<std::int32_t>(value);
  SetData(&native);
}

void TIntegerField::CheckRange(std::int64_t value) const {
  std::int64_t low = type_min_;
  std::int64_t high = type_max_;
  // MinValue and MaxValue both at 0 means the type's limits apply; once either is set, both bounds
  // come from them, so MinValue 1 with MaxValue 100 on a 32-bit field allows only 1 to 100.
  if (min_value_ != 0 || max_value_ != 0) {
    low = min_value_;
    high = max_value_;
  }
  if (value < low || value > high) {
    DatabaseErrorFmt(messages::kFieldRangeError,
                     {IntToStr(value), DisplayName(), IntToStr(low), IntToStr(high)});
  }
}

std::string TIntegerField::AsString() const {
  std::int64_t value = 0;
  // A null field reads as empty text, not "0".
  return ReadValue(value) ? IntToStr(value) : "";
}

void TIntegerField::SetAsString(const std::string& value) {
  // Empty text clears the field to null instead of storing 0; other text goes through StrToInt64
  // and then the range check.
  if (value.empty()) {
    Clear();
    return;
  }
  SetAsLargeInt(StrToInt64(value));
}

std::int32_t TIntegerField::AsInteger() const {
  const std::int64_t value = AsLargeInt();
  // A 64-bit field can hold values outside int32, so reading it as Integer raises AccessError
  // instead of truncating.
  if (value < INT32_MIN || value > INT32_MAX) AccessError("Integer");
  return static_cast<std::int32_t>(value);
}

void TIntegerField::SetAsInteger(std::int32_t value) {
  SetAsLargeInt(value);
}

std::int64_t TIntegerField::AsLargeInt() const {
  std::int64_t value = 0;
  // Null reads as 0 here, so AsLargeInt cannot tell null from zero; AsString and AsVariant can.
  return ReadValue(value) ? value : 0;
}

void TIntegerField::SetAsLargeInt(std::int64_t value) {
  CheckRange(value);
  WriteValue(value);
}

double TIntegerField::AsFloat() const {
  return static_cast<double>(AsLargeInt());
}

void TIntegerField::SetAsFloat(double value) {
  // nearbyint uses the current rounding mode, by default to nearest with ties to even, so 2.5 is
  // stored as 2 and 3.5 as 4.
  const double rounded = std::nearbyint(value);
  // The bound of about ±9.2e18 keeps the cast to int64 defined, since int64 ends near 9.22e18, and
  // it also rejects NaN because every comparison with NaN is false; the type's narrower range is
  // checked afterwards in SetAsLargeInt.
  if (!(rounded >= -9.2e18 && rounded <= 9.2e18)) {
    RangeError(value, static_cast<double>(type_min_), static_cast<double>(type_max_));
  }
  SetAsLargeInt(static_cast<std::int64_t>(rounded));
}

Variant TIntegerField::AsVariant() const {
  std::int64_t value = 0;
  if (!ReadValue(value)) return Variant::Null();
  // Every width except TLargeintField, which overrides this, reports a 32-bit variant; the widened
  // int16, uint16 or int32 value always fits.
  return Variant(static_cast<std::int32_t>(value));
}

void TIntegerField::SetAsVariant(const Variant& value) {
  // A variant for which IsClear holds clears the field; any other is converted to int64 and
  // range-checked.
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsLargeInt(value.AsInt64());
  }
}

TSmallintField::TSmallintField(TComponent* owner)
    : TIntegerField(owner, ftSmallint, INT16_MIN, INT16_MAX) {}

bool TSmallintField::ReadValue(std::int64_t& value) const {
  std::int16_t native = 0;
  if (!GetData(&native)) return false;
  value = native;
  return true;
}

void TSmallintField::WriteValue(std::int64_t value) {
  const auto native = static_cast<std::int16_t>(value);
  SetData(&native);
}

// Word is unsigned 16-bit, so the range check rejects negatives: -1 raises the range error instead
// of wrapping to 65535.
TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, UINT16_MAX) {}

bool TWordField::ReadValue(std::int64_t& value) const {
  std::uint16_t native = 0;
  if (!GetData(&native)) return false;
  value = native;
  return true;
}

void TWordField::WriteValue(std::int64_t value) {
  const auto native = static_cast<std::uint16_t>(value);
  SetData(&native);
}

// Auto-increment keeps the 32-bit storage and range of TIntegerField; only the data type differs.
TAutoIncField::TAutoIncField(TComponent* owner)
    : TIntegerField(owner, ftAutoInc, INT32_MIN, INT32_MAX) {}

TLargeintField::TLargeintField(TComponent* owner)
    : TIntegerField(owner, ftLargeint, INT64_MIN, INT64_MAX) {}

// Reads straight into the 64-bit value, so no widening step is needed.
bool TLargeintField::ReadValue(std::int64_t& value) const {
  return GetData(&value);
}

void TLargeintField::WriteValue(std::int64_t value) {
  SetData(&value);
}

Variant TLargeintField::AsVariant() const {
  std::int64_t value = 0;
  if (!ReadValue(value)) return Variant::Null();
  return Variant(value);
}

TFloatField::TFloatField(TComponent* owner) : TFloatField(owner, ftFloat, false) {}

TFloatField::TFloatField(TComponent* owner, TFieldType type, bool currency)
    : TNumericField(owner), currency_(currency) {
  SetDataType(type);
}

std::string TFloatField::AsString() const {
  double value = 0;
  // Null shows as empty text; otherwise the text is FloatToStr's rendering of the double.
  return GetData(&value) ? FloatToStr(value) : "";
}

void TFloatField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
    return;
  }
  SetAsFloat(StrToFloat(value));
}

std::int32_t TFloatField::AsInteger() const {
  // Rounded before the range test, so 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.6 rounds to 2147483648 and raises AccessError.
  const double value = std::nearbyint(AsFloat());
  if (value < INT32_MIN || value > INT32_MAX) AccessError("Integer");
  return static_cast<std::int32_t>(value);
}

void TFloatField::SetAsInteger(std::int32_t value) {
  SetAsFloat(value);
}

std::int64_t TFloatField::AsLargeInt() const {
  const double value = std::nearbyint(AsFloat());
  if (!(value >= -9.2e18 && value <= 9.2e18)) AccessError("Largeint");
  return static_cast<std::int64_t>(value);
}

void TFloatField::SetAsLargeInt(std::int64_t value) {
  SetAsFloat(static_cast<double>(value));
}

double TFloatField::AsFloat() const {
  double value = 0;
  return GetData(&value) ? value : 0;
}

// No range check is made, and the Currency flag has no effect on what is stored.
void TFloatField::SetAsFloat(double value) {
  SetData(&value);
}

Currency TFloatField::AsCurrency() const {
  return Currency::FromDouble(AsFloat());
}

void TFloatField::SetAsCurrency(framework::Currency value) {
  SetAsFloat(value.ToDouble());
}

Variant TFloatField::AsVariant() const {
  double value = 0;
  if (!GetData(&value)) return Variant::Null();
  return Variant(value);
}

void TFloatField::SetAsVariant(const Variant& value) {
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsFloat(value.AsDouble());
  }
}

void TFloatField::ListPublishedProperties(TPropertyList& list) {
  TField::ListPublishedProperties(list);
  // The last argument is the default, true only for ftCurrency, which is the flag TCurrencyField's
  // constructor sets; each class therefore saves Currency only when it differs from that class's
  // own default.
  list.Boolean(
      "Currency", [this] { return currency_; }, [this](bool v) { currency_ = v; },
      DataType() == ftCurrency);
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency, true) {}

TBCDField::TBCDField(TComponent* owner) : TNumericField(owner) {
  SetDataType(ftBCD);
  // Size counts decimal places; 4 equals the four implied decimals of Currency's raw value.
  SetSize(4);
}

std::string TBCDField::AsString() const {
  return IsNull() ? "" : AsCurrency().ToString();
}

void TBCDField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
    return;
  }
  // Parses straight into Currency with no double step; text that fails to parse raises
  // EConvertError with the invalid-float message.
  const auto amount = framework::Currency::TryParse(value);
  if (!amount) throw EConvertError(Format(messages::kInvalidFloat, {value}));
  SetAsCurrency(*amount);
}

std::int32_t TBCDField::AsInteger() const {
  const std::int64_t value = AsLargeInt();
  if (value < INT32_MIN || value > INT32_MAX) AccessError("Integer");
  return static_cast<std::int32_t>(value);
}

void TBCDField::SetAsInteger(std::int32_t value) {
  // The raw value counts ten-thousandths, so 12 becomes raw 120000; an int32 times 10000 always
  // fits in int64.
  SetAsCurrency(framework::Currency::FromRaw(std::int64_t{value} * 10000));
}

std::int64_t TBCDField::AsLargeInt() const {
  // Rounds half away from zero on the raw units: raw 25000 (2.5) gives 3, raw -25000 gives -3 and
  // raw 24999 gives 2. C++ division truncates toward zero, so rest carries the sign of units.
  const std::int64_t units = AsCurrency().Raw();
  const std::int64_t whole = units / 10000;
  const std::int64_t rest = units % 10000;
  if (rest >= 5000) return whole + 1;
  if (rest <= -5000) return whole - 1;
  return whole;
}

void TBCDField::SetAsLargeInt(std::int64_t value) {
  // Beyond about ±9.22e14, multiplying by 10000 would overflow int64, so such values raise
  // AccessError before the multiplication.
  if (value > INT64_MAX / 10000 || value < INT64_MIN / 10000) AccessError("BCD");
  SetAsCurrency(framework::Currency::FromRaw(value * 10000));
}

double TBCDField::AsFloat() const {
  return AsCurrency().ToDouble();
}

void TBCDField::SetAsFloat(double value) {
  SetAsCurrency(framework::Currency::FromDouble(value));
}

Currency TBCDField::AsCurrency() const {
  TBcd bcd;
  // A null field gives a default-constructed Currency; a stored BCD that Currency cannot hold
  // raises AccessError.
  if (!GetData(&bcd)) return {};
  framework::Currency amount;
  if (!BCDToCurr(bcd, amount)) AccessError("Currency");
  return amount;
}

void TBCDField::SetAsCurrency(framework::Currency value) {
  TBcd bcd;
  // A Precision of 0 or less falls back to 32 digits, and the scale is capped at 4 decimal places,
  // the most Currency carries, whatever Size says.
  if (!CurrToBCD(value, bcd, precision_ > 0 ? precision_ : 32, std::min(Size(), 4))) {
    AccessError("BCD");
  }
  SetData(&bcd);
}

TBcd TBCDField::AsBCD() const {
  TBcd bcd;
  return GetData(&bcd) ? bcd : TBcd{};
}

// Stores the TBcd as given, skipping the Precision and Size limits that SetAsCurrency applies.
void TBCDField::SetAsBCD(const TBcd& value) {
  SetData(&value);
}

Variant TBCDField::AsVariant() const {
  // The value is reported as a Currency variant, even though SetAsVariant also accepts Bcd
  // variants.
  if (IsNull()) return Variant::Null();
  return Variant(AsCurrency());
}

void TBCDField::SetAsVariant(const Variant& value) {
  if (value.IsClear()) {
    Clear();
  } else if (value.Type() == VarType::Bcd) {
    SetAsBCD(value.AsBcd());
  } else {
    SetAsCurrency(value.AsCurrency());
  }
}

void TBCDField::ListPublishedProperties(TPropertyList& list) {
  TField::ListPublishedProperties(list);
  list.Integer(
      "Size", [this] { return Size(); }, [this](std::int64_t v) { SetSize(static_cast<int>(v)); },
      4);
  list.Integer(
      "Precision", [this] { return precision_; },
      [this](std::int64_t v) { precision_ = static_cast<int>(v); }, 32);
  list.Boolean(
      "Currency", [this] { return currency_; }, [this](bool v) { currency_ = v; }, false);
}

}  // namespace framework
