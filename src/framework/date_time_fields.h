// Date and time fields: TDateTimeField (a point in time), TDateField (a day), TTimeField (a
// time of day). Values are TDateTime; the native forms are those of field.h. Text follows
// the locale's date and time formats, or DisplayFormat for display text when it is set.
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(TComponent* owner);
  std::string ClassName() const override { return "TDateTimeField"; }

  int DataSize() const override { return 8; }
  const std::string& DisplayFormat() const { return display_format_; }
  void SetDisplayFormat(const std::string& format) { display_format_ = format; }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

  void ListPublishedProperties(TPropertyList& list) override;

 protected:
  TDateTimeField(TComponent* owner, TFieldType type);
  std::string GetText(bool display_text) const override;
  // The value as text in the locale's format for this kind.
  virtual std::string FormatValue(TDateTime value) const;
  virtual TDateTime ParseText(const std::string& text) const;

 private:
  std::string display_format_;
};

class TDateField : public TDateTimeField {
 public:
  explicit TDateField(TComponent* owner);
  std::string ClassName() const override { return "TDateField"; }
  int DataSize() const override { return 4; }

 protected:
  std::string FormatValue(TDateTime value) const override;
  TDateTime ParseText(const std::string& text) const override;
};

class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(TComponent* owner);
  std::string ClassName() const override { return "TTimeField"; }
  int DataSize() const override { return 4; }

 protected:
  std::string FormatValue(TDateTime value) const override;
  TDateTime ParseText(const std::string& text) const override;
};

}  // namespace framework
