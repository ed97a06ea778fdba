/*
 * Logs a user into a dictionary, with or without a user name, and keeps each user's count of
 * failed log-ins. A user name is looked up, then disabled log-ins and the lockout limit are
 * checked, and only then the password; failures and successes update the count in their own
 * transactions. The administrator bypasses disabled log-ins and lockout and has no failures
 * counted.
 */
#include "engine/dictionary/login.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/dictionary/user_store.h"
#include "platform/text_case.h"

namespace engine {

namespace {

[[noreturn]] void RefuseLogins(const DictionaryFile& file) {
  const std::string message = LoginsDisabledMessage(file);
  // Uses the dictionary's own message when it has one, otherwise a generic one.
  Fail(ADS_E_LOGINS_DISABLED, message.empty() ? "log-ins to the dictionary are disabled" : message);
}

[[noreturn]] void RefuseCredentials() {
  Fail(ADS_E_LOGIN_FAILED, "unknown user name or wrong password");
}

LoggedInUser LogInWithoutName(const DictionaryFile& file) {
  // Checked before disabled log-ins, so a dictionary that requires names reports a failed log-in
  // rather than disabled log-ins.
  if (LoginRequired(file)) Fail(ADS_E_LOGIN_FAILED, "the dictionary requires a user name");
  if (LoginsDisabled(file)) RefuseLogins(file);
  return LoggedInUser{};
}

void CountFailure(DictionaryFile& file, ObjectId user) {
  DictionaryTransaction transaction(file);
  SetFailedLogIns(file, user, FailedLogIns(file, user) + 1);
  transaction.Commit();
}

void ClearFailures(DictionaryFile& file, ObjectId user) {
  // Skips the transaction when there is nothing to clear, so most successful log-ins write
  // nothing.
  if (FailedLogIns(file, user) == 0) return;
  DictionaryTransaction transaction(file);
  SetFailedLogIns(file, user, 0);
  transaction.Commit();
}

}  // namespace

LoggedInUser LogIn(DictionaryFile& file, std::string_view userName, std::string_view password) {
  if (userName.empty()) return LogInWithoutName(file);
  const std::optional<ObjectId> user = FindObject(file, ADS_OBJECT_USER, userName);
  // An unknown user gets the same message as a wrong password.
  if (!user) RefuseCredentials();
  const bool administrator = platform::EqualsIgnoreCase(userName, kAdministratorName);
  if (!administrator) {
    if (LoginsDisabled(file)) RefuseLogins(file);
    const int64_t limit = MaxFailedLogIns(file);
    // A limit of 0 or below means no lockout; with limit 3, a user with 3 failures is refused
    // before the password is checked, even a correct one.
    if (limit > 0 && FailedLogIns(file, *user) >= limit) {
      Fail(ADS_E_LOGIN_FAILED, "user " + std::string(userName) + " is locked after " +
                                   std::to_string(limit) +
                                   " failed log-ins; the administrator must give a new password");
    }
  }
  if (!CheckUserPassword(file, *user, password)) {
    if (!administrator) CountFailure(file, *user);
    RefuseCredentials();
  }
  ClearFailures(file, *user);
  return LoggedInUser{*user, ObjectName(file, *user), administrator};
}

}  // namespace engine
