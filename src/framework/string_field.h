// TStringField: text of at most Size() characters (default 20), held zero-terminated.
// Assigning longer text keeps the first Size() characters.
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TStringField : public TField {
 public:
  explicit TStringField(TComponent* owner);
  std::string ClassName() const override { return "TStringField"; }

  int DataSize() const override { return Size() + 1; }
  // Fixed-length text (ftFixedChar) instead of variable text (ftString).
  bool FixedChar() const { return DataType() == ftFixedChar; }
  void SetFixedChar(bool fixed) { SetDataType(fixed ? ftFixedChar : ftString); }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t value) override;
  std::int64_t AsLargeInt() const override;
  void SetAsLargeInt(std::int64_t value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  // "T", "t", "Y", "y" as the first character read as true.
  bool AsBoolean() const override;
  void SetAsBoolean(bool value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

  void ListPublishedProperties(TPropertyList& list) override;
};

}  // namespace framework
