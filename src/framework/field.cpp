/*
 * Implements the base field: its membership in a dataset's field list, lookup wiring, value access
 * through the dataset's field hooks, validation and text events. Every typed accessor here raises
 * the access error, so a subclass overrides only the conversions it supports. Currency and BCD are
 * built on AsFloat and SetAsFloat, and text goes through GetText and AsString. Calls that change
 * layout (SetDataSet, SetSize, SetFieldKind) require a closed dataset.
 */
#include "framework/field.h"

#include <cstring>

#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField() {
  // Drops the free notification registered by SetLookupDataSet and unlists the field, so neither
  // dataset keeps a pointer to a freed field.
  if (lookup_dataset_ != nullptr) lookup_dataset_->RemoveFreeNotification(this);
  if (dataset_ != nullptr) dataset_->fields_.Remove(*this);
}

void TField::SetDataSet(TDataSet* dataset) {
  if (dataset == dataset_) return;
  // Both datasets are checked before any list changes, so a failed check leaves the field where it
  // was.
  if (dataset_ != nullptr) dataset_->CheckInactive();
  if (dataset != nullptr) {
    dataset->CheckInactive();
    dataset->fields_.Add(*this);
  }
  if (dataset_ != nullptr) dataset_->fields_.Remove(*this);
  dataset_ = dataset;
}

void TField::SetFieldName(const std::string& name) {
  // The duplicate check runs only when the new name differs other than in letter case, so renaming
  // "id" to "ID" never finds the field itself as a clash.
  if (dataset_ != nullptr && !SameText(name, field_name_)) {
    const TField* other = dataset_->FindField(name);
    if (other != nullptr && other != this) {
      DatabaseErrorFmt(messages::kDuplicateFieldName, {name}, dataset_);
    }
  }
  field_name_ = name;
}

std::string TField::DisplayName() const {
  return display_label_.empty() ? field_name_ : display_label_;
}

void TField::SetSize(int size) {
  if (dataset_ != nullptr) dataset_->CheckInactive();
  size_ = size;
}

int TField::DataSize() const {
  return 0;
}

void TField::SetFieldKind(TFieldKind kind) {
  // Setting the same kind is a no-op even on an open dataset.
  if (kind == field_kind_) return;
  if (dataset_ != nullptr) dataset_->CheckInactive();
  field_kind_ = kind;
}

int TField::Index() const {
  return dataset_ != nullptr ? dataset_->fields_.IndexOf(this) : -1;
}

void TField::SetIndex(int index) {
  if (dataset_ != nullptr) dataset_->fields_.Move(*this, index);
}

void TField::SetLookupDataSet(TDataSet* dataset) {
  if (dataset == lookup_dataset_) return;
  if (lookup_dataset_ != nullptr) lookup_dataset_->RemoveFreeNotification(this);
  lookup_dataset_ = dataset;
  if (lookup_dataset_ != nullptr) lookup_dataset_->FreeNotification(this);
}

void TField::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears the lookup link when the lookup dataset is freed, so lookups never read a freed
  // dataset.
  if (operation == opRemove && component == lookup_dataset_) lookup_dataset_ = nullptr;
}

bool TField::GetData(void* buffer) const {
  // During Validate, reads see the proposed value instead of the record: a null validate buffer
  // reports the field as null, and otherwise DataSize() bytes are copied from it.
  if (validating_) {
    if (validate_buffer_ == nullptr) return false;
    if (buffer != nullptr) {
      std::memcpy(buffer, validate_buffer_, static_cast<std::size_t>(DataSize()));
    }
    return true;
  }
  if (dataset_ == nullptr) DatabaseError(messages::kNoDataSet, this);
  return dataset_->ReadFieldData(const_cast<TField&>(*this), buffer);
}

void TField::SetData(const void* buffer) {
  if (dataset_ == nullptr) DatabaseError(messages::kNoDataSet, this);
  dataset_->StoreFieldData(*this, buffer);
}

