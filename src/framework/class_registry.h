// The class registry: component classes by name, so the form reader can create the objects a
// stored form names ("object Table1: TAdsTable"). Names compare ignoring case.
//
// Threading: registering and finding are synchronised.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

class TComponent;

// Creates a component of one class owned by `owner`.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Registers (or replaces) the class `name`.
void RegisterClass(const std::string& name, TComponentFactory factory);

template <class T>
void RegisterComponentClass(const std::string& name) {
  RegisterClass(name, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

bool IsClassRegistered(std::string_view name);
// The factory of class `name`; raises EClassNotFound "Class X not found".
TComponentFactory FindClass(std::string_view name);

}  // namespace framework
