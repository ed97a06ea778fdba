/*
 * Stores dates and times in three native forms: ftDate as a 4-byte day number, ftTime as 4-byte
 * milliseconds since midnight, and other types as a double of milliseconds since day 0. Every read
 * goes through ReadDateTime and every write through SetAsDateTime, so float, string and variant
 * access share one conversion. TDateField and TTimeField change only the text forms, by overriding
 * FormatValue and ParseText.
 */
#include "framework/date_time_fields.h"

#include <cmath>

#include "framework/published_properties.h"

namespace framework {

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner) {
  SetDataType(type);
}

namespace {

// Reads the native value of a date, time or date-time field as a TDateTime.
bool ReadDateTime(const TField& field, TDateTime& value) {
  // A failed GetData means no value, which the callers turn into 0, an empty string or Null.
  switch (field.DataType()) {
    case ftDate: {
      std::int32_t day = 0;
      if (!field.GetData(&day)) return false;
      value = TimeStampToDateTime({0, day});
      return true;
    }
    case ftTime: {
      std::int32_t ms = 0;
      if (!field.GetData(&ms)) return false;
      // Pairing the milliseconds with kDateDelta gives a pure fraction of a day with no date part.
      value = TimeStampToDateTime({ms, kDateDelta});
      return true;
    }
    default: {
      double ms = 0;
      if (!field.GetData(&ms)) return false;
      value = TimeStampToDateTime(MSecsToTimeStamp(ms));
      return true;
    }
  }
}

}  // namespace

TDateTime TDateTimeField::AsDateTime() const {
  TDateTime value = 0;
  return ReadDateTime(*this, value) ? value : 0;
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
  const TTimeStamp stamp = DateTimeToTimeStamp(value);
  // Each form keeps only its own part: a date field drops the time of day, and a time field drops
  // the date.
  switch (DataType()) {
    case ftDate: {
      const std::int32_t day = stamp.Date;
      SetData(&day);
      break;
    }
    case ftTime: {
      const std::int32_t ms = stamp.Time;
      SetData(&ms);
      break;
    }
    default: {
      const double ms = TimeStampToMSecs(stamp);
      SetData(&ms);
      break;
    }
  }
}

double TDateTimeField::AsFloat() const {
  return AsDateTime();
}
void TDateTimeField::SetAsFloat(double value) {
  SetAsDateTime(value);
}

std::string TDateTimeField::AsString() const {
  TDateTime value = 0;
  return ReadDateTime(*this, value) ? FormatValue(value) : "";
}

void TDateTimeField::SetAsString(const std::string& value) {
  // Empty text clears the field. Other text that does not parse raises EConvertError from the
  // StrTo conversion for this kind.
  if (value.empty()) {
    Clear();
    return;
  }
  SetAsDateTime(ParseText(value));
}

std::string TDateTimeField::GetText(bool display_text) const {
  TDateTime value = 0;
  if (!ReadDateTime(*this, value)) return "";
  // DisplayFormat applies only to display text; edit text always uses the locale format for the
  // kind.
  if (display_text && !display_format_.empty()) return FormatDateTime(display_format_, value);
  return FormatValue(value);
}

std::string TDateTimeField::FormatValue(TDateTime value) const {
  return DateTimeToStr(value);
}

TDateTime TDateTimeField::ParseText(const std::string& text) const {
  return StrToDateTime(text);
}

Variant TDateTimeField::AsVariant() const {
  TDateTime value = 0;
  if (!ReadDateTime(*this, value)) return Variant::Null();
  return Variant::FromDateTime(value);
}

void TDateTimeField::SetAsVariant(const Variant& value) {
  // A clear variant nulls the field. Any other variant is converted through its date-time value,
  // so numbers count as day counts.
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsDateTime(value.AsDateTime());
  }
}

void TDateTimeField::ListPublishedProperties(TPropertyList& list) {
  TField::ListPublishedProperties(list);
  list.String(
      "DisplayFormat", [this] { return display_format_; },
      [this](const std::string& v) { display_format_ = v; });
}

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}

std::string TDateField::FormatValue(TDateTime value) const {
  return DateToStr(value);
}

TDateTime TDateField::ParseText(const std::string& text) const {
  return StrToDate(text);
}

TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}

std::string TTimeField::FormatValue(TDateTime value) const {
  return TimeToStr(value);
}

TDateTime TTimeField::ParseText(const std::string& text) const {
  return StrToTime(text);
}

}  // namespace framework
