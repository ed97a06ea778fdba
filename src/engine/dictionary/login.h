// Logging in to a data dictionary.
//
// A connect names a user and gives a password. The rules, in order:
//  - no user name: refused when the dictionary requires log-ins (ADS_DD_LOGIN_REQUIRED) or
//    has log-ins disabled; otherwise the connection has no user and holds no rights of its own;
//  - an unknown user or a wrong password: ADS_E_LOGIN_FAILED, with one text for both so that
//    a caller cannot probe for user names;
//  - with log-ins disabled (ADS_DD_LOGINS_DISABLED) only the administrator gets in; others
//    get ADS_E_LOGINS_DISABLED with the dictionary's message;
//  - a user whose failed log-ins in a row have reached ADS_DD_MAX_FAILED_ATTEMPTS (when not 0)
//    is refused, even with the right password, until the administrator gives them a new one;
//    every wrong password counts, a successful log-in resets the count. The administrator is
//    never locked out, so the dictionary always stays manageable.
//
// Threads: used under the API lock.
#pragma once

#include <string>
#include <string_view>

#include "engine/dictionary/dictionary_catalogue.h"

namespace engine {

struct LoggedInUser {
  ObjectId id = kNoObject;  // kNoObject: connected without a user name
  std::string name;         // as the dictionary spells it
  bool administrator = false;
};

// Checks a log-in against the dictionary as described above and returns who logged in.
LoggedInUser LogIn(DictionaryFile& file, std::string_view userName, std::string_view password);

}  // namespace engine
