/*
 * Runs a component's deferred connect. At run time any failure passes through. While designing, a
 * framework::Exception goes to the application's handler so loading continues, and other
 * exceptions still escape.
 */
#include "data/adscnnct/loading_connect.h"

#include "framework/exception.h"
#include "framework/exception_handler.h"

namespace data {

void ConnectAfterLoading(const framework::TComponent& component,
                         const std::function<void()>& connect) {
  if (!component.ComponentState().Contains(framework::csDesigning)) {
    connect();
    return;
  }
  try {
    connect();
  } catch (const framework::Exception& error) {
    framework::ApplicationHandleException(error);
  }
}

}  // namespace data
