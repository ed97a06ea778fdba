/*
 * Builds AdsError's message from the engine's last error and ignores the code; when that read
 * fails, it shows the engine's error box instead.
 */
#include "data/adscnnct/ads_error.h"

#include "client_engine.h"
#include "data/adsdata/engine_text.h"
#include "data/adsstrng/messages.h"

namespace data {

AdsError::AdsError(uint32_t /*code*/) : framework::Exception(std::string()) {
  const std::optional<EngineError> last = ReadEngineLastError();
  if (last) {
    SetMessage(last->text);
  } else {
    AdsShowError(messages::kAdsExceptionTitle);
  }
}

}  // namespace data
