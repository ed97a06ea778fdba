// TBooleanField: a logical value, held as 16 bits (0 false, -1 true). Its text is taken from
// DisplayValues ("True;False" by default); assigning text accepts a leading part of either
// value, ignoring case, and the empty text clears the field.
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TBooleanField : public TField {
 public:
  explicit TBooleanField(TComponent* owner);
  std::string ClassName() const override { return "TBooleanField"; }

  int DataSize() const override { return 2; }
  const std::string& DisplayValues() const { return display_values_; }
  // "TrueText;FalseText".
  void SetDisplayValues(const std::string& values);

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool value) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

  void ListPublishedProperties(TPropertyList& list) override;

 private:
  std::string display_values_ = "True;False";
  std::string true_text_ = "True";
  std::string false_text_ = "False";
};

}  // namespace framework
