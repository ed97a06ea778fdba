// Writing components as a stored form: the root with its stored properties (published ones
// that differ from their defaults, then the properties it defines itself), and inside it
// every component GetChildren names, recursively. Component references are written by name.
//
// Threading: works on one component tree, used by one thread.
#pragma once

#include <string>

#include "framework/form_value.h"

namespace framework {

class TComponent;
class TStream;

TFormObject WriteComponent(TComponent& root);
std::string WriteComponentText(TComponent& root);
// Writes the form text to `stream` at its position.
void WriteComponentStream(TStream& stream, TComponent& root);

}  // namespace framework
