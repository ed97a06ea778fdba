/*
 * Keeps one process-wide handler and routes errors that can't reach a caller to it, falling back
 * to standard error while it is empty.
 */
#include "framework/exception_handler.h"

#include <cstdio>
#include <utility>

namespace framework {

namespace {

TExceptionHandler& InstalledHandler() {
  // A function-local static, so the handler exists before any caller first needs it.
  static TExceptionHandler handler;
  return handler;
}

}  // namespace

void ApplicationHandleException(const Exception& error) {
  const TExceptionHandler& handler = InstalledHandler();
  if (handler) {
    handler(error);
  } else {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
  }
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

}  // namespace framework