bool TField::IsNull() const {
  return !GetData(nullptr);
}

void TField::Clear() {
  SetData(nullptr);
}

bool TField::CanModify() const {
  // Read-only wins over every state; in key, calculation and filter states any field kind may be
  // written, otherwise only data and internal-calc fields of a modifiable dataset.
  if (read_only_ || dataset_ == nullptr) return false;
  const TDataSetState state = dataset_->State();
  if (state == dsSetKey || state == dsCalcFields || state == dsFilter) return true;
  return (field_kind_ == fkData || field_kind_ == fkInternalCalc) && dataset_->CanModify();
}

bool TField::IsIndexField() const {
  return dataset_ != nullptr && dataset_->IsIndexField(*this);
}

void TField::Validate(const void* buffer) {
  if (!OnValidate) return;
  // The flag and buffer are reset on both the normal and the throwing path, so a failing
  // OnValidate never leaves later GetData calls reading a stale buffer.
  validating_ = true;
  validate_buffer_ = buffer;
  try {
    OnValidate(*this);
  } catch (...) {
    validating_ = false;
    validate_buffer_ = nullptr;
    throw;
  }
  validating_ = false;
  validate_buffer_ = nullptr;
}

void TField::FocusControl() {
  if (dataset_ != nullptr) dataset_->DataEvent(deFocusControl, this);
}

void TField::Change() {
  if (OnChange) OnChange(*this);
}

void TField::Bind(bool binding) {
  // Only binding a lookup field does anything; all four lookup settings must be filled, else the
  // error names the field by DisplayName.
  if (!binding || field_kind_ != fkLookup) return;
  if (lookup_dataset_ == nullptr || key_fields_.empty() || lookup_key_fields_.empty() ||
      lookup_result_field_.empty()) {
    DatabaseErrorFmt(messages::kLookupInfoError, {DisplayName()}, dataset_);
  }
  dataset_->GetFieldList(key_fields_);
}

void TField::AccessError(std::string_view type_name) const {
  DatabaseErrorFmt(messages::kFieldAccessError, {DisplayName(), type_name});
}

void TField::RangeError(double value, double min, double max) const {
  // The argument order (value, name, min, max) must match the placeholders of kFieldRangeError.
  DatabaseErrorFmt(messages::kFieldRangeError,
                   {FloatToStr(value), DisplayName(), FloatToStr(min), FloatToStr(max)});
}

std::string TField::AsString() const {
  AccessError("String");
}
void TField::SetAsString(const std::string&) {
  AccessError("String");
}
std::int32_t TField::AsInteger() const {
  AccessError("Integer");
}
void TField::SetAsInteger(std::int32_t) {
  AccessError("Integer");
}
std::int64_t TField::AsLargeInt() const {
  AccessError("Largeint");
}
void TField::SetAsLargeInt(std::int64_t) {
  AccessError("Largeint");
}
double TField::AsFloat() const {
  AccessError("Float");
}
void TField::SetAsFloat(double) {
  AccessError("Float");
}
bool TField::AsBoolean() const {
  AccessError("Boolean");
}
void TField::SetAsBoolean(bool) {
  AccessError("Boolean");
}
TDateTime TField::AsDateTime() const {
  AccessError("DateTime");
}
void TField::SetAsDateTime(TDateTime) {
  AccessError("DateTime");
}
TBytes TField::AsBytes() const {
  AccessError("Bytes");
}
void TField::SetAsBytes(const TBytes&) {
  AccessError("Bytes");
}
Variant TField::AsVariant() const {
  AccessError("Variant");
}
void TField::SetAsVariant(const Variant&) {
  AccessError("Variant");
}

Currency TField::AsCurrency() const {
  // Goes through AsFloat, so a subclass without AsFloat reports the access error for "Float", not
  // for a currency type.
  return Currency::FromDouble(AsFloat());
}
void TField::SetAsCurrency(Currency value) {
  SetAsFloat(value.ToDouble());
}

