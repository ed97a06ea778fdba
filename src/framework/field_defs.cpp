/*
 * Implements field definitions and their collection. Each TFieldDef setter calls Changed(false),
 * and the collection's Update(item) override forwards changes to the dataset's DefinitionsChanged,
 * except while Update() is filling the definitions from ReadFieldDefinitions. CreateField turns a
 * definition into a field of the class the dataset picks for the data type.
 */
#include "framework/field_defs.h"

#include <array>

#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/numeric_fields.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

namespace {

// Entry i names bit i of the attribute mask, in the order of TFieldAttribute.
constexpr std::array<std::string_view, 6> kAttributeNames = {
    "faHiddenCol", "faReadonly", "faRequired", "faLink", "faUnNamed", "faFixed"};

}  // namespace

TFieldDefs* TFieldDef::Defs() const {
  return static_cast<TFieldDefs*>(Collection());
}

void TFieldDef::SetName(const std::string& name) {
  name_ = name;
  Changed(false);
}

void TFieldDef::SetDataType(TFieldType type) {
  data_type_ = type;
  Changed(false);
}

void TFieldDef::SetSize(int size) {
  size_ = size;
  Changed(false);
}

void TFieldDef::SetPrecision(int precision) {
  precision_ = precision;
  Changed(false);
}

void TFieldDef::SetAttributes(TFieldAttributes attributes) {
  attributes_ = attributes;
  Changed(false);
}

void TFieldDef::SetRequired(bool required) {
  if (required) {
    // Required is stored as the faRequired attribute, so Required() and Attributes() always agree.
    attributes_.Include(faRequired);
  } else {
    attributes_.Exclude(faRequired);
  }
  Changed(false);
}

TField& TFieldDef::CreateField(TComponent* owner) const {
  TDataSet* dataset = Defs() != nullptr ? Defs()->DataSet() : nullptr;
  // A definition outside a dataset's collection can't create fields, since the dataset chooses the
  // field class.
  if (dataset == nullptr) DatabaseError(messages::kNoDataSet);
  const TFieldClass field_class = dataset->FieldClassFor(data_type_);
  if (field_class == nullptr) {
    DatabaseErrorFmt(messages::kFieldTypeUnknown, {name_}, dataset);
  }
  TField* field = field_class(owner);
  try {
    // Size is applied only to types whose native form depends on it (text, bytes, BCD) and to blob
    // fields; other fields keep their default size.
    if (data_type_ == ftString || data_type_ == ftFixedChar || data_type_ == ftBytes ||
        data_type_ == ftVarBytes || data_type_ == ftBCD || field->IsBlob()) {
      field->SetSize(size_);
    }
    // Precision is copied only to BCD fields and only when positive, so 0 keeps the field's own
    // default.
    if (auto* bcd = dynamic_cast<TBCDField*>(field); bcd != nullptr && precision_ > 0) {
      bcd->SetPrecision(precision_);
    }
    field->SetFieldName(name_);
    field->SetRequired(Required());
    field->SetReadOnly(attributes_.Contains(faReadonly));
    if (internal_calc_) field->SetFieldKind(fkInternalCalc);
    // Listing in the dataset comes last; if it or any earlier step throws, the new field is
    // deleted before the exception goes on.
    field->SetDataSet(dataset);
  } catch (...) {
    delete field;
    throw;
  }
  return *field;
}

void TFieldDef::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TFieldDef*>(&source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  name_ = other->name_;
  data_type_ = other->data_type_;
  size_ = other->size_;
  precision_ = other->precision_;
  attributes_ = other->attributes_;
  // The assigned field number is not copied, so the copy falls back to its own position + 1 until
  // the dataset sets one.
  internal_calc_ = other->internal_calc_;
  Changed(false);
}

void TFieldDef::ListPublishedProperties(TPropertyList& list) {
  list.String(
      "Name", [this] { return name_; }, [this](const std::string& v) { SetName(v); });
  list.Set(
      "Attributes", kAttributeNames, [this] { return attributes_.Mask(); },
      [this](std::uint64_t v) { SetAttributes(TFieldAttributes::FromMask(v)); });
  list.Enum(
      "DataType", FieldTypeIdentifiers(), [this] { return static_cast<int>(data_type_); },
      [this](int v) { SetDataType(static_cast<TFieldType>(v)); }, ftUnknown);
  list.Integer(
      "Precision", [this] { return precision_; },
      [this](std::int64_t v) { SetPrecision(static_cast<int>(v)); });
  list.Integer(
      "Size", [this] { return size_; }, [this](std::int64_t v) { SetSize(static_cast<int>(v)); });
}

TFieldDefs::TFieldDefs(TDataSet* dataset) : TCollection(dataset), dataset_(dataset) {}

std::unique_ptr<TCollectionItem> TFieldDefs::CreateItem() {
  return std::make_unique<TFieldDef>();
}

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
  // Name and duplicate checks (case-insensitive through IndexOf) run before BeginUpdate, so
  // rejecting a name needs no EndUpdate.
  if (name.empty()) DatabaseError(messages::kFieldNameMissing, dataset_);
  if (IndexOf(name) >= 0) DatabaseErrorFmt(messages::kDuplicateFieldName, {name}, dataset_);
  BeginUpdate();
  TFieldDef* def = nullptr;
  try {
    def = &AddFieldDef();
    def->SetName(name);
    def->SetDataType(type);
    def->SetSize(size);
    def->SetRequired(required);
  } catch (...) {
    // Pairs BeginUpdate with EndUpdate on the throwing path as well, so a failed add never leaves
    // the collection in update mode.
    EndUpdate();
    throw;
  }
  EndUpdate();
  return *def;
}

int TFieldDefs::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(Items(i).Name(), name)) return i;
  }
  return -1;
}

TFieldDef& TFieldDefs::Find(std::string_view name) const {
  const int index = IndexOf(name);
  if (index < 0) DatabaseErrorFmt(messages::kFieldNotFound, {name}, dataset_);
  return Items(index);
}

void TFieldDefs::Update() {
  // Filling happens once: nothing is read again until SetUpdated(false); a definitions object
  // without a dataset is never filled.
  if (updated_ || dataset_ == nullptr) return;
  filling_ = true;
  try {
    dataset_->ReadFieldDefinitions();
  } catch (...) {
    // After a failed read, updated_ stays false, so the next Update tries again.
    filling_ = false;
    throw;
  }
  filling_ = false;
  updated_ = true;
}

void TFieldDefs::Update(TCollectionItem*) {
  // Suppressed while filling_, so definitions read from the cursor don't report themselves back to
  // the dataset as outside changes.
  if (!filling_ && dataset_ != nullptr) dataset_->DefinitionsChanged(*this);
}

}  // namespace framework
