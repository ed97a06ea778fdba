/*
 * Checks that ProgramFolder returns the absolute folder of the running test binary, ending in
 * exactly one '/', and that the result is the same after the current folder changes.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "scoped_process_state.h"

namespace {

TEST(ProgramFolderTest, IsTheAbsoluteFolderOfThisProgramWithTrailingSeparator) {
  const std::string folder = platform::ProgramFolder();
  ASSERT_GE(folder.size(), 2u);
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  // The character before the final '/' must not be '/', so a doubled separator fails.
  EXPECT_NE(folder[folder.size() - 2], '/');
  EXPECT_TRUE(platform::FolderExists(folder));
  // The test binary is expected to be named platform_tests.
  EXPECT_TRUE(platform::FileExists(folder + "platform_tests"));
}

TEST(ProgramFolderTest, DoesNotDependOnTheCurrentFolder) {
  const std::string before = platform::ProgramFolder();
  testsupport::ScopedCurrentFolder current("/");
  EXPECT_EQ(platform::ProgramFolder(), before);
}

}  // namespace
