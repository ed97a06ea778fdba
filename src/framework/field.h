// TField: one column of a dataset's current record. A field reads and writes its value
// through the dataset's field hooks (ReadFieldData / StoreFieldData), which move the value in
// the field's native form, DataSize() bytes:
//
//   ftString, ftFixedChar      zero-terminated text, Size() + 1 bytes
//   ftSmallint / ftWord        16-bit signed / unsigned
//   ftInteger, ftAutoInc       32-bit signed          ftLargeint   64-bit signed
//   ftBoolean                  16-bit: 0 false, any other value true (written as -1)
//   ftFloat, ftCurrency        64-bit double          ftBCD        TBcd (34 bytes)
//   ftDate                     32-bit day number (0001-01-01 = 1)
//   ftTime                     32-bit milliseconds since midnight
//   ftDateTime                 double: day number × 86400000 + milliseconds
//   ftBytes                    Size() bytes           ftVarBytes   16-bit length + Size() bytes
//   blob kinds                 no native form: read and written through blob streams
//
// The As… accessors convert between that form and the usual value types; a conversion the
// field does not offer raises EDatabaseError "Cannot access field 'X' as type Y". Subclasses
// give each data type its conversions (string_field.h, numeric_fields.h, …).
//
// A field belongs to its owner component (for automatic fields: the dataset) and is listed
// in one dataset's Fields; the dataset frees all its fields when it goes.
//
// Threading: used by the thread that uses its dataset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/bcd.h"
#include "framework/component.h"
#include "framework/currency.h"
#include "framework/date_time.h"
#include "framework/field_types.h"
#include "framework/variant.h"

namespace framework {

class TDataSet;
class TField;

using TFieldNotifyEvent = std::function<void(TField&)>;
using TFieldGetTextEvent = std::function<void(TField&, std::string& text, bool display_text)>;
using TFieldSetTextEvent = std::function<void(TField&, const std::string& text)>;

class TField : public TComponent {
 public:
  explicit TField(TComponent* owner);
  ~TField() override;

  std::string ClassName() const override { return "TField"; }

  TDataSet* DataSet() const { return dataset_; }
  // Lists the field in `dataset` (and removes it from its previous one). Both datasets must
  // be closed (EDatabaseError "Cannot perform this operation on an open dataset").
  void SetDataSet(TDataSet* dataset);

  const std::string& FieldName() const { return field_name_; }
  void SetFieldName(const std::string& name);
  const std::string& DisplayLabel() const { return display_label_; }
  void SetDisplayLabel(const std::string& label) { display_label_ = label; }
  // The display label, or the field name when no label is set.
  std::string DisplayName() const;

  TFieldType DataType() const { return data_type_; }
  int Size() const { return size_; }
  // Sets the size (text length, bytes, decimal places); only while the dataset is closed.
  virtual void SetSize(int size);
  // Bytes of the native value form (see the table above).
  virtual int DataSize() const;

  TFieldKind FieldKind() const { return field_kind_; }
  void SetFieldKind(TFieldKind kind);
  bool Calculated() const { return field_kind_ == fkCalculated; }
  bool Lookup() const { return field_kind_ == fkLookup; }
  // The data field's number in the record (1-based), set when the dataset binds its
  // fields; -1 for calculated and lookup fields, 0 before binding.
  int FieldNo() const { return field_no_; }
  // Position in the dataset's field list.
  int Index() const;
  void SetIndex(int index);
  // Calculated and lookup fields: the position of the value in the calculated area;
  // blob fields: the blob index (0, 1, … over the dataset's blob fields).
  int Offset() const { return offset_; }

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  const std::string& DefaultExpression() const { return default_expression_; }
  void SetDefaultExpression(const std::string& text) { default_expression_ = text; }

