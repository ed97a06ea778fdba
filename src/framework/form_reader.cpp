/*
 * Applies a parsed form tree to a root component and undoes the work on failure. FormReader walks
 * the tree depth-first and creates each nested object by class name, with the root as owner. It
 * records every component read, every component it created, and every component reference as a
 * deferred fixup. References are bound only after the whole tree exists, so a property may name a
 * component that appears later in the form.
 */
#include "framework/form_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/class_registry.h"
#include "framework/component.h"
#include "framework/exception.h"
#include "framework/form_text.h"
#include "framework/messages.h"
#include "framework/property_streaming.h"
#include "framework/stream.h"
#include "framework/text.h"

namespace framework {

namespace {

class FormReader {
 public:
  explicit FormReader(TComponent& root) : root_(root) {}

  void Read(const TFormObject& form) {
    try {
      root_.BeginReading();
      if (!form.Name.empty()) root_.SetName(form.Name);
      ReadObject(root_, form);
      ResolveReferences();
    } catch (...) {
      // Frees created components newest first, so children go before the objects read earlier,
      // then cancels loading on the root; Loaded is not called on this path.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        delete *it;
      root_.CancelLoading();
      throw;
    }
    for (TComponent* component : read_)
      component->Loaded();
  }

 private:
  // A component reference seen while reading. It keeps the names needed for the error message and
  // the setter to call once the target is found.
  struct Fixup {
    std::string component_name;
    std::string property_name;
    std::function<void(TComponent*)> set;
    std::string reference;
  };

  void ReadObject(TComponent& component, const TFormObject& form) {
    read_.push_back(&component);
    for (const TFormProperty& property : form.Properties) {
      try {
        ApplyFormProperty(
            component, property, [&](const TPropertyInfo& info, const std::string& reference) {
              fixups_.push_back({component.Name(), property.Name, info.set_component, reference});
            });
      } catch (const EClassNotFound&) {
        // Rethrown unchanged so that an unregistered class is not reported as a property error.
        throw;
      } catch (const Exception& error) {
        throw EReadError(
            Format(messages::kReadingProperty, {component.Name(), property.Name, error.Message()}));
      }
    }
    for (const TFormObject& child_form : form.Children) {
      TComponent* child = FindClass(child_form.ClassName)(&root_);
      // Recorded before any call that could throw, so a failure inside the child still frees it.
      created_.push_back(child);
      child->BeginReading();
      child->SetName(child_form.Name);
      child->SetParentComponent(&component);
      ReadObject(*child, child_form);
    }
    component.EndReading();
  }

  TComponent* FindReference(const std::string& reference) const {
    std::string name = reference;
    const std::size_t dot = reference.find('.');
    if (dot != std::string::npos) {
      // A dotted reference such as "Form1.Table1" must be qualified by the root's own name; any
      // other qualifier finds nothing.
      if (!SameText(reference.substr(0, dot), root_.Name())) return nullptr;
      name = reference.substr(dot + 1);
    }
    if (SameText(name, root_.Name())) return &root_;
    return root_.FindComponent(name);
  }

  void ResolveReferences() {
    for (const Fixup& fixup : fixups_) {
      TComponent* target = FindReference(fixup.reference);
      if (target == nullptr) {
        throw EReadError(Format(messages::kReadingProperty,
                                {fixup.component_name, fixup.property_name,
                                 Format(messages::kComponentNotFound, {fixup.reference})}));
      }
      fixup.set(target);
    }
  }

  TComponent& root_;
  std::vector<TComponent*> read_;
  std::vector<TComponent*> created_;
  std::vector<Fixup> fixups_;
};

}  // namespace

void ReadComponent(const TFormObject& form, TComponent& root) {
  FormReader(root).Read(form);
}

void ReadComponentText(std::string_view text, TComponent& root) {
  ReadComponent(ParseForm(text), root);
}

void ReadComponentStream(TStream& stream, TComponent& root) {
  std::string text(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  ReadComponentText(text, root);
}

TComponent* CreateComponentFromText(std::string_view text, TComponent* owner) {
  // Parsing happens before creation, so malformed text creates no component at all.
  const TFormObject form = ParseForm(text);
  TComponent* root = FindClass(form.ClassName)(owner);
  try {
    ReadComponent(form, *root);
  } catch (...) {
    delete root;
    throw;
  }
  return root;
}

}  // namespace framework
