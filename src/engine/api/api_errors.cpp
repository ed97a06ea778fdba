// Entry points for the last error and the engine version.
#include <cstdio>
#include <string>

#include "client_engine.h"
#include "engine/api/api_call.h"
#include "engine/api/last_error.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/core/version.h"

using engine::Fail;

extern "C" {

uint32_t AdsGetLastError(uint32_t* code, char* buffer, uint16_t* length) {
  // Reads the error without going through RunApiCall, which would clear it.
  std::lock_guard lock(engine::ApiMutex());
  const engine::LastError& last = engine::ThreadLastError();
  // Missing outputs are returned directly as ADS_E_INVALID_ARGUMENT. The stored error is left as
  // it was.
  if (code == nullptr || length == nullptr) return ADS_E_INVALID_ARGUMENT;
  *code = last.code;
  try {
    // The code is written before the text is copied, so the caller gets the code even when the
    // text does not fit. A copy failure becomes the return value instead of ADS_OK.
    engine::CopyTextOut(last.text, buffer, length);
  } catch (const engine::EngineError& error) {
    return error.Code();
  }
  return ADS_OK;
}

uint32_t AdsSetLastError(uint32_t code, const char* text) {
  std::lock_guard lock(engine::ApiMutex());
  // A null text is stored as an empty text. The given code is returned, so a caller can set and
  // return the error in one step.
  engine::SetThreadLastError(code, text == nullptr ? std::string() : std::string(text));
  return code;
}

uint32_t AdsShowError(const char* title) {
  std::lock_guard lock(engine::ApiMutex());
  const engine::LastError& last = engine::ThreadLastError();
  // The title and its ": " are printed only when the title is non-null and non-empty. For example,
  // title "Open" gives "Open: error 5: text".
  if (title != nullptr && *title != '\0') std::fprintf(stderr, "%s: ", title);
  std::fprintf(stderr, "error %u: %s\n", last.code, last.text.c_str());
  return ADS_OK;
}

uint32_t AdsGetVersion(uint32_t* major, uint32_t* minor, char* letter, char* description,
                       uint16_t* descriptionLength) {
  return engine::RunApiCall([&] {
    // major and minor are required. letter and description are optional.
    if (major == nullptr || minor == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no version output");
    *major = engine::kVersionMajor;
    *minor = engine::kVersionMinor;
    if (letter != nullptr) *letter = engine::kVersionLetter;
    if (description != nullptr || descriptionLength != nullptr) {
      // The description is copied if either pointer is given, so CopyTextOut gets to report a
      // mismatch between them.
      engine::CopyTextOut(engine::kVersionDescription, description, descriptionLength);
    }
  });
}

}  // extern "C"
