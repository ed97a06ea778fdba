/*
 * Stores a field's text in a record buffer of DataSize() bytes through GetData and SetData. Every
 * other As… accessor is derived from AsString and SetAsString through the text conversions, so
 * numbers, booleans and dates are held as their text form. Text that does not convert raises the
 * EConvertError of StrToInt or StrToFloat and the like.
 */
#include "framework/string_field.h"

#include <cstring>
#include <vector>

#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

TStringField::TStringField(TComponent* owner) : TField(owner) {
  SetDataType(ftString);
  SetSize(20);
}

std::string TStringField::AsString() const {
  // The buffer is one byte longer than DataSize, so the text is terminated even if the stored
  // bytes are not; strnlen also stops at Size() characters.
  std::vector<char> buffer(static_cast<std::size_t>(DataSize()) + 1, '\0');
  // When GetData reports no data, the text is empty.
  if (!GetData(buffer.data())) return "";
  return std::string(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(Size())));
}

void TStringField::SetAsString(const std::string& value) {
  std::vector<char> buffer(static_cast<std::size_t>(DataSize()), '\0');
  // Longer text is cut: with Size 20, a 25-character value keeps its first 20, and the zero-filled
  // remainder terminates it.
  const std::size_t count = std::min(value.size(), static_cast<std::size_t>(Size()));
  std::memcpy(buffer.data(), value.data(), count);
  SetData(buffer.data());
}

std::int32_t TStringField::AsInteger() const {
  return StrToInt(AsString());
}
void TStringField::SetAsInteger(std::int32_t value) {
  SetAsString(IntToStr(value));
}
std::int64_t TStringField::AsLargeInt() const {
  return StrToInt64(AsString());
}
void TStringField::SetAsLargeInt(std::int64_t value) {
  SetAsString(IntToStr(value));
}
double TStringField::AsFloat() const {
  return StrToFloat(AsString());
}
void TStringField::SetAsFloat(double value) {
  SetAsString(FloatToStr(value));
}

bool TStringField::AsBoolean() const {
  const std::string text = AsString();
  // "Yes" and "true" read as true; empty text and any other first character read as false.
  return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

void TStringField::SetAsBoolean(bool value) {
  SetAsString(value ? "T" : "F");
}
TDateTime TStringField::AsDateTime() const {
  return StrToDateTime(AsString());
}
void TStringField::SetAsDateTime(TDateTime value) {
  SetAsString(DateTimeToStr(value));
}

Variant TStringField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  return Variant(AsString());
}

void TStringField::SetAsVariant(const Variant& value) {
  // A clear variant empties the field instead of storing text.
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsString(value.AsString());
  }
}

void TStringField::ListPublishedProperties(TPropertyList& list) {
  TField::ListPublishedProperties(list);
  // The defaults given here, 20 and false, match what the constructor sets.
  list.Integer(
      "Size", [this] { return Size(); }, [this](std::int64_t v) { SetSize(static_cast<int>(v)); },
      20);
  list.Boolean(
      "FixedChar", [this] { return FixedChar(); }, [this](bool v) { SetFixedChar(v); }, false);
}

}  // namespace framework
