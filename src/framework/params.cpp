/*
 * Implements query parameters and their collection. Each TParam holds a Variant value, a field
 * type, a parameter kind and a bound flag. The typed setters all go through SetTyped, which fixes
 * the type and marks the parameter bound, while SetValue fills in the type only when it is still
 * ftUnknown. TParams finds parameters by case-insensitive name, copies values between collections
 * by name, and can create parameters from the names ParseSqlParams finds in SQL text, returning
 * the text that parser produces. Published properties let each parameter be saved and read back as
 * form values.
 */
#include "framework/params.h"

#include <array>

#include "framework/exception.h"
#include "framework/field.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/sql_param_parser.h"
#include "framework/text.h"

namespace framework {

namespace {

// Indexed by static_cast<int>(param_type_), so position n must hold the name of the TParamType
// whose value is n.
constexpr std::array<std::string_view, 5> kParamTypeNames = {"ptUnknown", "ptInput", "ptOutput",
                                                             "ptInputOutput", "ptResult"};

// Infers a field type from a variant's kind when SetValue finds the type still unknown; any kind
// not listed gives ftUnknown, which leaves the type open for a later value.
TFieldType TypeOfValue(const Variant& value) {
  switch (value.Type()) {
    case VarType::Boolean:
      return ftBoolean;
    case VarType::SmallInt:
      return ftSmallint;
    case VarType::Integer:
      return ftInteger;
    case VarType::Int64:
      return ftLargeint;
    case VarType::Double:
      return ftFloat;
    case VarType::Currency:
      return ftCurrency;
    case VarType::String:
      return ftString;
    case VarType::DateTime:
      return ftDateTime;
    case VarType::Bcd:
      return ftBCD;
    case VarType::Bytes:
      return ftBlob;
    default:
      return ftUnknown;
  }
}

// The form value of a parameter value, by its kind.
TFormValue ValueToForm(const Variant& value) {
  switch (value.Type()) {
    case VarType::Boolean:
      // Booleans are saved as the identifiers True and False, which the Value reader turns back
      // with a case-insensitive compare.
      return TFormValue::FromIdentifier(value.AsBoolean() ? "True" : "False");
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
      return TFormValue::FromInteger(value.AsInt64());
    case VarType::Double:
    // Dates, currency and BCD are saved as floats and lose their kind; on reading, a date is
    // restored only from the parameter's DataType, and currency and BCD come back as plain
    // doubles.
    case VarType::DateTime:
    case VarType::Currency:
    case VarType::Bcd:
      return TFormValue::FromFloat(value.AsDouble());
    case VarType::Bytes:
      return TFormValue::FromBinary(value.AsBytes());
    default:
      return TFormValue::FromString(value.AsString());
  }
}

}  // namespace

void TParam::SetDataType(TFieldType type) {
  data_type_ = type;
}

void TParam::Clear() {
  // Only the value becomes null; the data type and the bound flag stay as they were.
  value_ = Variant::Null();
}

void TParam::SetValue(const Variant& value) {
  value_ = value;
  // An existing type is kept, so a parameter created as ftInteger stays ftInteger even when given
  // a string variant.
  if (data_type_ == ftUnknown) data_type_ = TypeOfValue(value);
  bound_ = true;
}

void TParam::SetTyped(TFieldType type, const Variant& value) {
  data_type_ = type;
  value_ = value;
  bound_ = true;
}

std::string TParam::AsString() const {
  return VarToStr(value_);
}
void TParam::SetAsString(const std::string& value) {
  SetTyped(ftString, value);
}
void TParam::SetAsMemo(const std::string& value) {
  SetTyped(ftMemo, value);
}
std::int32_t TParam::AsInteger() const {
  // These getters read null as zero, false or empty instead of raising.
  return IsNull() ? 0 : value_.AsInteger();
}
void TParam::SetAsInteger(std::int32_t value) {
  SetTyped(ftInteger, value);
}
void TParam::SetAsSmallInt(std::int32_t value) {
  SetTyped(ftSmallint, value);
}
void TParam::SetAsWord(std::int32_t value) {
  SetTyped(ftWord, value);
}
std::int64_t TParam::AsLargeInt() const {
  return IsNull() ? 0 : value_.AsInt64();
}
void TParam::SetAsLargeInt(std::int64_t value) {
  SetTyped(ftLargeint, value);
}
double TParam::AsFloat() const {
  return IsNull() ? 0 : value_.AsDouble();
}
void TParam::SetAsFloat(double value) {
  SetTyped(ftFloat, value);
}
Currency TParam::AsCurrency() const {
  return IsNull() ? Currency() : value_.AsCurrency();
}
void TParam::SetAsCurrency(Currency value) {
  SetTyped(ftCurrency, value);
}
void TParam::SetAsBCD(Currency value) {
  SetTyped(ftBCD, value);
}
bool TParam::AsBoolean() const {
  return !IsNull() && value_.AsBoolean();
}
void TParam::SetAsBoolean(bool value) {
  SetTyped(ftBoolean, value);
}
TDateTime TParam::AsDateTime() const {
  return IsNull() ? 0 : value_.AsDateTime();
}
void TParam::SetAsDate(TDateTime value) {
  SetTyped(ftDate, Variant::FromDateTime(value));
}
void TParam::SetAsTime(TDateTime value) {
  SetTyped(ftTime, Variant::FromDateTime(value));
}
void TParam::SetAsDateTime(TDateTime value) {
  SetTyped(ftDateTime, Variant::FromDateTime(value));
}
TBytes TParam::AsBytes() const {
  return IsNull() ? TBytes() : value_.AsBytes();
}
void TParam::SetAsBlob(const TBytes& value) {
  SetTyped(ftBlob, value);
}
void TParam::SetAsBytes(const TBytes& value) {
  SetTyped(ftBytes, value);
}

int TParam::GetDataSize() const {
  // A null parameter reports size 0 whatever its type; strings and bytes report their current
  // length, and fixed types report their storage width.
  if (IsNull()) return 0;
  switch (data_type_) {
    case ftString:
    case ftFixedChar:
    case ftMemo:
    case ftFmtMemo:
      return static_cast<int>(value_.AsString().size());
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
      return static_cast<int>(value_.AsBytes().size());
    case ftSmallint:
    case ftWord:
    case ftBoolean:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return 4;
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
      return 8;
    case ftBCD:
      return static_cast<int>(sizeof(TBcd));
    default:
      return 0;
  }
}

void TParam::AssignField(const TField& field) {
  name_ = field.FieldName();
  AssignFieldValue(field, field.AsVariant());
}

void TParam::AssignFieldValue(const TField& field, const Variant& value) {
  data_type_ = field.DataType();
  // An empty variant from the field is stored as null, so the parameter binds null instead of an
  // empty value.
  value_ = value.IsEmpty() ? Variant::Null() : value;
  bound_ = true;
}

void TParam::Assign(const TPersistent& source) {
  // A source that is not a TParam is left to TCollectionItem::Assign.
  const auto* other = dynamic_cast<const TParam*>(&source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  name_ = other->name_;
  data_type_ = other->data_type_;
  param_type_ = other->param_type_;
  value_ = other->value_;
  bound_ = other->bound_;
  size_ = other->size_;
  precision_ = other->precision_;
  numeric_scale_ = other->numeric_scale_;
}

void TParam::ListPublishedProperties(TPropertyList& list) {
  // Defaults no value can take: every item states its type, name and kind.
  list.Enum(
      "DataType", FieldTypeIdentifiers(), [this] { return static_cast<int>(data_type_); },
      [this](int v) { data_type_ = static_cast<TFieldType>(v); }, -1);
  list.String(
      "Name", [this] { return name_; }, [this](const std::string& v) { name_ = v; }, "\x01");
  list.Enum(
      "ParamType", kParamTypeNames, [this] { return static_cast<int>(param_type_); },
      [this](int v) { param_type_ = static_cast<TParamType>(v); }, -1);
  TPropertyInfo value;
  value.name = "Value";
  value.get = [this] { return ValueToForm(value_); };
  // Reads a saved value; a float becomes a date only if DataType, listed before Value, already
  // names a date or time type.
  value.set = [this](const TFormValue& form) {
    switch (form.kind) {
      case TFormValue::Kind::Integer:
        value_ = Variant(form.integer);
        break;
      case TFormValue::Kind::Float:
        value_ = data_type_ == ftDate || data_type_ == ftTime || data_type_ == ftDateTime
                     ? Variant::FromDateTime(form.real)
                     : Variant(form.real);
        break;
      case TFormValue::Kind::String:
        value_ = Variant(form.text);
        break;
      case TFormValue::Kind::Identifier:
        value_ = Variant(SameText(form.text, "True"));
        break;
      case TFormValue::Kind::Binary:
        value_ = Variant(form.bytes);
        break;
      default:
        throw EReadError(std::string(messages::kInvalidPropertyValue));
    }
    // Every kind that is accepted marks the parameter bound, as SetValue does.
    bound_ = true;
  };
  // Null values are not written, so a saved null leaves no Value entry.
  value.stored = [this] { return !IsNull(); };
  list.Add(std::move(value));
}

std::unique_ptr<TCollectionItem> TParams::CreateItem() {
  return std::make_unique<TParam>();
}

TParam& TParams::CreateParam(TFieldType type, const std::string& name, TParamType param_type) {
  TParam& param = AddParam();
  param.SetName(name);
  param.SetDataType(type);
  param.SetParamType(param_type);
  return param;
}

TParam* TParams::FindParam(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    // A linear, case-insensitive search; if names repeat, the first match wins.
    if (SameText(Items(i).Name(), name)) return &Items(i);
  }
  return nullptr;
}

TParam& TParams::ParamByName(std::string_view name) const {
  TParam* param = FindParam(name);
  if (param == nullptr) DatabaseErrorFmt(messages::kParameterNotFound, {name});
  return *param;
}

void TParams::AssignValues(const TParams& source) {
  // Only parameters present in both collections change, matched by case-insensitive name; those
  // with no counterpart in source keep their values. Assign copies type, kind, bound flag, size
  // and precision as well as the value.
  for (int i = 0; i < Count(); ++i) {
    TParam& param = Items(i);
    if (const TParam* other = source.FindParam(param.Name()); other != nullptr) {
      param.Assign(*other);
      param.SetName(other->Name());
    }
  }
}

bool TParams::IsEqual(const TParams& other) const {
  // Compared by position, not by name, so the same parameters in another order are unequal; size,
  // precision and the bound flag are not compared.
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TParam& a = Items(i);
    const TParam& b = other.Items(i);
    if (!SameText(a.Name(), b.Name()) || a.DataType() != b.DataType() ||
        a.ParamType() != b.ParamType() || !(a.Value() == b.Value())) {
      return false;
    }
  }
  return true;
}

std::string TParams::ParseSQL(std::string_view sql, bool create) {
  // The parser yields the parameter names and the text it produces; only the text is returned
  // here.
  TParsedSql parsed = ParseSqlParams(sql);
  if (create) {
    // Adds one parameter per parsed name between BeginUpdate and EndUpdate; the catch runs
    // EndUpdate even when an add throws, so the update count stays balanced. Parameters already in
    // the collection are not removed.
    BeginUpdate();
    try {
      for (const std::string& name : parsed.names)
        AddParam().SetName(name);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
  return parsed.text;
}

}  // namespace framework
