// Registers the data-access component classes with the framework's class registry, so stored
// forms can create them by name. Call once at start-up (repeated calls are harmless).
#pragma once

namespace data {

void RegisterDataComponentClasses();

}  // namespace data
