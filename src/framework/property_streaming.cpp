/*
 * Moves properties between objects and form values. Reading resolves a possibly dotted name one
 * segment at a time. Each segment is looked up among the object's published properties, recursing
 * into nested objects, assigning values and deferring component names to a fixup callback. An
 * undotted name no class publishes is offered to DefineProperties through a filer that matches it
 * by name. Writing lists published properties in list order, then defined ones through a
 * collecting filer. Collections are written item by item and read back by clearing and adding one
 * item per form item.
 */
#include "framework/property_streaming.h"

#include "framework/collection.h"
#include "framework/component.h"
#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/persistent.h"
#include "framework/stream.h"
#include "framework/text.h"

namespace framework {

namespace {

// A filer that finds the definition of one property and reads a value into it.
class DefinedPropertyReader : public TFiler {
 public:
  // Keeps a view of the name and a reference to the value, so it must not outlive them; ApplyPath
  // uses it within one call.
  DefinedPropertyReader(std::string_view name, const TFormValue& value)
      : name_(name), value_(value) {}

  void DefineProperty(std::string_view name, std::function<void(const TFormValue&)> read,
                      std::function<TFormValue()>, bool) override {
    // Only the first definition with a matching name (case-insensitive) is read; later ones with
    // the same name are ignored.
    if (found_ || !SameText(name, name_)) return;
    found_ = true;
    read(value_);
  }

  void DefineBinaryProperty(std::string_view name, std::function<void(TStream&)> read,
                            std::function<void(TStream&)>, bool) override {
    if (found_ || !SameText(name, name_)) return;
    found_ = true;
    if (value_.kind != TFormValue::Kind::Binary) {
      throw EReadError(std::string(messages::kInvalidPropertyValue));
    }
    // The bytes are copied into a memory stream and rewound, so `read` starts at the first byte.
    TMemoryStream stream;
    stream.WriteBuffer(value_.bytes.data(), static_cast<std::int64_t>(value_.bytes.size()));
    stream.SetPosition(0);
    read(stream);
  }

  bool Found() const { return found_; }

 private:
  std::string_view name_;
  const TFormValue& value_;
  bool found_ = false;
};

// A filer that collects every defined property that has data.
class DefinedPropertyWriter : public TFiler {
 public:
  explicit DefinedPropertyWriter(std::vector<TFormProperty>& out) : out_(out) {}

  void DefineProperty(std::string_view name, std::function<void(const TFormValue&)>,
                      std::function<TFormValue()> write, bool has_data) override {
    // `write` runs only when there is data, so unstored definitions are never evaluated.
    if (has_data) out_.push_back({std::string(name), write()});
  }

  void DefineBinaryProperty(std::string_view name, std::function<void(TStream&)>,
                            std::function<void(TStream&)> write, bool has_data) override {
    if (!has_data) return;
    TMemoryStream stream;
    write(stream);
    out_.push_back({std::string(name), TFormValue::FromBinary(stream.Bytes())});
  }

