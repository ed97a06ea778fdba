// The published properties of a class, as the form reader and writer see them. A class fills
// a TPropertyList in ListPublishedProperties with one entry per property: a value property
// (read and written as a TFormValue, stored only when it differs from its default), a nested
// object (its own properties appear as "Name.Property"), or a reference to another component
// (stored as the component's name and resolved after the whole form is read).
//
// TFiler is what DefineProperties receives: the reader and the writer each implement it, so a
// class states once how its own stored properties are read and written.
//
// Threading: lists are built and used by one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/form_value.h"

namespace framework {

class TPersistent;
class TComponent;
class TCollection;
class TStream;

struct TPropertyInfo {
  enum class Kind { Value, Object, Component };

  std::string name;
  Kind kind = Kind::Value;
  std::function<TFormValue()> get;                 // Value: the current value
  std::function<void(const TFormValue&)> set;      // Value: assign a read value
  std::function<bool()> stored;                    // Value, Component: write it?
  std::function<TPersistent*()> object;            // Object: the nested object
  std::function<TComponent*()> get_component;      // Component: the referenced one
  std::function<void(TComponent*)> set_component;  // Component: assign after reading
};

class TPropertyList {
 public:
  void Integer(std::string name, std::function<std::int64_t()> get,
               std::function<void(std::int64_t)> set, std::int64_t default_value = 0);
  void Float(std::string name, std::function<double()> get, std::function<void(double)> set,
             double default_value = 0);
  void Boolean(std::string name, std::function<bool()> get, std::function<void(bool)> set,
               bool default_value);
  void String(std::string name, std::function<std::string()> get,
              std::function<void(const std::string&)> set, std::string default_value = "");
  // An enumeration stored by the name of its value; `names` lists the names by ordinal.
  void Enum(std::string name, std::span<const std::string_view> names, std::function<int()> get,
            std::function<void(int)> set, int default_value);
  // A set stored as [name, …]; bit i of the mask stands for names[i].
  void Set(std::string name, std::span<const std::string_view> names,
           std::function<std::uint64_t()> get, std::function<void(std::uint64_t)> set,
           std::uint64_t default_value = 0);
  // A collection stored as < item … end >, written when `stored` says so (default: when it
  // holds items).
  void Collection(std::string name, TCollection& collection,
                  std::function<bool()> stored = nullptr);
  void Object(std::string name, TPersistent& object);
  void Component(std::string name, std::function<TComponent*()> get,
                 std::function<void(TComponent*)> set);
  // A value property described completely by the caller.
  void Add(TPropertyInfo info);

  const std::vector<TPropertyInfo>& Items() const { return items_; }
  // The property named `name` (case-insensitive), or nullptr.
  const TPropertyInfo* Find(std::string_view name) const;

 private:
  std::vector<TPropertyInfo> items_;
};

// The properties an object of `object`'s class publishes.
TPropertyList PublishedPropertiesOf(TPersistent& object);

class TFiler {
 public:
  virtual ~TFiler() = default;
  // A property the object stores itself: `read` receives the value found in a form, `write`
  // gives the value to store; it is written only when `has_data`.
  virtual void DefineProperty(std::string_view name, std::function<void(const TFormValue&)> read,
                              std::function<TFormValue()> write, bool has_data) = 0;
  // A binary property stored as a { hex } block: `read` receives a stream over the bytes,
  // `write` fills a stream with them.
  virtual void DefineBinaryProperty(std::string_view name, std::function<void(TStream&)> read,
                                    std::function<void(TStream&)> write, bool has_data) = 0;
};

}  // namespace framework
