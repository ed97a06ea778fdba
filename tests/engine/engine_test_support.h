// Small helpers for engine tests that go through the C interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client_engine.h"

namespace enginetest {

// The calling thread's last error as (code, text).
struct ErrorInfo {
  uint32_t code;
  std::string text;
};
ErrorInfo LastError();

// Connects to `path`, failing the test when the engine refuses.
AdsHandle Connect(const std::string& path);

// A connection closed when the object goes.
class ScopedConnection {
 public:
  explicit ScopedConnection(const std::string& path) : handle_(Connect(path)) {}
  ~ScopedConnection() { AdsDisconnect(handle_); }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  AdsHandle handle() const { return handle_; }

 private:
  AdsHandle handle_;
};

}  // namespace enginetest
