/*
 * Ownership of components is held in the owner's vector of unique pointers, and both owning and
 * free-notification links are kept in step by virtual Notification calls. Construction hands the
 * component to its owner at once. Destruction marks the whole subtree csDestroying, tells the
 * free-notification partners, frees the owned components and then leaves the owner's list. The
 * owner forwards the opRemove on to its other components. Naming, lookup, loading state and
 * designing state are thin operations over the same fields.
 */
#include "framework/component.h"

#include <algorithm>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"

namespace framework {

namespace {

bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  // Only ASCII letters and '_' may start a name; ASCII digits may follow.
  const auto is_letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!is_letter(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](char c) { return is_letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->InsertOwned(this);
}

TComponent::~TComponent() {
  MarkDestroying();
  // The list is moved out and cleared first, so a partner that calls back into this component
  // finds no links to edit.
  const std::vector<TComponent*> notifies = std::move(free_notifies_);
  free_notifies_.clear();
  for (TComponent* other : notifies) {
    auto& list = other->free_notifies_;
    // The partner drops this component from its own list before being notified, so it never keeps
    // the pointer.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    other->Notification(this, opRemove);
  }
  // Owned components go before this one leaves its owner, while this object is still complete.
  DestroyComponents();
  if (owner_ != nullptr) owner_->ReleaseOwned(this);
}

void TComponent::InsertOwned(TComponent* component) {
  components_.emplace_back(component);
  Notification(component, opInsert);
}

void TComponent::ReleaseOwned(TComponent* component) {
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const auto& owned) { return owned.get() == component; });
  if (it != components_.end()) {
    (void)it->release();
    components_.erase(it);
  }
  // The notification is sent even when the component was not in the list.
  Notification(component, opRemove);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Moved out and popped before the reset, so the child's own ReleaseOwned call finds nothing
    // and the child is not deleted twice; children go in reverse creation order.
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

void TComponent::MarkDestroying() {
  // Already-marked subtrees are skipped; otherwise the whole subtree gets csDestroying before any
  // destructor body runs.
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (const auto& owned : components_)
    owned->MarkDestroying();
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  // An empty name is always accepted and skips the uniqueness check.
  if (!name.empty() && !IsIdentifier(name)) {
    throw EComponentError(Format(messages::kInvalidName, {name}));
  }
  if (!name.empty() && owner_ != nullptr) {
    const TComponent* other = owner_->FindComponent(name);
    // Because the search ignores case, renaming "table1" to "Table1" finds this component itself
    // and is allowed, while another component named "TABLE1" raises the error.
    if (other != nullptr && other != this) {
      throw EComponentError(Format(messages::kDuplicateName, {name}));
    }
  }
  name_ = name;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw EListError(Format(messages::kListIndexError, {IntToStr(index)}));
  }
  return components_[static_cast<std::size_t>(index)].get();
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  for (int i = 0; i < owner_->ComponentCount(); ++i) {
    if (owner_->Components(i) == this) return i;
  }
  return -1;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Unnamed components are never found by name.
  if (name.empty()) return nullptr;
  for (const auto& owned : components_) {
    if (SameText(owned->Name(), name)) return owned.get();
  }
  return nullptr;
}

void TComponent::SetDesigning(bool designing, bool children) {
  if (designing) {
    state_.Include(csDesigning);
  } else {
    state_.Exclude(csDesigning);
  }
  if (!children) return;
  for (const auto& owned : components_)
    owned->SetDesigning(designing, true);
}

void TComponent::BeginReading() {
  state_.Include(csLoading);
  state_.Include(csReading);
}

void TComponent::EndReading() {
  state_.Exclude(csReading);
}

void TComponent::CancelLoading() {
  state_.Exclude(csReading);
  state_.Exclude(csLoading);
}

void TComponent::Loaded() {
  state_.Exclude(csLoading);
}

void TComponent::FreeNotification(TComponent* component) {
  // Null and self are ignored, and neither side's list gets duplicates.
  if (component == nullptr || component == this) return;
  if (std::find(free_notifies_.begin(), free_notifies_.end(), component) == free_notifies_.end()) {
    free_notifies_.push_back(component);
  }
  auto& theirs = component->free_notifies_;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  free_notifies_.erase(std::remove(free_notifies_.begin(), free_notifies_.end(), component),
                       free_notifies_.end());
  auto& theirs = component->free_notifies_;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::GetChildren(const std::function<void(TComponent&)>& proc, TComponent& root) {
  // Only the form being written (root is this component) gets children; any other root gets none.
  if (&root != this) return;
  for (const auto& owned : components_) {
    if (!owned->HasParent()) proc(*owned);
  }
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::ListPublishedProperties(TPropertyList& list) {
  list.Integer(
      "Tag", [this] { return Tag(); }, [this](std::int64_t tag) { SetTag(tag); }, 0);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    free_notifies_.erase(std::remove(free_notifies_.begin(), free_notifies_.end(), component),
                         free_notifies_.end());
  }
  // Copy: a notified component may free others of the list.
  std::vector<TComponent*> owned;
  owned.reserve(components_.size());
  for (const auto& c : components_)
    owned.push_back(c.get());
  for (TComponent* c : owned) {
    const bool still_owned = std::any_of(components_.begin(), components_.end(),
                                         [&](const auto& p) { return p.get() == c; });
    // The copy and the still_owned check skip components freed by an earlier notification; the
    // component named in the news is not told about itself.
    if (still_owned && c != component) c->Notification(component, operation);
  }
}

}  // namespace framework
