/*
 * Builds and throws the framework's exceptions; DatabaseErrorFmt formats its pattern first and
 * then hands off to DatabaseError, which adds the component-name prefix.
 */
#include "framework/exception.h"

#include "framework/component.h"
#include "framework/text.h"

namespace framework {

void Abort() {
  throw EAbort("");
}

void DatabaseError(std::string_view message, const TComponent* component) {
  // An unnamed component adds no prefix, so the message is never led by a bare ": ".
  if (component != nullptr && !component->Name().empty()) {
    throw EDatabaseError(component->Name() + ": " + std::string(message));
  }
  throw EDatabaseError(std::string(message));
}

void DatabaseErrorFmt(std::string_view pattern, std::initializer_list<std::string_view> args,
                      const TComponent* component) {
  DatabaseError(Format(pattern, args), component);
}

}  // namespace framework
