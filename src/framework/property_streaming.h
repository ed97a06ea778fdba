// Moving the properties of one object between the object and its form values: the common
// core of the form reader and writer. Reading applies one property (possibly a dotted path
// into nested objects, or a property the object defines itself) to an object; writing lists
// the properties an object stores, published ones first, then defined ones.
//
// Threading: works on one object tree, used by one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/form_value.h"
#include "framework/published_properties.h"

namespace framework {

class TCollection;
class TComponent;
class TPersistent;

// Receives a component reference read from a form (the property and the name written), to
// be resolved once the whole form is read.
using TReferenceFixup = std::function<void(const TPropertyInfo& property, const std::string&)>;

// Applies `property` to `object`. Raises EReadError "Property X does not exist" for a name
// the object neither publishes nor defines, and "Invalid property value" for a value of the
// wrong kind.
void ApplyFormProperty(TPersistent& object, const TFormProperty& property,
                       const TReferenceFixup& fixup);

// The properties `object` stores, in form order. Component references are written by name,
// qualified with the owner's name when the owner is not `root`.
std::vector<TFormProperty> StoredProperties(TPersistent& object, const TComponent* root);

// A collection as a form value (< item … end >) and back (Clear, then one Add per item).
TFormValue CollectionToFormValue(TCollection& collection);
void ReadCollectionFromFormValue(TCollection& collection, const TFormValue& value);

}  // namespace framework
