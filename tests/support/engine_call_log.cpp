#include "engine_call_log.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "client_engine.h"

namespace testsupport {

namespace {

std::vector<EngineCall>& Log() {
  static std::vector<EngineCall> log;
  return log;
}

std::string AsText(const char* text) {
  return text == nullptr ? "(null)" : text;
}

template <typename T>
std::enable_if_t<std::is_integral_v<T>, std::string> AsText(T value) {
  return std::to_string(value);
}

template <typename... Args>
void Record(const char* name, const Args&... arguments) {
  Log().push_back({name, {AsText(arguments)...}});
}

// The engine's own definition of a call that this program defines again.
template <typename Function>
Function* RealCall(const char* name) {
  void* address = dlsym(RTLD_NEXT, name);
  if (address == nullptr) {
    std::fprintf(stderr, "engine call log: %s not found in the engine\n", name);
    std::abort();
  }
  return reinterpret_cast<Function*>(address);
}

}  // namespace

void EngineCallLog::Clear() {
  Log().clear();
}

const std::vector<EngineCall>& EngineCallLog::Calls() {
  return Log();
}

std::vector<EngineCall> EngineCallLog::CallsOf(const std::string& name) {
  std::vector<EngineCall> calls;
  for (const EngineCall& call : Log()) {
    if (call.name == name) calls.push_back(call);
  }
  return calls;
}

}  // namespace testsupport

extern "C" {

uint32_t AdsConnect60(const char* path, uint16_t serverTypes, const char* userName,
                      const char* password, uint32_t options, AdsHandle* connection) {
  static auto* const real = testsupport::RealCall<decltype(AdsConnect60)>("AdsConnect60");
  testsupport::Record("AdsConnect60", path, serverTypes, userName, password, options);
  return real(path, serverTypes, userName, password, options, connection);
}

}  // extern "C"
