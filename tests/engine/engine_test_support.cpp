/*
 * Implements the shared helpers: LastError fetches the calling thread's error code and text, and
 * Connect opens a connection with ADS_SERVER_LOCAL, adding that text when refused.
 */
#include "engine_test_support.h"

namespace enginetest {

ErrorInfo LastError() {
  uint32_t code = 0;
  char text[600];
  uint16_t length = sizeof text;
  EXPECT_EQ(AdsGetLastError(&code, text, &length), ADS_OK);
  return {code, std::string(text, length)};
}

AdsHandle Connect(const std::string& path) {
  AdsHandle handle = 0;
  EXPECT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0, &handle), ADS_OK)
      << LastError().text;
  return handle;
}

}  // namespace enginetest
