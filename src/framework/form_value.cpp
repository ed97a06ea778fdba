/*
 * Builds TFormValue instances. Each factory sets the kind and fills only the member that kind
 * uses, leaving the others at their defaults: zero numbers and empty strings and vectors. String
 * and vector arguments are taken by value and moved in.
 */
#include "framework/form_value.h"

namespace framework {

TFormValue TFormValue::FromInteger(std::int64_t value) {
  TFormValue v;
  v.kind = Kind::Integer;
  v.integer = value;
  return v;
}

TFormValue TFormValue::FromFloat(double value) {
  TFormValue v;
  v.kind = Kind::Float;
  v.real = value;
  return v;
}

TFormValue TFormValue::FromString(std::string text) {
  TFormValue v;
  v.kind = Kind::String;
  v.text = std::move(text);
  return v;
}

// Identifiers share the text member with strings, and only kind tells them apart; the kind decides
// whether the printer quotes the text.
TFormValue TFormValue::FromIdentifier(std::string name) {
  TFormValue v;
  v.kind = Kind::Identifier;
  v.text = std::move(name);
  return v;
}

TFormValue TFormValue::FromSet(std::vector<std::string> names) {
  TFormValue v;
  v.kind = Kind::Set;
  v.names = std::move(names);
  return v;
}

TFormValue TFormValue::FromList(std::vector<TFormValue> items) {
  TFormValue v;
  v.kind = Kind::List;
  v.list = std::move(items);
  return v;
}

TFormValue TFormValue::FromBinary(std::vector<std::uint8_t> bytes) {
  TFormValue v;
  v.kind = Kind::Binary;
  v.bytes = std::move(bytes);
  return v;
}

TFormValue TFormValue::FromCollection(std::vector<TFormItem> items) {
  TFormValue v;
  v.kind = Kind::Collection;
  v.items = std::move(items);
  return v;
}

}  // namespace framework
