/*
 * Builds property lists by wrapping typed getters and setters into TFormValue conversions. Each
 * typed entry's `set` accepts only the matching form value kinds and raises the invalid value
 * error otherwise. Its `stored` predicate writes the property only when the current value differs
 * from the default. Lookup by name is case-insensitive and the first match wins.
 * PublishedPropertiesOf builds a fresh list from the object's class on every call.
 */
#include "framework/published_properties.h"

#include "framework/collection.h"
#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/persistent.h"
#include "framework/property_streaming.h"
#include "framework/text.h"

namespace framework {

namespace {

// Marked noreturn so OrdinalOf needs no return after its loop.
[[noreturn]] void InvalidValue() {
  throw EReadError(std::string(messages::kInvalidPropertyValue));
}

// Case-insensitive: with names {"taLeft", "taRight"}, "TARIGHT" gives 1; an unlisted name raises
// the invalid value error.
int OrdinalOf(std::span<const std::string_view> names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameText(names[i], name)) return static_cast<int>(i);
  }
  InvalidValue();
}

}  // namespace

void TPropertyList::Add(TPropertyInfo info) {
  items_.push_back(std::move(info));
}

void TPropertyList::Integer(std::string name, std::function<std::int64_t()> get,
                            std::function<void(std::int64_t)> set, std::int64_t default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  // The callbacks are copied into the entry, which therefore stays usable only while the objects
  // they refer to live.
  info.get = [get] { return TFormValue::FromInteger(get()); };
  info.set = [set](const TFormValue& value) {
    if (value.kind != TFormValue::Kind::Integer) InvalidValue();
    set(value.integer);
  };
  // With default 0 and a current value of 0 the property is left out of the form.
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::Float(std::string name, std::function<double()> get,
                          std::function<void(double)> set, double default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  info.get = [get] { return TFormValue::FromFloat(get()); };
  info.set = [set](const TFormValue& value) {
    // Integer form values are widened, so a read 3 sets 3.0.
    if (value.kind == TFormValue::Kind::Integer) {
      set(static_cast<double>(value.integer));
    } else if (value.kind == TFormValue::Kind::Float) {
      set(value.real);
    } else {
      InvalidValue();
    }
  };
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::Boolean(std::string name, std::function<bool()> get,
                            std::function<void(bool)> set, bool default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  // Written as the identifiers True or False; reading matches them case-insensitively and rejects
  // any other identifier.
  info.get = [get] { return TFormValue::FromIdentifier(get() ? "True" : "False"); };
  info.set = [set](const TFormValue& value) {
    if (value.kind != TFormValue::Kind::Identifier) InvalidValue();
    if (SameText(value.text, "True")) {
      set(true);
    } else if (SameText(value.text, "False")) {
      set(false);
    } else {
      InvalidValue();
    }
  };
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::String(std::string name, std::function<std::string()> get,
                           std::function<void(const std::string&)> set, std::string default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  info.get = [get] { return TFormValue::FromString(get()); };
  info.set = [set](const TFormValue& value) {
    if (value.kind != TFormValue::Kind::String) InvalidValue();
    set(value.text);
  };
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::Enum(std::string name, std::span<const std::string_view> names,
                         std::function<int()> get, std::function<void(int)> set,
                         int default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  // An out-of-range ordinal has no name to write, so `get` raises EWriteError rather than a read
  // error.
  info.get = [get, names] {
    const int ordinal = get();
    if (ordinal < 0 || ordinal >= static_cast<int>(names.size())) {
      throw EWriteError(std::string(messages::kInvalidPropertyValue));
    }
    return TFormValue::FromIdentifier(std::string(names[static_cast<std::size_t>(ordinal)]));
  };
  // The span is a view, so the caller's name storage must outlive the list.
  info.set = [set, names](const TFormValue& value) {
    if (value.kind != TFormValue::Kind::Identifier) InvalidValue();
    set(OrdinalOf(names, value.text));
  };
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::Set(std::string name, std::span<const std::string_view> names,
                        std::function<std::uint64_t()> get, std::function<void(std::uint64_t)> set,
                        std::uint64_t default_value) {
  TPropertyInfo info;
  info.name = std::move(name);
  info.get = [get, names] {
    std::vector<std::string> members;
    const std::uint64_t mask = get();
    // Bits beyond names.size() or 64 are dropped; mask 5 (binary 101) with names {a, b, c} writes
    // [a, c].
    for (std::size_t i = 0; i < names.size() && i < 64; ++i) {
      if ((mask >> i) & 1U) members.emplace_back(names[i]);
    }
    return TFormValue::FromSet(std::move(members));
  };
  info.set = [set, names](const TFormValue& value) {
    if (value.kind != TFormValue::Kind::Set) InvalidValue();
    std::uint64_t mask = 0;
    for (const std::string& member : value.names) {
      // Reading [a, c] gives 1 | 4 = 5; a repeated member sets the same bit again; an unknown
      // member raises.
      mask |= std::uint64_t{1} << OrdinalOf(names, member);
    }
    set(mask);
  };
  info.stored = [get, default_value] { return get() != default_value; };
  Add(std::move(info));
}

void TPropertyList::Collection(std::string name, TCollection& collection,
                               std::function<bool()> stored) {
  TPropertyInfo info;
  info.name = std::move(name);
  // The collection is captured by reference and must outlive the list.
  info.get = [&collection] { return CollectionToFormValue(collection); };
  info.set = [&collection](const TFormValue& value) {
    ReadCollectionFromFormValue(collection, value);
  };
  // Without a caller predicate, an empty collection is not written.
  info.stored = stored ? std::move(stored) : [&collection] { return collection.Count() > 0; };
  Add(std::move(info));
}

// Object entries carry no get, set or stored; the reader and writer reach the nested object only
// through `object`.
void TPropertyList::Object(std::string name, TPersistent& object) {
  TPropertyInfo info;
  info.name = std::move(name);
  info.kind = TPropertyInfo::Kind::Object;
  info.object = [&object] { return &object; };
  Add(std::move(info));
}

void TPropertyList::Component(std::string name, std::function<TComponent*()> get,
                              std::function<void(TComponent*)> set) {
  TPropertyInfo info;
  info.name = std::move(name);
  info.kind = TPropertyInfo::Kind::Component;
  // `get` is copied rather than moved because the stored predicate also needs it: it is true when
  // a component is referenced.
  info.get_component = get;
  info.set_component = std::move(set);
  info.stored = [get] { return get() != nullptr; };
  Add(std::move(info));
}

// Linear scan; a later entry with a name already listed (any case) is never found.
const TPropertyInfo* TPropertyList::Find(std::string_view name) const {
  for (const TPropertyInfo& info : items_) {
    if (SameText(info.name, name)) return &info;
  }
  return nullptr;
}

// Called at each segment of a dotted path when reading, so each level rebuilds its list.
TPropertyList PublishedPropertiesOf(TPersistent& object) {
  TPropertyList list;
  object.ListPublishedProperties(list);
  return list;
}

}  // namespace framework
