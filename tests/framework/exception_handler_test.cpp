/*
 * Checks that ApplicationHandleException passes the error to an installed handler, and that after
 * the earlier handler is put back the message is written to standard error.
 */
#include "framework/exception_handler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExceptionHandler, InstalledHandlerReceivesTheErrorElseItIsPrinted) {
  std::string received;
  auto previous = framework::SetExceptionHandler(
      [&](const framework::Exception& error) { received = error.Message(); });
  framework::ApplicationHandleException(framework::EDatabaseError("cannot open"));
  EXPECT_EQ(received, "cannot open");
  framework::SetExceptionHandler(std::move(previous));

  testing::internal::CaptureStderr();
  framework::ApplicationHandleException(framework::Exception("shown on the console"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("shown on the console"), std::string::npos);
}

}  // namespace
