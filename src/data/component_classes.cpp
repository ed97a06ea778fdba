/*
 * Registers TAdsConnection and TAdsDictionary with the framework's registry under their own class
 * names.
 */
#include "data/component_classes.h"

#include "data/adscnnct/ads_connection.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "framework/class_registry.h"

namespace data {

void RegisterDataComponentClasses() {
  framework::RegisterComponentClass<TAdsConnection>("TAdsConnection");
  framework::RegisterComponentClass<TAdsDictionary>("TAdsDictionary");
}

}  // namespace data
