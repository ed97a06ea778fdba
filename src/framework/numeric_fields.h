// The numeric fields: the integer family (16-bit signed and unsigned, 32-bit, auto-increment,
// 64-bit), floating-point and currency fields, and BCD fields whose value is a currency
// amount held as packed BCD. Integer fields check their range (the type's, or MinValue and
// MaxValue when either is set) and raise EDatabaseError "V is not a valid value for field 'X'.
// The allowed range is A to B".
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TNumericField : public TField {
 public:
  using TField::TField;
  std::string ClassName() const override { return "TNumericField"; }
};

class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(TComponent* owner);
  std::string ClassName() const override { return "TIntegerField"; }

  int DataSize() const override { return 4; }
  std::int32_t MinValue() const { return min_value_; }
  void SetMinValue(std::int32_t value) { min_value_ = value; }
  std::int32_t MaxValue() const { return max_value_; }
  void SetMaxValue(std::int32_t value) { max_value_ = value; }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t value) override;
  std::int64_t AsLargeInt() const override;
  void SetAsLargeInt(std::int64_t value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

 protected:
  TIntegerField(TComponent* owner, TFieldType type, std::int64_t type_min, std::int64_t type_max);
  // Reads the native value widened to 64 bits; false when null.
  virtual bool ReadValue(std::int64_t& value) const;
  // Writes a value already range-checked.
  virtual void WriteValue(std::int64_t value);

 private:
  void CheckRange(std::int64_t value) const;

  std::int64_t type_min_;
  std::int64_t type_max_;
  std::int32_t min_value_ = 0;
  std::int32_t max_value_ = 0;
};

class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(TComponent* owner);
  std::string ClassName() const override { return "TSmallintField"; }
  int DataSize() const override { return 2; }

 protected:
  bool ReadValue(std::int64_t& value) const override;
  void WriteValue(std::int64_t value) override;
};

class TWordField : public TIntegerField {
 public:
  explicit TWordField(TComponent* owner);
  std::string ClassName() const override { return "TWordField"; }
  int DataSize() const override { return 2; }

 protected:
  bool ReadValue(std::int64_t& value) const override;
  void WriteValue(std::int64_t value) override;
};

class TAutoIncField : public TIntegerField {
 public:
  explicit TAutoIncField(TComponent* owner);
  std::string ClassName() const override { return "TAutoIncField"; }
};

class TLargeintField : public TIntegerField {
 public:
  explicit TLargeintField(TComponent* owner);
  std::string ClassName() const override { return "TLargeintField"; }
  int DataSize() const override { return 8; }
  Variant AsVariant() const override;

 protected:
  bool ReadValue(std::int64_t& value) const override;
  void WriteValue(std::int64_t value) override;
};

class TFloatField : public TNumericField {
 public:
  explicit TFloatField(TComponent* owner);
  std::string ClassName() const override { return "TFloatField"; }

  int DataSize() const override { return 8; }
  // Shown as money by controls; does not change the value.
  bool Currency() const { return currency_; }
  void SetCurrency(bool currency) { currency_ = currency; }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t value) override;
  std::int64_t AsLargeInt() const override;
  void SetAsLargeInt(std::int64_t value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  framework::Currency AsCurrency() const override;
  void SetAsCurrency(framework::Currency value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

  void ListPublishedProperties(TPropertyList& list) override;

 protected:
  TFloatField(TComponent* owner, TFieldType type, bool currency);

 private:
  bool currency_ = false;
};

class TCurrencyField : public TFloatField {
 public:
  explicit TCurrencyField(TComponent* owner);
  std::string ClassName() const override { return "TCurrencyField"; }
};

// A decimal value held as TBcd; its value is a currency amount. Size() is the number of
// decimal places (default 4), Precision() the digits (default 32).
class TBCDField : public TNumericField {
 public:
  explicit TBCDField(TComponent* owner);
  std::string ClassName() const override { return "TBCDField"; }

  int DataSize() const override { return static_cast<int>(sizeof(TBcd)); }
  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  bool Currency() const { return currency_; }
  void SetCurrency(bool currency) { currency_ = currency; }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t value) override;
  std::int64_t AsLargeInt() const override;
  void SetAsLargeInt(std::int64_t value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  framework::Currency AsCurrency() const override;
  void SetAsCurrency(framework::Currency value) override;
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

  void ListPublishedProperties(TPropertyList& list) override;

 private:
  int precision_ = 32;
  bool currency_ = false;
};

}  // namespace framework
