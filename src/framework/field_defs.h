// Field definitions: what a dataset's record holds, field by field (name, data type, size,
// precision, attributes, field number). The dataset fills them from its cursor
// (ReadFieldDefinitions) and creates its automatic fields from them. Changing definitions
// from outside tells the dataset (DefinitionsChanged); filling them by Update does not.
//
// Threading: as the dataset.
#pragma once

#include <string>
#include <string_view>

#include "framework/collection.h"
#include "framework/field.h"
#include "framework/set_of.h"

namespace framework {

class TDataSet;

enum TFieldAttribute { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using TFieldAttributes = SetOf<TFieldAttribute>;

class TFieldDefs;

class TFieldDef : public TCollectionItem {
 public:
  std::string ClassName() const override { return "TFieldDef"; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  TFieldType DataType() const { return data_type_; }
  void SetDataType(TFieldType type);
  int Size() const { return size_; }
  void SetSize(int size);
  int Precision() const { return precision_; }
  void SetPrecision(int precision);
  TFieldAttributes Attributes() const { return attributes_; }
  void SetAttributes(TFieldAttributes attributes);
  bool Required() const { return attributes_.Contains(faRequired); }
  void SetRequired(bool required);
  // The field's number in the record: set by the dataset, else the position + 1.
  int FieldNo() const { return field_no_ > 0 ? field_no_ : Index() + 1; }
  void SetFieldNo(int number) { field_no_ = number; }
  bool InternalCalcField() const { return internal_calc_; }
  void SetInternalCalcField(bool value) { internal_calc_ = value; }

  std::string DisplayName() const override { return name_; }
  // Creates the field of the dataset's class for this data type, owned by `owner`, listed in
  // the dataset, with this definition's name, size, precision and required flag.
  TField& CreateField(TComponent* owner) const;

  void Assign(const TPersistent& source) override;
  void ListPublishedProperties(TPropertyList& list) override;

 private:
  TFieldDefs* Defs() const;

  std::string name_;
  TFieldType data_type_ = ftUnknown;
  int size_ = 0;
  int precision_ = 0;
  TFieldAttributes attributes_;
  int field_no_ = 0;
  bool internal_calc_ = false;
};

class TFieldDefs : public TCollection {
 public:
  explicit TFieldDefs(TDataSet* dataset);
  std::string ClassName() const override { return "TFieldDefs"; }

  TDataSet* DataSet() const { return dataset_; }
  TFieldDef& Items(int index) const { return static_cast<TFieldDef&>(TCollection::Items(index)); }
  TFieldDef& operator[](int index) const { return Items(index); }
  TFieldDef& AddFieldDef() { return static_cast<TFieldDef&>(TCollection::Add()); }
  // Adds a definition; the name must be new (EDatabaseError "Duplicate field name 'X'").
  TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
  // Index of the definition named `name` (case-insensitive), or -1.
  int IndexOf(std::string_view name) const;
  // The definition named `name`; raises EDatabaseError "Field 'X' not found".
  TFieldDef& Find(std::string_view name) const;

  // Whether the definitions reflect the dataset's cursor. Update fills them from the dataset
  // (ReadFieldDefinitions) unless they are up to date.
  bool Updated() const { return updated_; }
  void SetUpdated(bool updated) { updated_ = updated; }
  void Update();

 protected:
  std::unique_ptr<TCollectionItem> CreateItem() override;
  void Update(TCollectionItem* item) override;

 private:
  TDataSet* dataset_;
  bool updated_ = false;
  bool filling_ = false;
};

}  // namespace framework