TBcd TField::AsBCD() const {
  TBcd bcd;
  // A currency that CurrToBCD can't convert is reported as a BCD access error.
  if (!CurrToBCD(AsCurrency(), bcd)) AccessError("BCD");
  return bcd;
}

void TField::SetAsBCD(const TBcd& value) {
  Currency amount;
  if (!BCDToCurr(value, amount)) AccessError("BCD");
  SetAsCurrency(amount);
}

Variant TField::OldValue() const {
  return dataset_ != nullptr ? dataset_->StateFieldValue(dsOldValue, const_cast<TField&>(*this))
                             : Variant::Null();
}

Variant TField::NewValue() const {
  return dataset_ != nullptr ? dataset_->StateFieldValue(dsNewValue, const_cast<TField&>(*this))
                             : Variant::Null();
}

void TField::SetNewValue(const Variant& value) {
  if (dataset_ != nullptr) dataset_->SetStateFieldValue(dsNewValue, *this, value);
}

Variant TField::CurValue() const {
  return dataset_ != nullptr ? dataset_->StateFieldValue(dsCurValue, const_cast<TField&>(*this))
                             : Variant::Null();
}

std::string TField::GetText(bool) const {
  // Null yields "" without calling AsString, so a null field never reaches a subclass conversion.
  return IsNull() ? "" : AsString();
}

std::string TField::Text() const {
  std::string text = GetText(false);
  // The event gets false here and true from DisplayText, and may rewrite the text in place.
  if (OnGetText) OnGetText(const_cast<TField&>(*this), text, false);
  return text;
}

void TField::SetText(const std::string& text) {
  if (OnSetText) {
    OnSetText(*this, text);
  } else {
    // Without OnSetText, the text is converted by the subclass's SetAsString, which the base class
    // answers with the access error.
    SetAsString(text);
  }
}

std::string TField::DisplayText() const {
  std::string text = GetText(true);
  if (OnGetText) OnGetText(const_cast<TField&>(*this), text, true);
  return text;
}

void TField::ListPublishedProperties(TPropertyList& list) {
  // The last argument of Enum and Boolean (fkData, false, true) matches each member's initial
  // value.
  TComponent::ListPublishedProperties(list);
  list.String(
      "FieldName", [this] { return field_name_; },
      [this](const std::string& v) { SetFieldName(v); });
  list.String(
      "DisplayLabel", [this] { return display_label_; },
      [this](const std::string& v) { SetDisplayLabel(v); });
  list.Enum(
      "FieldKind", FieldKindIdentifiers(), [this] { return static_cast<int>(field_kind_); },
      [this](int v) { SetFieldKind(static_cast<TFieldKind>(v)); }, fkData);
  list.Boolean(
      "ReadOnly", [this] { return read_only_; }, [this](bool v) { read_only_ = v; }, false);
  list.Boolean(
      "Required", [this] { return required_; }, [this](bool v) { required_ = v; }, false);
  list.Boolean(
      "Visible", [this] { return visible_; }, [this](bool v) { visible_ = v; }, true);
  list.String(
      "DefaultExpression", [this] { return default_expression_; },
      [this](const std::string& v) { default_expression_ = v; });
  list.String(
      "KeyFields", [this] { return key_fields_; },
      [this](const std::string& v) { key_fields_ = v; });
  list.Component(
      "LookupDataSet", [this] { return static_cast<TComponent*>(lookup_dataset_); },
      [this](TComponent* c) { SetLookupDataSet(dynamic_cast<TDataSet*>(c)); });
  list.String(
      "LookupKeyFields", [this] { return lookup_key_fields_; },
      [this](const std::string& v) { lookup_key_fields_ = v; });
  list.String(
      "LookupResultField", [this] { return lookup_result_field_; },
      [this](const std::string& v) { lookup_result_field_ = v; });
}

}  // namespace framework
