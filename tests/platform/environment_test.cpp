/*
 * Tests reading environment variables: a set value is returned, an unset variable gives no value,
 * an empty one gives the empty text, and names are case-sensitive.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <optional>

#include "scoped_process_state.h"

namespace {

// The scoped helper sets the variable or, given nullopt, unsets it for one test.
constexpr const char* kName = "PLATFORM_ENVIRONMENT_TEST_VARIABLE";

TEST(EnvironmentTest, SetVariableGivesItsValue) {
  testsupport::ScopedEnvironmentVariable variable(kName, "/etc/dbutil");
  EXPECT_EQ(platform::ReadEnvironmentVariable(kName), "/etc/dbutil");
}

TEST(EnvironmentTest, UnsetVariableGivesNothing) {
  testsupport::ScopedEnvironmentVariable variable(kName, std::nullopt);
  EXPECT_EQ(platform::ReadEnvironmentVariable(kName), std::nullopt);
}

TEST(EnvironmentTest, EmptyVariableGivesTheEmptyText) {
  testsupport::ScopedEnvironmentVariable variable(kName, "");
  // The empty value is distinct from an unset variable.
  EXPECT_EQ(platform::ReadEnvironmentVariable(kName), "");
}

TEST(EnvironmentTest, NamesAreCaseSensitive) {
  testsupport::ScopedEnvironmentVariable upper(kName, "set");
  // The upper-case name is set while the lower-case one is unset, so a case-insensitive lookup
  // would wrongly find a value.
  testsupport::ScopedEnvironmentVariable lower("platform_environment_test_variable", std::nullopt);
  EXPECT_EQ(platform::ReadEnvironmentVariable("platform_environment_test_variable"), std::nullopt);
}

}  // namespace
