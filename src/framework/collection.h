// TCollection: an ordered, owned list of items of one class (TCollectionItem), as field
// definitions, index definitions and parameters are. The collection creates its items
// (CreateItem), owns them and frees them. Changes are announced through Update, once per
// change or once per BeginUpdate … EndUpdate bracket; Notify tells of each item added or
// about to be deleted. Items stored in a form appear as < item … end >.
//
// Threading: a collection is used by one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/persistent.h"

namespace framework {

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
 public:
  TCollectionItem() = default;
  std::string ClassName() const override { return "TCollectionItem"; }

  TCollection* Collection() const { return collection_; }
  // Position in the collection.
  int Index() const;
  // Moves the item to position `index`.
  void SetIndex(int index);
  // A number unique within the collection, given when the item is added.
  int ID() const { return id_; }
  // The name an editor shows; the class name by default.
  virtual std::string DisplayName() const { return ClassName(); }

 protected:
  // Announces a change of this item (or of all items) to the collection.
  void Changed(bool all_items);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
 public:
  explicit TCollection(TPersistent* owner = nullptr) : owner_(owner) {}
  ~TCollection() override;

  std::string ClassName() const override { return "TCollection"; }

  TPersistent* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at `index`; raises EListError outside the collection.
  TCollectionItem& Items(int index) const;
  // Creates an item at the end (or at `index`) and returns it.
  TCollectionItem& Add();
  TCollectionItem& Insert(int index);
  // Frees the item at `index`.
  void Delete(int index);
  // Frees all items.
  void Clear();
  // The item with `id`, or nullptr.
  TCollectionItem* FindItemID(int id) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  // From a collection: clears this one and adds a copy (Assign) of each of its items.
  void Assign(const TPersistent& source) override;

 protected:
  // Makes a new, empty item of the collection's item class.
  virtual std::unique_ptr<TCollectionItem> CreateItem() = 0;
  // A change of `item`, or of the whole collection when nullptr; the default does nothing.
  virtual void Update(TCollectionItem* item);
  // Tells of an item just added or about to be removed; the default does nothing.
  virtual void Notify(TCollectionItem& item, TCollectionNotification action);
  // Announces a change unless an update bracket is open.
  void Changed(TCollectionItem* item = nullptr);

 private:
  friend class TCollectionItem;
  void MoveItem(int from, int to);

  TPersistent* owner_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
  int update_count_ = 0;
  int next_id_ = 0;
};

}  // namespace framework
