// Logging in to a dictionary: user names and passwords, log-in required, failed attempts and
// lock-out, disabled log-ins.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::SetDatabaseShort;
using dicttest::SetDatabaseText;

class DictionaryLogin : public dicttest::DictionaryFixture {
 protected:
  // Every test here starts with one ordinary user, clerk, whose password is Secret1; the name is
  // matched without regard to case, so CLERK reaches the same user.
  DictionaryLogin() { CreateUser("clerk", "Secret1"); }

  // The handle is preset to the nonzero value 77, so a failed TryConnect that leaves it untouched
  // is caught by the check that failures return a zero handle. The raw result code goes back to
  // the test so it can compare against any expected error.
  uint32_t Attempt(const std::string& user, const std::string& password) {
    AdsHandle handle = 77;
    const uint32_t result = TryConnect(user, password, &handle);
    if (result != ADS_OK) {
      EXPECT_EQ(handle, 0u) << "a failed log-in gives no handle";
    }
    return result;
  }
};

// Each row gives a user, a password and the expected code. Only the exact password passes for
// clerk, even one differing only in case. ADSSYS enters with the empty password and fails with any
// other, while an unknown user fails whatever the password.
TEST_F(DictionaryLogin, UserNameAndPasswordDecide) {
  const struct {
    const char* user;
    const char* password;
    uint32_t expected;
  } cases[] = {
      {"clerk", "Secret1", ADS_OK},
      {"CLERK", "Secret1", ADS_OK},              // names without regard to case
      {"clerk", "secret1", ADS_E_LOGIN_FAILED},  // passwords exactly
      {"clerk", "", ADS_E_LOGIN_FAILED},
      {"nobody", "Secret1", ADS_E_LOGIN_FAILED},
      {"ADSSYS", "", ADS_OK},
      {"ADSSYS", "x", ADS_E_LOGIN_FAILED},
  };
  for (const auto& c : cases) {
    // Labels any failure with user/password, so a failing row in the loop can be identified.
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    EXPECT_EQ(Attempt(c.user, c.password), c.expected) << LastError().text;
  }
}

// The two failures must give the same error text, so the message does not reveal whether the user
// name exists.
TEST_F(DictionaryLogin, UnknownUsersAndWrongPasswordsGetTheSameText) {
  Attempt("nobody", "x");
  const std::string unknown = LastError().text;
  Attempt("clerk", "x");
  EXPECT_EQ(LastError().text, unknown);
}

// While log-in is not required, an empty name and password still yield a handle of dictionary
// type. Once ADS_DD_LOGIN_REQUIRED is set to 1 through admin_, the same empty attempt fails.
TEST_F(DictionaryLogin, AUserNameIsNeededOnlyWhenLogInIsRequired) {
  AdsHandle anonymous = 0;
  ASSERT_EQ(TryConnect("", "", &anonymous), ADS_OK) << LastError().text;
  uint16_t type = 0;
  ASSERT_EQ(AdsGetHandleType(anonymous, &type), ADS_OK);
  EXPECT_EQ(type, ADS_HANDLE_DICTIONARY);
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_LOGIN_REQUIRED, 1), ADS_OK);
  EXPECT_EQ(Attempt("", ""), ADS_E_LOGIN_FAILED);
}

// With a limit of 3, three wrong passwords lock clerk, so the fourth attempt fails even with
// Secret1 and its error text mentions "locked". Setting a new password through the user property
// clears the lock. The length passed is the string's size, without the terminator.
TEST_F(DictionaryLogin, TooManyFailuresLockAUserUntilTheAdministratorGivesANewPassword) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, 3), ADS_OK);
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_EQ(Attempt("clerk", "wrong"), ADS_E_LOGIN_FAILED);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_E_LOGIN_FAILED) << "locked, right password or not";
  EXPECT_NE(LastError().text.find("locked"), std::string::npos) << LastError().text;
  const std::string password = "Fresh2";
  ASSERT_EQ(AdsDDSetUserProperty(admin_, "clerk", ADS_DD_USER_PASSWORD, password.c_str(),
                                 static_cast<uint16_t>(password.size())),
            ADS_OK);
  EXPECT_EQ(Attempt("clerk", "Fresh2"), ADS_OK) << LastError().text;
}

// Limit 2: fail, succeed, fail, succeed. If the success did not reset the count, the second
// failure would make two and the last attempt would be refused.
TEST_F(DictionaryLogin, ASuccessfulLogInResetsTheCount) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, 2), ADS_OK);
  EXPECT_EQ(Attempt("clerk", "wrong"), ADS_E_LOGIN_FAILED);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_OK);
  EXPECT_EQ(Attempt("clerk", "wrong"), ADS_E_LOGIN_FAILED);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_OK) << "one failure since the last success";
}

// Even with a limit of 1, three failures for ADSSYS leave the empty password still working.
TEST_F(DictionaryLogin, TheAdministratorIsNeverLockedOut) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, 1), ADS_OK);
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_EQ(Attempt("ADSSYS", "wrong"), ADS_E_LOGIN_FAILED);
  EXPECT_EQ(Attempt("ADSSYS", ""), ADS_OK) << LastError().text;
}

// While log-ins are disabled, clerk gets ADS_E_LOGINS_DISABLED rather than ADS_E_LOGIN_FAILED.
// Once a message is set, it appears in the error text, and ADSSYS still gets in. Setting the flag
// back to 0 admits clerk again.
TEST_F(DictionaryLogin, DisabledLogInsAdmitOnlyTheAdministrator) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_LOGINS_DISABLED, 1), ADS_OK);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_E_LOGINS_DISABLED);
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_LOGINS_DISABLED_MESSAGE, "Closed for the year end"),
            ADS_OK);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_E_LOGINS_DISABLED);
  EXPECT_NE(LastError().text.find("Closed for the year end"), std::string::npos);
  EXPECT_EQ(Attempt("ADSSYS", ""), ADS_OK);
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_LOGINS_DISABLED, 0), ADS_OK);
  EXPECT_EQ(Attempt("clerk", "Secret1"), ADS_OK);
}

// After the administrator password property is set, the empty password no longer works for ADSSYS
// and only the new one does.
TEST_F(DictionaryLogin, TheAdministratorPasswordChangesThroughItsProperty) {
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_ADMIN_PASSWORD, "QPLMX4830"), ADS_OK);
  EXPECT_EQ(Attempt("ADSSYS", ""), ADS_E_LOGIN_FAILED);
  EXPECT_EQ(Attempt("ADSSYS", "QPLMX4830"), ADS_OK);
}

// Through clerk's own connection, changing other's password is denied and changing clerk's own is
// allowed. The last check shows the denied call left other's old password "o" in force.
TEST_F(DictionaryLogin, AUserMaySetTheirOwnPasswordOnly) {
  CreateUser("other", "o");
  const AdsHandle clerk = Connect("clerk", "Secret1");
  const std::string password = "Mine3";
  EXPECT_EQ(AdsDDSetUserProperty(clerk, "other", ADS_DD_USER_PASSWORD, password.c_str(),
                                 static_cast<uint16_t>(password.size())),
            ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(AdsDDSetUserProperty(clerk, "clerk", ADS_DD_USER_PASSWORD, password.c_str(),
                                 static_cast<uint16_t>(password.size())),
            ADS_OK);
  EXPECT_EQ(Attempt("clerk", "Mine3"), ADS_OK);
  EXPECT_EQ(Attempt("other", "o"), ADS_OK);
}

}  // namespace
