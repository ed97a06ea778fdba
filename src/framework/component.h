// TComponent: a named object that belongs to an owner. The owner owns its components (held
// as std::unique_ptr) and frees them when it goes; a component created without an owner
// belongs to whoever created it. Create an owned component with `new TX(owner)`: the new
// object is handed to the owner at once. Deleting an owned component directly is allowed: it
// leaves its owner's list first.
//
// References between components are plain pointers, kept valid by notification: when a
// component goes, its owner and the owner's other components, and every component that asked
// with FreeNotification, receive Notification(component, opRemove) and must forget it.
//
// Component state flags tell whether a component is being loaded from a stored form
// (csLoading from the start of reading to Loaded; csReading while its properties are read),
// written, destroyed or designed. Loaded is the end-of-loading step: the form reader calls
// it on every component it read after the whole form is read.
//
// Threading: a component tree is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistent.h"
#include "framework/set_of.h"

namespace framework {

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = SetOf<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  std::string ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Renames the component. The name must be empty or an identifier (EComponentError "'x' is
  // not a valid component name") and unique among the owner's components, ignoring case
  // (EComponentError "A component named X already exists").
  virtual void SetName(const std::string& name);
  std::int64_t Tag() const { return tag_; }
  void SetTag(std::int64_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // The owned component at `index` (creation order).
  TComponent* Components(int index) const;
  // This component's position in its owner's list, or -1 without owner.
  int ComponentIndex() const;
  // The owned component named `name` (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  TComponentState ComponentState() const { return state_; }
  // Sets or clears csDesigning, also on the owned components when `children` is true.
  void SetDesigning(bool designing, bool children = true);
  // Marks the component as being read from a stored form (csLoading and csReading).
  void BeginReading();
  // Ends the reading of the component's properties (csReading cleared; csLoading stays
  // until Loaded).
  void EndReading();
  // Abandons a load that failed: clears csLoading and csReading without running Loaded.
  void CancelLoading();
  // The end-of-loading step: clears csLoading. Subclasses act on properties read from the
  // form here, after calling the base.
  virtual void Loaded();

  // Asks to be told (Notification opRemove) when `component` goes, and tells `component`
  // when this one goes.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Stored forms: calls `proc` for each component written inside this one when `root` is
  // the form being written (the default: the owned components without a parent).
  virtual void GetChildren(const std::function<void(TComponent&)>& proc, TComponent& root);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Called by the form reader with the object a nested object was read inside.
  virtual void SetParentComponent(TComponent* parent);

  void ListPublishedProperties(TPropertyList& list) override;

 protected:
  // Told about components coming (opInsert) and going (opRemove); the default forwards the
  // news to the owned components.
  virtual void Notification(TComponent* component, TOperation operation);
  // Frees the owned components now (subclasses whose components refer back to them call it
  // first in their destructor).
  void DestroyComponents();

 private:
  void InsertOwned(TComponent* component);
  void ReleaseOwned(TComponent* component);
  void MarkDestroying();

  TComponent* owner_;
  std::string name_;
  std::int64_t tag_ = 0;
  TComponentState state_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::vector<TComponent*> free_notifies_;
};

}  // namespace framework
