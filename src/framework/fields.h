// TFields: the ordered list of a dataset's fields. The list does not own the fields (their
// owner components do); the dataset frees them all when it goes.
//
// Threading: as the dataset.
#pragma once

#include <string_view>
#include <vector>

namespace framework {

class TDataSet;
class TField;

class TFields {
 public:
  explicit TFields(TDataSet& dataset) : dataset_(dataset) {}
  TFields(const TFields&) = delete;
  TFields& operator=(const TFields&) = delete;

  int Count() const { return static_cast<int>(fields_.size()); }
  // The field at `index`; raises EDatabaseError "Field index out of range" outside the list.
  TField& Fields(int index) const;
  TField& operator[](int index) const { return Fields(index); }
  // The field named `name` (case-insensitive), or nullptr.
  TField* FindField(std::string_view name) const;
  // As FindField; raises EDatabaseError "DataSet: Field 'X' not found".
  TField& FieldByName(std::string_view name) const;
  int IndexOf(const TField* field) const;

  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

 private:
  friend class TField;
  friend class TDataSet;
  // Appends a field; its name must be set and unique (EDatabaseError "Field name missing",
  // "Duplicate field name 'X'").
  void Add(TField& field);
  void Remove(TField& field);
  void Move(TField& field, int index);

  TDataSet& dataset_;
  std::vector<TField*> fields_;
};

}  // namespace framework
