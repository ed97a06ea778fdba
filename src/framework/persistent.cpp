/*
 * Assign defers to source.AssignTo, so either the destination (overriding Assign) or the source
 * (overriding AssignTo) can implement the copy.
 */
#include "framework/persistent.h"

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

void TPersistent::Assign(const TPersistent& source) {
  source.AssignTo(*this);
}

void TPersistent::ListPublishedProperties(TPropertyList&) {}

void TPersistent::DefineProperties(TFiler&) {}

// Reached when neither class handles the pair; the message names the source class first, then the
// destination.
void TPersistent::AssignTo(TPersistent& dest) const {
  throw EComponentError(Format(messages::kAssignError, {ClassName(), dest.ClassName()}));
}

}  // namespace framework
