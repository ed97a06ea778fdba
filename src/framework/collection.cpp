/*
 * Ordered item ownership lives in a vector of unique pointers, and every structural change ends in
 * Changed. Changed calls the virtual Update only when no BeginUpdate bracket is open, so bulk
 * operations such as Clear and Assign produce a single Update at their final EndUpdate. Insert and
 * Delete call Notify with the item still valid, so subclasses can react before an item appears in
 * Update or disappears. Items reach MoveItem through SetIndex.
 */
#include "framework/collection.h"

#include <algorithm>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  // A linear search by address, so it costs time proportional to the count.
  for (int i = 0; i < collection_->Count(); ++i) {
    if (&collection_->Items(i) == this) return i;
  }
  return -1;
}

void TCollectionItem::SetIndex(int index) {
  const int current = Index();
  // An item outside any collection is ignored, and MoveItem clamps `index`.
  if (current >= 0 && current != index) collection_->MoveItem(current, index);
}

void TCollectionItem::Changed(bool all_items) {
  // A null item tells the collection that all items changed.
  if (collection_ != nullptr) collection_->Changed(all_items ? nullptr : this);
}

TCollection::~TCollection() {
  // Items go without notification: the owner may be half destroyed already.
  items_.clear();
}

TCollectionItem& TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw EListError(Format(messages::kListIndexError, {IntToStr(index)}));
  }
  return *items_[static_cast<std::size_t>(index)];
}

TCollectionItem& TCollection::Add() {
  return Insert(Count());
}

TCollectionItem& TCollection::Insert(int index) {
  // Count() is a valid index and appends.
  if (index < 0 || index > Count()) {
    throw EListError(Format(messages::kListIndexError, {IntToStr(index)}));
  }
  std::unique_ptr<TCollectionItem> item = CreateItem();
  item->collection_ = this;
  // IDs only grow and are never reused after a Delete, so FindItemID cannot mistake a new item for
  // a deleted one.
  item->id_ = next_id_++;
  TCollectionItem& added = *item;
  items_.insert(items_.begin() + index, std::move(item));
  Notify(added, cnAdded);
  Changed();
  return added;
}

void TCollection::Delete(int index) {
  TCollectionItem& item = Items(index);
  // Notified while the item still exists; `item` dangles after the erase.
  Notify(item, cnDeleting);
  items_.erase(items_.begin() + index);
  Changed();
}

void TCollection::Clear() {
  if (items_.empty()) return;
  // The bracket turns one Update per deleted item into one at EndUpdate; deleting from the end
  // avoids shifting the vector.
  BeginUpdate();
  try {
    while (!items_.empty())
      Delete(Count() - 1);
  } catch (...) {
    // Closes the bracket on failure so update_count_ stays balanced, then rethrows.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (const auto& item : items_) {
    if (item->ID() == id) return item.get();
  }
  return nullptr;
}

void TCollection::BeginUpdate() {
  ++update_count_;
}

void TCollection::EndUpdate() {
  // An unmatched EndUpdate is ignored. A nested one only lowers the count, because Changed does
  // nothing until the outermost bracket closes.
  if (update_count_ == 0) return;
  --update_count_;
  Changed();
}

void TCollection::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Self-assignment returns early; otherwise Clear would empty the source before copying.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    for (const auto& item : other->items_)
      Add().Assign(*item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem&, TCollectionNotification) {}

void TCollection::Changed(TCollectionItem* item) {
  if (update_count_ == 0) Update(item);
}

void TCollection::MoveItem(int from, int to) {
  // The target is clamped: in [A,B,C], moving 0 to 10 gives [B,C,A]. `from` is assumed valid.
  to = std::clamp(to, 0, Count() - 1);
  std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<std::size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  Changed();
}

}  // namespace framework
