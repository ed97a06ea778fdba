// A recording layer over the client engine for tests that must see the exact arguments of
// engine calls. The recorded calls are defined again in the test program; each records its
// name and arguments and forwards to the real engine, so behaviour is unchanged. The layer is
// linked into a test program only when the program uses EngineCallLog.
//
// Recorded calls: AdsConnect60, AdsSetServerType, and the dictionary calls whose arguments the
// dictionary component converts (see engine_call_log.cpp). Add a call by defining its forwarder
// in engine_call_log.cpp.
// Threading: the log is shared; record and read from one thread at a time.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct EngineCall {
  std::string name;
  // Each input argument as text: strings as written ("(null)" for a null pointer), numbers in
  // decimal; value and buffer pointers and outputs are not recorded.
  std::vector<std::string> arguments;
};

class EngineCallLog {
 public:
  // Forgets what was recorded so far.
  static void Clear();
  // Every recorded call since the last Clear, in order.
  static const std::vector<EngineCall>& Calls();
  // The recorded calls of one engine function, in order.
  static std::vector<EngineCall> CallsOf(const std::string& name);
};

}  // namespace testsupport