 private:
  std::vector<TFormProperty>& out_;
};

// With root R, a component owned by R or by nobody gives "Table1"; one owned by "Module1" gives
// "Module1.Table1".
std::string ReferenceName(const TComponent& component, const TComponent* root) {
  if (&component == root || component.Owner() == root || component.Owner() == nullptr) {
    return component.Name();
  }
  return component.Owner()->Name() + "." + component.Name();
}

void ApplyPath(TPersistent& object, std::string_view path, const TFormValue& value,
               const TReferenceFixup& fixup) {
  // Without a dot, substr(0, npos) makes head the whole path; for "Font.Size" head is "Font" and
  // the recursion gets "Size".
  const std::size_t dot = path.find('.');
  const std::string_view head = path.substr(0, dot);
  const TPropertyList properties = PublishedPropertiesOf(object);
  const TPropertyInfo* info = properties.Find(head);
  if (info != nullptr) {
    if (dot != std::string_view::npos) {
      if (info->kind != TPropertyInfo::Kind::Object) {
        throw EReadError(Format(messages::kPropertyDoesNotExist, {path}));
      }
      // The nested call sees only the remaining tail, so an error raised there names the tail, not
      // the full path.
      ApplyPath(*info->object(), path.substr(dot + 1), value, fixup);
      return;
    }
    switch (info->kind) {
      case TPropertyInfo::Kind::Value:
        info->set(value);
        return;
      case TPropertyInfo::Kind::Component:
        // "nil" (any case) clears the reference at once; any other name goes to the fixup, to be
        // resolved after the whole form is read.
        if (value.kind != TFormValue::Kind::Identifier) {
          throw EReadError(std::string(messages::kInvalidPropertyValue));
        }
        if (SameText(value.text, "nil")) {
          info->set_component(nullptr);
        } else {
          fixup(*info, value.text);
        }
        return;
      case TPropertyInfo::Kind::Object:
        throw EReadError(std::string(messages::kInvalidPropertyValue));
    }
  }
  // Reached only when no published property matches head, since every branch above returns or
  // throws.
  if (dot == std::string_view::npos) {
    DefinedPropertyReader reader(path, value);
    object.DefineProperties(reader);
    if (reader.Found()) return;
  }
  throw EReadError(Format(messages::kPropertyDoesNotExist, {path}));
}

}  // namespace

void ApplyFormProperty(TPersistent& object, const TFormProperty& property,
                       const TReferenceFixup& fixup) {
  ApplyPath(object, property.Name, property.Value, fixup);
}

std::vector<TFormProperty> StoredProperties(TPersistent& object, const TComponent* root) {
  std::vector<TFormProperty> result;
  const TPropertyList properties = PublishedPropertiesOf(object);
  for (const TPropertyInfo& info : properties.Items()) {
    switch (info.kind) {
      case TPropertyInfo::Kind::Value:
        // A value entry without a `stored` predicate is always written.
        if (!info.stored || info.stored()) result.push_back({info.name, info.get()});
        break;
      case TPropertyInfo::Kind::Object:
        // Nested objects are flattened with the same root, and each name is prefixed, e.g.
        // "Font.Size".
        for (TFormProperty& nested : StoredProperties(*info.object(), root)) {
          nested.Name = info.name + "." + nested.Name;
          result.push_back(std::move(nested));
        }
        break;
      case TPropertyInfo::Kind::Component: {
        const TComponent* component = info.get_component();
        // Null and unnamed references are skipped, since they could not be written by name.
        if (component != nullptr && !component->Name().empty()) {
          result.push_back(
              {info.name, TFormValue::FromIdentifier(ReferenceName(*component, root))});
        }
        break;
      }
    }
  }
  DefinedPropertyWriter writer(result);
  object.DefineProperties(writer);
  return result;
}

TFormValue CollectionToFormValue(TCollection& collection) {
  std::vector<TFormItem> items;
  for (int i = 0; i < collection.Count(); ++i) {
    // With a null root, any component that has an owner is written qualified with that owner's
    // name.
    items.push_back({StoredProperties(collection.Items(i), nullptr)});
  }
  return TFormValue::FromCollection(std::move(items));
}

void ReadCollectionFromFormValue(TCollection& collection, const TFormValue& value) {
  // The kind is checked before clearing, so a wrong value leaves the collection's items untouched.
  if (value.kind != TFormValue::Kind::Collection) {
    throw EReadError(std::string(messages::kInvalidPropertyValue));
  }
  // Items have no deferred resolution: a non-nil component reference inside an item raises the
  // invalid value error.
  const TReferenceFixup no_references = [](const TPropertyInfo&, const std::string&) {
    throw EReadError(std::string(messages::kInvalidPropertyValue));
  };
  // EndUpdate runs on success and on failure; after a failure the collection keeps only the items
  // added before the error.
  collection.BeginUpdate();
  try {
    collection.Clear();
    for (const TFormItem& item : value.items) {
      TCollectionItem& added = collection.Add();
      for (const TFormProperty& property : item.Properties) {
        ApplyFormProperty(added, property, no_references);
      }
    }
  } catch (...) {
    collection.EndUpdate();
    throw;
  }
  collection.EndUpdate();
}

}  // namespace framework
