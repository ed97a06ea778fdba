/*
 * Tests TCollection through a subclass that overrides the item factory and the update and notify
 * hooks. Add and Insert create items through CreateItem. IDs are handed out in creation order and
 * stay with an item when its index shifts. BeginUpdate and EndUpdate batch Update calls into one,
 * and Assign replaces the target's items with copies of the source's.
 */
#include "framework/collection.h"

#include <gtest/gtest.h>

#include "framework/exception.h"

namespace framework {
namespace {

class NamedItem : public TCollectionItem {
 public:
  std::string ClassName() const override { return "TNamedItem"; }
  std::string name;
  void Assign(const TPersistent& source) override {
    // Copies only the name from another NamedItem and leaves any other source to the base class.
    if (const auto* item = dynamic_cast<const NamedItem*>(&source)) {
      name = item->name;
      return;
    }
    TCollectionItem::Assign(source);
  }
};

class NamedItems : public TCollection {
 public:
  NamedItem& Add(const std::string& name) {
    auto& item = static_cast<NamedItem&>(TCollection::Add());
    item.name = name;
    return item;
  }
  NamedItem& At(int index) const { return static_cast<NamedItem&>(Items(index)); }
  int updates = 0;
  std::vector<std::string> notes;

 protected:
  std::unique_ptr<TCollectionItem> CreateItem() override { return std::make_unique<NamedItem>(); }
  void Update(TCollectionItem*) override { ++updates; }
  void Notify(TCollectionItem& item, TCollectionNotification action) override {
    // The note records the item's ID, which, unlike its index, does not change.
    notes.push_back((action == cnAdded ? "added " : "deleting ") + std::to_string(item.ID()));
  }
};

TEST(CollectionTest, AddInsertDeleteAndIds) {
  NamedItems items;
  items.Add("a");
  items.Add("b");
  auto& inserted = static_cast<NamedItem&>(items.Insert(0));
  inserted.name = "first";
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(items.At(0).name, "first");
  EXPECT_EQ(items.At(1).Index(), 1);
  // IDs follow creation order: "a" 0, "b" 1, the inserted item 2. After the insert "b" is at index
  // 2, so ID 1 finds it there.
  EXPECT_EQ(items.FindItemID(1), &items.At(2));
  EXPECT_EQ(items.At(0).Collection(), &items);
  // Index 1 holds "a", ID 0, so the last note is "deleting 0" and "b" moves to index 1.
  items.Delete(1);
  EXPECT_EQ(items.At(1).name, "b");
  EXPECT_EQ(items.notes, (std::vector<std::string>{"added 0", "added 1", "added 2", "deleting 0"}));
  EXPECT_THROW(items.Items(5), EListError);
}

TEST(CollectionTest, MovingAnItem) {
  NamedItems items;
  items.Add("a");
  items.Add("b");
  items.Add("c");
  // Moving "a" to the end shifts "b" and "c" down by one.
  items.At(0).SetIndex(2);
  EXPECT_EQ(items.At(2).name, "a");
  EXPECT_EQ(items.At(0).name, "b");
}

TEST(CollectionTest, UpdateBracketAnnouncesOnce) {
  NamedItems items;
  items.BeginUpdate();
  items.Add("a");
  items.Add("b");
  EXPECT_EQ(items.updates, 0);
  items.EndUpdate();
  EXPECT_EQ(items.updates, 1);
  items.Clear();
  // Clear makes one more Update call, not one per item.
  EXPECT_EQ(items.updates, 2) << "Clear is one change";
}

TEST(CollectionTest, AssignCopiesItems) {
  NamedItems source;
  source.Add("x");
  source.Add("y");
  NamedItems target;
  target.Add("old");
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.At(1).name, "y");
}

}  // namespace
}  // namespace framework
