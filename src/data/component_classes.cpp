#include "data/component_classes.h"

#include "data/adscnnct/ads_connection.h"
#include "framework/class_registry.h"

namespace data {

void RegisterDataComponentClasses() {
  framework::RegisterComponentClass<TAdsConnection>("TAdsConnection");
}

}  // namespace data
