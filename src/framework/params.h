// Parameters of SQL statements: TParam (name, data type, parameter type, value, bound flag)
// and TParams, the collection a query keeps in order of the markers in its text. Assigning a
// typed value (AsString, AsInteger, …) sets the data type as well and marks the parameter
// bound; Clear makes the value null and keeps the type. TParams::ParseSQL reads the markers
// of a statement (sql_param_parser.h).
//
// Threading: as the owning component.
#pragma once

#include <string>
#include <string_view>

#include "framework/collection.h"
#include "framework/field_types.h"
#include "framework/variant.h"

namespace framework {

class TField;

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam : public TCollectionItem {
 public:
  std::string ClassName() const override { return "TParam"; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TFieldType DataType() const { return data_type_; }
  void SetDataType(TFieldType type);
  TParamType ParamType() const { return param_type_; }
  void SetParamType(TParamType type) { param_type_ = type; }
  bool Bound() const { return bound_; }
  void SetBound(bool bound) { bound_ = bound; }
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }
  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  int NumericScale() const { return numeric_scale_; }
  void SetNumericScale(int scale) { numeric_scale_ = scale; }

  bool IsNull() const { return value_.IsClear(); }
  // Makes the value null; the data type stays.
  void Clear();
  const Variant& Value() const { return value_; }
  // Sets the value and marks the parameter bound; an unknown data type is taken from the
  // value's type.
  void SetValue(const Variant& value);

  // Typed access: setting sets the data type named.
  std::string AsString() const;
  void SetAsString(const std::string& value);  // ftString
  void SetAsMemo(const std::string& value);    // ftMemo
  std::int32_t AsInteger() const;
  void SetAsInteger(std::int32_t value);   // ftInteger
  void SetAsSmallInt(std::int32_t value);  // ftSmallint
  void SetAsWord(std::int32_t value);      // ftWord
  std::int64_t AsLargeInt() const;
  void SetAsLargeInt(std::int64_t value);  // ftLargeint
  double AsFloat() const;
  void SetAsFloat(double value);  // ftFloat
  Currency AsCurrency() const;
  void SetAsCurrency(Currency value);  // ftCurrency
  void SetAsBCD(Currency value);       // ftBCD
  bool AsBoolean() const;
  void SetAsBoolean(bool value);  // ftBoolean
  TDateTime AsDateTime() const;
  void SetAsDate(TDateTime value);      // ftDate
  void SetAsTime(TDateTime value);      // ftTime
  void SetAsDateTime(TDateTime value);  // ftDateTime
  TBytes AsBytes() const;
  void SetAsBlob(const TBytes& value);   // ftBlob
  void SetAsBytes(const TBytes& value);  // ftBytes

  // Bytes the value occupies in its native form: the text or byte length for text and
  // binary types, the fixed size for the others (0 for null or unknown).
  int GetDataSize() const;
  // Takes the name, data type and value of a field.
  void AssignField(const TField& field);
  // Takes the data type of a field and the given value.
  void AssignFieldValue(const TField& field, const Variant& value);

  std::string DisplayName() const override { return name_; }
  void Assign(const TPersistent& source) override;
  void ListPublishedProperties(TPropertyList& list) override;

 private:
  void SetTyped(TFieldType type, const Variant& value);

  std::string name_;
  TFieldType data_type_ = ftUnknown;
  TParamType param_type_ = ptUnknown;
  Variant value_ = Variant::Null();
  bool bound_ = false;
  int size_ = 0;
  int precision_ = 0;
  int numeric_scale_ = 0;
};

class TParams : public TCollection {
 public:
  explicit TParams(TPersistent* owner = nullptr) : TCollection(owner) {}
  std::string ClassName() const override { return "TParams"; }

  TParam& Items(int index) const { return static_cast<TParam&>(TCollection::Items(index)); }
  TParam& operator[](int index) const { return Items(index); }
  TParam& AddParam() { return static_cast<TParam&>(TCollection::Add()); }
  TParam& CreateParam(TFieldType type, const std::string& name, TParamType param_type);
  // The first parameter named `name` (case-insensitive), or nullptr.
  TParam* FindParam(std::string_view name) const;
  // As FindParam; raises EDatabaseError "Parameter 'X' not found".
  TParam& ParamByName(std::string_view name) const;
  // Copies value, data type and bound flag from the parameters of `source` with the same
  // names; parameters without a namesake keep theirs.
  void AssignValues(const TParams& source);
  // Same count, and each parameter with the same name, type and value.
  bool IsEqual(const TParams& other) const;

  // Reads the :name markers of `sql`; with `create`, appends one parameter per marker in
  // order (a name that appears twice gives two parameters). Returns the text with each
  // marker replaced by "?" and each doubled colon by one colon.
  std::string ParseSQL(std::string_view sql, bool create);

 protected:
  std::unique_ptr<TCollectionItem> CreateItem() override;
};

}  // namespace framework
