/*
 * Tests TComponent ownership and notifications through Probe, which logs its destruction into a
 * shared vector and clears its reference when told that component is being removed. An owner
 * destroys the components it owns, and a deleted component leaves its owner's list. Siblings and
 * FreeNotification listeners hear of removals. Names must be identifiers, unique within the owner
 * without regard to case. State flags follow design and reading, and a component whose constructor
 * throws is not kept by its owner.
 */
#include "framework/component.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/exception.h"

namespace framework {
namespace {

// Records its destruction and forgets a referenced component when told it goes.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::vector<std::string>* log, std::string tag = "")
      : TComponent(owner), log_(log), tag_(std::move(tag)) {}
  ~Probe() override {
    if (log_ != nullptr) log_->push_back("destroy " + tag_);
  }
  TComponent* reference = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // The base handling runs first, then the reference is cleared only when the component going
    // away is the one held.
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == reference) reference = nullptr;
  }

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

TEST(ComponentTest, OwnerFreesItsComponents) {
  std::vector<std::string> log;
  {
    Probe form(nullptr, &log, "form");
    // Not deleted here: the owner frees it.
    new Probe(&form, &log, "a");
    auto* b = new Probe(&form, &log, "b");
    new Probe(b, &log, "b.child");
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(b->Owner(), &form);
    EXPECT_EQ(b->ComponentIndex(), 1);
  }
  // Probe's destructor body logs before the base destructor frees owned components. The
  // later-added "b" goes before "a", and "b" frees its own child in between.
  EXPECT_EQ(
      log, (std::vector<std::string>{"destroy form", "destroy b", "destroy b.child", "destroy a"}));
}

TEST(ComponentTest, DeletingAnOwnedComponentLeavesTheOwnerList) {
  TComponent form(nullptr);
  auto* a = new TComponent(&form);
  new TComponent(&form);
  delete a;
  EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(ComponentTest, SiblingsAndFreeNotificationsForgetAComponentThatGoes) {
  TComponent form(nullptr);
  auto* sibling = new Probe(&form, nullptr);
  auto* target = new TComponent(&form);
  sibling->reference = target;
  delete target;
  EXPECT_EQ(sibling->reference, nullptr) << "owned components hear of their siblings";

  Probe outsider(nullptr, nullptr);
  auto* other_form = new TComponent(nullptr);
  outsider.reference = other_form;
  other_form->FreeNotification(&outsider);
  delete other_form;
  EXPECT_EQ(outsider.reference, nullptr) << "free notification across owners";
}

TEST(ComponentTest, FreeNotificationIsForgottenWhenTheListenerGoes) {
  TComponent target(nullptr);
  {
    Probe listener(nullptr, nullptr);
    // The listener is destroyed first, so the target must drop it from its list.
    target.FreeNotification(&listener);
  }
  // The listener is gone; destroying the target must not call it (ASan would catch it).
  SUCCEED();
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent form(nullptr);
  auto* a = new TComponent(&form);
  auto* b = new TComponent(&form);
  a->SetName("Table1");
  EXPECT_EQ(form.FindComponent("TABLE1"), a);
  try {
    b->SetName("table1");
    FAIL();
  } catch (const EComponentError& e) {
    // The clash is found without regard to case, and the message uses the name that was asked for.
    EXPECT_EQ(e.Message(), "A component named table1 already exists");
  }
  const char* invalid[] = {"1abc", "a b", "a.b", "ä"};
  for (const char* name : invalid)
    EXPECT_THROW(b->SetName(name), EComponentError) << name;
  a->SetName("TABLE1");
  EXPECT_EQ(a->Name(), "TABLE1") << "a component may change the case of its own name";
  // An empty name is allowed and is never found by FindComponent.
  b->SetName("");
  EXPECT_EQ(form.FindComponent(""), nullptr);
}

TEST(ComponentTest, StateFlagsForDesignAndLoading) {
  TComponent form(nullptr);
  auto* child = new TComponent(&form);
  // Design state set on the owner reaches its owned child.
  form.SetDesigning(true);
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  child->BeginReading();
  EXPECT_TRUE(child->ComponentState().Contains(csLoading));
  EXPECT_TRUE(child->ComponentState().Contains(csReading));
  // EndReading clears only csReading; csLoading stays until Loaded.
  child->EndReading();
  EXPECT_FALSE(child->ComponentState().Contains(csReading));
  EXPECT_TRUE(child->ComponentState().Contains(csLoading));
  child->Loaded();
  EXPECT_FALSE(child->ComponentState().Contains(csLoading));
}

class FailingComponent : public TComponent {
 public:
  explicit FailingComponent(TComponent* owner) : TComponent(owner) {
    throw std::runtime_error("construction failed");
  }
};

TEST(ComponentTest, AComponentWhoseConstructionFailsIsNotKeptByTheOwner) {
  TComponent form(nullptr);
  // The base constructor has already run when the derived one throws, yet the owner must not keep
  // the half-built component.
  EXPECT_THROW(new FailingComponent(&form), std::runtime_error);
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
}  // namespace framework
