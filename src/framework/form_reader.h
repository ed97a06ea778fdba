// Reading components from a stored form. The reader applies the form's properties to the
// root component, creates every nested object by its class name (class_registry.h) owned by
// the root, names it, tells it the object it was read inside (SetParentComponent) and reads
// its properties. Every component read carries csLoading from its creation until Loaded,
// and csReading while its properties are read; component references are resolved once the
// whole form is read; then Loaded is called on every component read, in reading order.
//
// Errors: EReadError "Error reading Component.Property: why" for a bad property, EReadError
// for text that is not a form, EClassNotFound for an unregistered class. After an error the
// components created for the form are freed again.
//
// Threading: works on one component tree, used by one thread.
#pragma once

#include <string_view>

#include "framework/form_value.h"

namespace framework {

class TComponent;
class TStream;

// Reads `form` into `root` (the form's top object describes the root itself).
void ReadComponent(const TFormObject& form, TComponent& root);
void ReadComponentText(std::string_view text, TComponent& root);
// Reads the rest of `stream` as form text into `root`.
void ReadComponentStream(TStream& stream, TComponent& root);

// Creates the form's top object by its class, owned by `owner`, and reads the form into it.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner);

}  // namespace framework
