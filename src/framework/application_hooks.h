// Replaceable functions through which the components reach the user interface without
// depending on it: the database log-in dialog and the handler of an exception that cannot be
// raised to a caller (a failure while loading a form at design time). The user-interface
// layer installs the real ones; tests install scripted ones. Without an installed hook the log-in
// is cancelled and the exception text is written to standard error.
//
// Threading: install hooks before other threads use them; calling them is as thread-safe as the
// installed function.
#pragma once

#include <functional>
#include <string>

#include "framework/exception.h"

namespace framework {

// Asks for user name and password to log in to `databaseName`; both are in and out. Returns
// false when the user cancels.
using TLoginDialog = std::function<bool(const std::string& databaseName, std::string& userName,
                                        std::string& password)>;

// The installed log-in dialog.
const TLoginDialog& LoginDialog();
// Installs `dialog` (an empty function restores the default) and returns the previous one.
TLoginDialog SetLoginDialog(TLoginDialog dialog);

// Installs a log-in dialog for the life of the object.
class ScopedLoginDialog {
 public:
  explicit ScopedLoginDialog(TLoginDialog dialog) : previous_(SetLoginDialog(std::move(dialog))) {}
  ~ScopedLoginDialog() { SetLoginDialog(std::move(previous_)); }
  ScopedLoginDialog(const ScopedLoginDialog&) = delete;
  ScopedLoginDialog& operator=(const ScopedLoginDialog&) = delete;

 private:
  TLoginDialog previous_;
};

using TExceptionHandler = std::function<void(const Exception& error)>;

// Hands `error` to the installed exception handler.
void ApplicationHandleException(const Exception& error);
// Installs `handler` (an empty function restores the default) and returns the previous one.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

}  // namespace framework
