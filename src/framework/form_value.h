// The values of the stored-form text format, as a tree: what the form parser reads and the
// form printer writes. A property value is an integer, a float, a quoted string, an
// identifier (True, False, enumeration names, component names), a set of identifiers, a list
// of values in parentheses, a binary block in braces, or a collection of items in angle
// brackets, each item holding properties of its own.
//
// Threading: plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framework {

struct TFormProperty;

// One item of a collection value: its properties in form order.
struct TFormItem {
  std::vector<TFormProperty> Properties;
};

struct TFormValue {
  enum class Kind { Integer, Float, String, Identifier, Set, List, Binary, Collection };

  static TFormValue FromInteger(std::int64_t value);
  static TFormValue FromFloat(double value);
  static TFormValue FromString(std::string text);
  static TFormValue FromIdentifier(std::string name);
  static TFormValue FromSet(std::vector<std::string> names);
  static TFormValue FromList(std::vector<TFormValue> items);
  static TFormValue FromBinary(std::vector<std::uint8_t> bytes);
  static TFormValue FromCollection(std::vector<TFormItem> items);

  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;                 // String and Identifier
  std::vector<std::string> names;   // Set
  std::vector<TFormValue> list;     // List
  std::vector<std::uint8_t> bytes;  // Binary
  std::vector<TFormItem> items;     // Collection
};

struct TFormProperty {
  std::string Name;  // may be a dotted path such as "AdsTableOptions.AdsRightsCheck"
  TFormValue Value;
};

// One object of a form: `object Name: ClassName`, its properties and its nested objects.
struct TFormObject {
  std::string Name;
  std::string ClassName;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

}  // namespace framework
