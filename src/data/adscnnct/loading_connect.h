// The connect that a component runs at the end of loading when its stored form asked for it,
// shared by the connection and the dictionary components.
//
// Threading: runs on the loading thread.
#pragma once

#include <functional>

#include "framework/component.h"

namespace data {

// Runs `connect`. At design time (csDesigning) a failure goes to the application's exception
// handler so that loading goes on; otherwise it propagates.
void ConnectAfterLoading(const framework::TComponent& component,
                         const std::function<void()>& connect);

}  // namespace data
