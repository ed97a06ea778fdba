// The handler of an exception that cannot be raised to a caller, such as a failure while a
// form is loaded at design time. The user-interface layer installs one that shows a message
// box; without one the text is written to standard error.
//
// Threading: install the handler before other threads use it.
#pragma once

#include <functional>

#include "framework/exception.h"

namespace framework {

using TExceptionHandler = std::function<void(const Exception& error)>;

// Hands `error` to the installed handler.
void ApplicationHandleException(const Exception& error);

// Installs `handler` (an empty function restores the default) and returns the previous one.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

}  // namespace framework
