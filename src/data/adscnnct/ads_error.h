// The connection component's two error classes.
//
// AdsError reports an engine failure of a connection or dictionary operation: its message is
// the engine's last-error text of the calling thread, read when the error is built (so it must
// be built right after the failing call, on the same thread). The code given to it is not
// kept. AdsConnectionError reports misuse of a connection's state with the text its raiser
// gives.
#pragma once

#include <cstdint>

#include "framework/exception.h"

namespace data {

class AdsError : public framework::Exception {
 public:
  // Reads the engine's last error. When that read fails, the engine's error box is shown
  // ("Ads Exception Error") and the message stays empty.
  explicit AdsError(uint32_t code);
};

class AdsConnectionError : public framework::Exception {
 public:
  using framework::Exception::Exception;
};

}  // namespace data
