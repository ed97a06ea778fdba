/*
 * Checks LoginDialog against a scripted dialog installed through SetLoginDialog. The dialog is
 * shown the caption, database and user name, and its answers come back with the password cut to 31
 * characters. A cancelled or missing dialog gives false.
 */
#include "framework/login_dialog.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

// Installs a dialog for one test and puts the previous one back.
class ScopedDialog {
 public:
  // SetLoginDialog returns the dialog it replaces. The destructor puts that dialog back even when
  // an ASSERT ends the test early.
  explicit ScopedDialog(TLoginDialogFunction dialog)
      : previous_(SetLoginDialog(std::move(dialog))) {}
  ~ScopedDialog() { SetLoginDialog(std::move(previous_)); }

 private:
  TLoginDialogFunction previous_;
};

TEST(LoginDialogTest, ScriptedDialogAnswersAndIsShownTheRequest) {
  TLoginRequest seen;
  ScopedDialog dialog([&](TLoginRequest& request) {
    seen = request;
    request.user_name = "adssys";
    request.password = std::string(40, 'p');
    return true;
  });
  TLoginRequest request;
  request.database_name = "CO1";
  request.user_name = "user1";
  ASSERT_TRUE(LoginDialog(request));
  EXPECT_EQ(seen.caption, "Database Login");
  EXPECT_EQ(seen.database_name, "CO1");
  EXPECT_EQ(seen.user_name, "user1");
  EXPECT_EQ(request.user_name, "adssys");
  EXPECT_EQ(request.password.size(), 31u) << "answers are cut to the dialog's limit";
}

TEST(LoginDialogTest, CancelOrNoDialogMeansNoLogin) {
  {
    ScopedDialog dialog([](TLoginRequest&) { return false; });
    TLoginRequest request;
    EXPECT_FALSE(LoginDialog(request));
  }
  ScopedDialog none(nullptr);
  TLoginRequest request;
  EXPECT_FALSE(LoginDialog(request));
}

}  // namespace
}  // namespace framework
