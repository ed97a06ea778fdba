// The credentials the attach command gives every company's dictionary, for the tests that
// replay it at the engine and at the component level: the administrator and table-encryption
// passwords and the fixed users with their passwords and descriptions.
#pragma once

namespace testsupport {

inline constexpr const char* kAttachAdminPassword = "QPLMX4830";
inline constexpr const char* kAttachTablePassword = "QPLMX4830";

struct FixedUser {
  const char* name;
  const char* password;
  const char* description;
};

inline constexpr FixedUser kAttachFixedUsers[] = {{"user1", "marigolds", "FIRST USER"},
                                                  {"readuser", "mqe7k", "READ USER"},
                                                  {"OMKRUTXU7", "BRISKOLANDE", "PAYROLL USER"},
                                                  {"SJXW65", "5821KD", "PAYROLL USER"},
                                                  {"ZPH", "rbn406", "ZEPHA USER"}};

}  // namespace testsupport
