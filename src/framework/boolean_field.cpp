/*
 * A logical value is stored as a 16-bit integer and translated to and from the two texts parsed
 * out of DisplayValues, and to and from integers and Variants. Every setter ends in SetAsBoolean,
 * which writes -1 or 0, and every getter treats any non-zero value as true.
 */
#include "framework/boolean_field.h"

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) {
  SetDataType(ftBoolean);
}

void TBooleanField::SetDisplayValues(const std::string& values) {
  // "Yes;No" gives "Yes" and "No"; a value with no ';', such as "On", gives true text "On" and an
  // empty false text.
  const std::size_t separator = values.find(';');
  true_text_ = values.substr(0, separator);
  false_text_ = separator == std::string::npos ? "" : values.substr(separator + 1);
  display_values_ = values;
}

std::string TBooleanField::AsString() const {
  std::int16_t value = 0;
  // When GetData reports no value, the text is empty.
  if (!GetData(&value)) return "";
  return value != 0 ? true_text_ : false_text_;
}

void TBooleanField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
    return;
  }
  const auto starts = [&value](const std::string& text) {
    // True when the typed text is a case-insensitive prefix of `text`. An empty text never matches
    // a non-empty value, and a value longer than the text never matches.
    return value.size() <= text.size() && SameText(value, text.substr(0, value.size()));
  };
  // False is tried first, so when both texts begin alike, a shared prefix means false. With the
  // defaults, "f" gives false, "tr" gives true and "Truex" raises the error.
  if (starts(false_text_)) {
    SetAsBoolean(false);
  } else if (starts(true_text_)) {
    SetAsBoolean(true);
  } else {
    DatabaseErrorFmt(messages::kInvalidBoolValue, {value, DisplayName()});
  }
}

bool TBooleanField::AsBoolean() const {
  std::int16_t value = 0;
  return GetData(&value) && value != 0;
}

void TBooleanField::SetAsBoolean(bool value) {
  // True is written as -1 (all bits set); readers accept any non-zero value.
  const std::int16_t native = value ? -1 : 0;
  SetData(&native);
}

std::int32_t TBooleanField::AsInteger() const {
  return AsBoolean() ? 1 : 0;
}

void TBooleanField::SetAsInteger(std::int32_t value) {
  SetAsBoolean(value != 0);
}

Variant TBooleanField::AsVariant() const {
  std::int16_t value = 0;
  if (!GetData(&value)) return Variant::Null();
  return Variant(value != 0);
}

void TBooleanField::SetAsVariant(const Variant& value) {
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsBoolean(value.AsBoolean());
  }
}

void TBooleanField::ListPublishedProperties(TPropertyList& list) {
  TField::ListPublishedProperties(list);
  // The last argument is the default value of the published property.
  list.String(
      "DisplayValues", [this] { return display_values_; },
      [this](const std::string& v) { SetDisplayValues(v); }, "True;False");
}

}  // namespace framework
