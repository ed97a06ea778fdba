/*
 * Holds the installed log-in dialog and exception handler in function-local statics, created on
 * first use so they need no ordering with other static initialisation. An empty installed function
 * falls back to a cancelling dialog or to printing the exception text on stderr.
 */
#include "framework/application_hooks.h"

#include <cstdio>
#include <utility>

namespace framework {

namespace {

TLoginDialog& InstalledLoginDialog() {
  static TLoginDialog dialog;
  return dialog;
}

TExceptionHandler& InstalledExceptionHandler() {
  static TExceptionHandler handler;
  return handler;
}

bool CancelLogin(const std::string&, std::string&, std::string&) {
  return false;
}

void PrintException(const Exception& error) {
  std::fprintf(stderr, "%s\n", error.Message().c_str());
}

}  // namespace

// An empty installed function yields the static default, so callers always get a callable dialog.
const TLoginDialog& LoginDialog() {
  static const TLoginDialog cancel = CancelLogin;
  const TLoginDialog& installed = InstalledLoginDialog();
  return installed ? installed : cancel;
}

// std::exchange stores the new dialog and hands back the old one, which ScopedLoginDialog uses to
// restore it.
TLoginDialog SetLoginDialog(TLoginDialog dialog) {
  return std::exchange(InstalledLoginDialog(), std::move(dialog));
}

void ApplicationHandleException(const Exception& error) {
  const TExceptionHandler& handler = InstalledExceptionHandler();
  if (handler) {
    handler(error);
  } else {
    PrintException(error);
  }
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
  return std::exchange(InstalledExceptionHandler(), std::move(handler));
}

}  // namespace framework
