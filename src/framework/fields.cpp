/*
 * Implements the field list as a vector of non-owning pointers kept in display order. Name lookups
 * scan it linearly with case-insensitive comparison, and errors are raised against the owning
 * dataset.
 */
#include "framework/fields.h"

#include <algorithm>

#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

TField& TFields::Fields(int index) const {
  if (index < 0 || index >= Count()) DatabaseError(messages::kFieldIndexError, &dataset_);
  return *fields_[static_cast<std::size_t>(index)];
}

TField* TFields::FindField(std::string_view name) const {
  for (TField* field : fields_) {
    if (SameText(field->FieldName(), name)) return field;
  }
  return nullptr;
}

TField& TFields::FieldByName(std::string_view name) const {
  TField* field = FindField(name);
  if (field == nullptr) DatabaseErrorFmt(messages::kFieldNotFound, {name}, &dataset_);
  return *field;
}

int TFields::IndexOf(const TField* field) const {
  const auto it = std::find(fields_.begin(), fields_.end(), field);
  return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

void TFields::Add(TField& field) {
  if (field.FieldName().empty()) DatabaseError(messages::kFieldNameMissing, &dataset_);
  // Duplicates are judged case-insensitively, so "Name" and "NAME" cannot both be added.
  if (FindField(field.FieldName()) != nullptr) {
    DatabaseErrorFmt(messages::kDuplicateFieldName, {field.FieldName()}, &dataset_);
  }
  fields_.push_back(&field);
}

void TFields::Remove(TField& field) {
  // Removes every occurrence of the field, and does nothing if the field is absent.
  fields_.erase(std::remove(fields_.begin(), fields_.end(), &field), fields_.end());
}

void TFields::Move(TField& field, int index) {
  const int current = IndexOf(&field);
  if (current < 0) return;
  // Clamping against the count taken before the erase keeps the target valid after it. With three
  // fields, Move to 10 becomes 2, which is the end of the two that remain.
  index = std::clamp(index, 0, Count() - 1);
  fields_.erase(fields_.begin() + current);
  fields_.insert(fields_.begin() + index, &field);
}

}  // namespace framework
