// Index definitions: the indexes a dataset offers (name, field list separated by ";",
// options). Descendants that have indexes fill them in their UpdateIndexDefs hook; the
// framework only keeps them and answers which index serves a field list.
//
// Threading: as the dataset.
#pragma once

#include <string>
#include <string_view>

#include "framework/collection.h"
#include "framework/set_of.h"

namespace framework {

class TDataSet;

enum TIndexOption {
  ixPrimary,
  ixUnique,
  ixDescending,
  ixCaseInsensitive,
  ixExpression,
  ixNonMaintained
};
using TIndexOptions = SetOf<TIndexOption>;

class TIndexDef : public TCollectionItem {
 public:
  std::string ClassName() const override { return "TIndexDef"; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  const std::string& Fields() const { return fields_; }
  void SetFields(const std::string& fields);
  TIndexOptions Options() const { return options_; }
  void SetOptions(TIndexOptions options);
  const std::string& Expression() const { return expression_; }
  void SetExpression(const std::string& expression);
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& source);

  std::string DisplayName() const override { return name_; }
  void Assign(const TPersistent& source) override;
  void ListPublishedProperties(TPropertyList& list) override;

 private:
  std::string name_;
  std::string fields_;
  TIndexOptions options_;
  std::string expression_;
  std::string source_;
};

class TIndexDefs : public TCollection {
 public:
  explicit TIndexDefs(TDataSet* dataset);
  std::string ClassName() const override { return "TIndexDefs"; }

  TDataSet* DataSet() const { return dataset_; }
  TIndexDef& Items(int index) const { return static_cast<TIndexDef&>(TCollection::Items(index)); }
  TIndexDef& operator[](int index) const { return Items(index); }
  TIndexDef& AddIndexDef() { return static_cast<TIndexDef&>(TCollection::Add()); }
  // Adds a definition; the name must be new (EDatabaseError "Duplicate index name 'X'").
  TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options);
  int IndexOf(std::string_view name) const;
  // The definition named `name`; raises EDatabaseError "Index 'X' not found".
  TIndexDef& Find(std::string_view name) const;
  // Brings the definitions up to date (Update), then looks for an index over `fields`
  // (names separated by ";", compared ignoring case): first one whose field list is exactly
  // `fields`, else one whose field list begins with them. Descending and expression indexes
  // are never chosen; with `case_insensitive` only case-insensitive indexes are. nullptr
  // when none serves.
  TIndexDef* GetIndexForFields(std::string_view fields, bool case_insensitive);
  // As GetIndexForFields (case-sensitive); raises EDatabaseError "No index for fields 'X'".
  TIndexDef& FindIndexForFields(std::string_view fields);

  bool Updated() const { return updated_; }
  void SetUpdated(bool updated) { updated_ = updated; }
  // Asks the dataset to fill the definitions (its UpdateIndexDefs hook).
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
