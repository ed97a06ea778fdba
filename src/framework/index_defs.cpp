/*
 * Implements index definitions as collection items, and the collection that holds them for a
 * dataset. Each TIndexDef setter stores its value and calls Changed(false). The collection finds
 * indexes by name or by the leading fields they cover, and its Update(TCollectionItem*) override
 * tells the dataset through DefinitionsChanged, except while Update() is refilling it from the
 * dataset.
 */
#include "framework/index_defs.h"

#include <array>

#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

namespace {

constexpr std::array<std::string_view, 6> kOptionNames = {"ixPrimary",    "ixUnique",
                                                          "ixDescending", "ixCaseInsensitive",
                                                          "ixExpression", "ixNonMaintained"};

}  // namespace

void TIndexDef::SetName(const std::string& name) {
  name_ = name;
  Changed(false);
}

void TIndexDef::SetFields(const std::string& fields) {
  fields_ = fields;
  Changed(false);
}

void TIndexDef::SetOptions(TIndexOptions options) {
  options_ = options;
  Changed(false);
}

void TIndexDef::SetExpression(const std::string& expression) {
  expression_ = expression;
  Changed(false);
}

void TIndexDef::SetSource(const std::string& source) {
  source_ = source;
  Changed(false);
}

void TIndexDef::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TIndexDef*>(&source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  // Copies all five values, then reports a single change instead of one per setter.
  name_ = other->name_;
  fields_ = other->fields_;
  options_ = other->options_;
  expression_ = other->expression_;
  source_ = other->source_;
  Changed(false);
}

void TIndexDef::ListPublishedProperties(TPropertyList& list) {
  list.String(
      "Name", [this] { return name_; }, [this](const std::string& v) { SetName(v); });
  list.String(
      "Fields", [this] { return fields_; }, [this](const std::string& v) { SetFields(v); });
  list.String(
      "Expression", [this] { return expression_; },
      [this](const std::string& v) { SetExpression(v); });
  list.Set(
      "Options", kOptionNames, [this] { return options_.Mask(); },
      [this](std::uint64_t v) { SetOptions(TIndexOptions::FromMask(v)); });
  list.String(
      "Source", [this] { return source_; }, [this](const std::string& v) { SetSource(v); });
}

TIndexDefs::TIndexDefs(TDataSet* dataset) : TCollection(dataset), dataset_(dataset) {}

std::unique_ptr<TCollectionItem> TIndexDefs::CreateItem() {
  return std::make_unique<TIndexDef>();
}

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields,
                           TIndexOptions options) {
  // Names are compared case-insensitively, so an index that differs only in case counts as a
  // duplicate.
  if (IndexOf(name) >= 0) DatabaseErrorFmt(messages::kDuplicateIndexName, {name}, dataset_);
  BeginUpdate();
  TIndexDef* def = nullptr;
  try {
    def = &AddIndexDef();
    def->SetName(name);
    def->SetFields(fields);
    def->SetOptions(options);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return *def;
}

int TIndexDefs::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(Items(i).Name(), name)) return i;
  }
  return -1;
}

TIndexDef& TIndexDefs::Find(std::string_view name) const {
  const int index = IndexOf(name);
  if (index < 0) DatabaseErrorFmt(messages::kIndexNotFound, {name}, dataset_);
  return Items(index);
}

TIndexDef* TIndexDefs::GetIndexForFields(std::string_view fields, bool case_insensitive) {
  // Refreshes the definitions from the dataset first, so the search sees its current indexes.
  Update();
  // Runs two passes, and exact matches win over prefix matches. With fields "A", an index on "A"
  // beats one on "A;B". With only "A;B", the second pass returns it, but "AB" never matches
  // because the character after the prefix must be ';'.
  for (const bool exact : {true, false}) {
    for (int i = 0; i < Count(); ++i) {
      TIndexDef& def = Items(i);
      // Descending and expression indexes are skipped. A case-insensitive search also needs
      // ixCaseInsensitive, while a case-sensitive search accepts either kind.
      if (def.Options().Contains(ixDescending) || def.Options().Contains(ixExpression)) continue;
      if (case_insensitive && !def.Options().Contains(ixCaseInsensitive)) continue;
      const std::string_view own = def.Fields();
      if (exact) {
        if (SameText(own, fields)) return &def;
      } else if (own.size() > fields.size() && own[fields.size()] == ';' &&
                 SameText(own.substr(0, fields.size()), fields)) {
        return &def;
      }
    }
  }
  return nullptr;
}

TIndexDef& TIndexDefs::FindIndexForFields(std::string_view fields) {
  TIndexDef* def = GetIndexForFields(fields, false);
  if (def == nullptr) DatabaseErrorFmt(messages::kNoIndexForFields, {fields}, dataset_);
  return *def;
}

void TIndexDefs::Update() {
  if (dataset_ == nullptr) return;
  // While filling_ is set, changes made during the refill are not reported back to the dataset;
  // the flag is cleared on both paths.
  filling_ = true;
  try {
    dataset_->UpdateIndexDefs();
  } catch (...) {
    filling_ = false;
    throw;
  }
  filling_ = false;
}

void TIndexDefs::Update(TCollectionItem*) {
  if (!filling_ && dataset_ != nullptr) dataset_->DefinitionsChanged(*this);
}

}  // namespace framework
