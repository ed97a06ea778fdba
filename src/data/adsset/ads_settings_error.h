// AdsSettingsError: raised when a component's engine setting is given a value it cannot take
// (for example an empty set of server types). It carries only the message its raiser gives.
#pragma once

#include "framework/exception.h"

namespace data {

class AdsSettingsError : public framework::Exception {
 public:
  using framework::Exception::Exception;
};

}  // namespace data