  // Lookup fields: the value is LookupResultField of the LookupDataSet record whose
  // LookupKeyFields equal this dataset's KeyFields.
  TDataSet* LookupDataSet() const { return lookup_dataset_; }
  void SetLookupDataSet(TDataSet* dataset);
  const std::string& KeyFields() const { return key_fields_; }
  void SetKeyFields(const std::string& names) { key_fields_ = names; }
  const std::string& LookupKeyFields() const { return lookup_key_fields_; }
  void SetLookupKeyFields(const std::string& names) { lookup_key_fields_ = names; }
  const std::string& LookupResultField() const { return lookup_result_field_; }
  void SetLookupResultField(const std::string& name) { lookup_result_field_ = name; }

  // Reads the native value into `buffer` (DataSize() bytes; nullptr asks only whether there
  // is one). False when the field is null or the dataset offers no record in its state.
  bool GetData(void* buffer) const;
  // Writes the native value (nullptr: null) through the dataset.
  void SetData(const void* buffer);
  bool IsNull() const;
  // Makes the value null.
  virtual void Clear();
  virtual bool IsBlob() const { return false; }
  // Writable: not read-only, a data or internal-calculation field of a dataset that can be
  // modified (or one being computed or keyed).
  bool CanModify() const;
  // The dataset's answer whether the field belongs to the current index.
  bool IsIndexField() const;
  // Runs OnValidate with `buffer` as the field's value (reads inside the event see it).
  void Validate(const void* buffer);
  // Asks the controls to focus this field (deFocusControl).
  void FocusControl();

  virtual std::string AsString() const;
  virtual void SetAsString(const std::string& value);
  virtual std::int32_t AsInteger() const;
  virtual void SetAsInteger(std::int32_t value);
  virtual std::int64_t AsLargeInt() const;
  virtual void SetAsLargeInt(std::int64_t value);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double value);
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool value);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime value);
  virtual Currency AsCurrency() const;
  virtual void SetAsCurrency(Currency value);
  virtual TBcd AsBCD() const;
  virtual void SetAsBCD(const TBcd& value);
  virtual TBytes AsBytes() const;
  virtual void SetAsBytes(const TBytes& value);
  // The value as a variant: null for a null field.
  virtual Variant AsVariant() const;
  // Assigns a variant: null or empty clears the field.
  virtual void SetAsVariant(const Variant& value);
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& value) { SetAsVariant(value); }

  // The value when the edit started, the value being posted, and the current stored value,
  // as the dataset offers them (null where it offers none).
  Variant OldValue() const;
  Variant NewValue() const;
  void SetNewValue(const Variant& value);
  Variant CurValue() const;

  // Edit text and display text, through OnGetText when assigned; setting Text goes through
  // OnSetText or SetAsString.
  std::string Text() const;
  void SetText(const std::string& text);
  std::string DisplayText() const;

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  void ListPublishedProperties(TPropertyList& list) override;

 protected:
  void SetDataType(TFieldType type) { data_type_ = type; }
  // The text of the value; the default is AsString (null gives "").
  virtual std::string GetText(bool display_text) const;
  [[noreturn]] void AccessError(std::string_view type_name) const;
  [[noreturn]] void RangeError(double value, double min, double max) const;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataSet;
  friend class TFields;
  // Called by the dataset when it binds (true) or unbinds (false) its fields.
  virtual void Bind(bool binding);
  // Called after a post or cancel; blob fields close their pending stream here.
  virtual void FreeBuffers() {}
  // Called by the dataset after the value changed.
  void Change();

  TDataSet* dataset_ = nullptr;
  std::string field_name_;
  std::string display_label_;
  TFieldType data_type_ = ftUnknown;
  int size_ = 0;
  TFieldKind field_kind_ = fkData;
  int field_no_ = 0;
  int offset_ = 0;
  bool read_only_ = false;
  bool required_ = false;
  bool visible_ = true;
  std::string default_expression_;
  TDataSet* lookup_dataset_ = nullptr;
  std::string key_fields_;
  std::string lookup_key_fields_;
  std::string lookup_result_field_;
  bool validating_ = false;
  const void* validate_buffer_ = nullptr;
};

// Makes a field of one class, owned by `owner`: what a dataset's FieldClassFor returns.
using TFieldClass = TField* (*)(TComponent* owner);

template <class F>
TField* CreateFieldOf(TComponent* owner) {
  return new F(owner);
}

}  // namespace framework
