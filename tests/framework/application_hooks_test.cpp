/*
 * Tests the two process-wide hooks. The login dialog reports a cancelled log-in while none is
 * installed, and a ScopedLoginDialog replaces it only for its own lifetime. The exception handler
 * receives every error passed to ApplicationHandleException while it is set; otherwise the message
 * goes to standard error.
 */
#include "framework/application_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool AskLogin(std::string& user, std::string& password) {
  // The hook is fetched at each call, so a dialog installed later is the one that answers.
  return framework::LoginDialog()("PAYROLL", user, password);
}

TEST(LoginDialogHook, WithoutAnInstalledDialogTheLogInIsCancelled) {
  std::string user = "ADSSYS";
  std::string password;
  EXPECT_FALSE(AskLogin(user, password));
}

TEST(LoginDialogHook, ScopedDialogAnswersAndTheOldOneReturns) {
  {
    framework::ScopedLoginDialog dialog(
        [](const std::string& database, std::string& user, std::string& password) {
          EXPECT_EQ(database, "PAYROLL");
          user += "-typed";
          password = "pw";
          return true;
        });
    std::string user = "ADSSYS";
    std::string password;
    EXPECT_TRUE(AskLogin(user, password));
    EXPECT_EQ(user, "ADSSYS-typed");
    EXPECT_EQ(password, "pw");
  }
  std::string user;
  std::string password;
  // Once the scope ends, no dialog is installed again and the log-in is cancelled.
  EXPECT_FALSE(AskLogin(user, password));
}

TEST(ExceptionHook, InstalledHandlerReceivesTheErrorElseItIsPrinted) {
  std::string received;
  auto previous = framework::SetExceptionHandler(
      [&](const framework::Exception& error) { received = error.Message(); });
  framework::ApplicationHandleException(framework::EDatabaseError("cannot open"));
  EXPECT_EQ(received, "cannot open");
  // Restores the earlier handler, so the next call prints to standard error instead.
  framework::SetExceptionHandler(std::move(previous));

  testing::internal::CaptureStderr();
  framework::ApplicationHandleException(framework::Exception("shown on the console"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("shown on the console"), std::string::npos);
}

}  // namespace
