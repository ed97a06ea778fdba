// Checks that the engine's C header declares every call the data-access components make (the
// list, one name per line, is engine_calls.txt beside this file) and the engine's own calls
// beyond them, each in the form `ADS_API uint32_t Name(`, and that the engine library this
// program is linked with exports every one of them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kTestFolder = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path kHeader =
    kTestFolder / ".." / ".." / "src" / "engine" / "include" / "client_engine.h";
const std::filesystem::path kCallList = kTestFolder / "engine_calls.txt";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> ReadCallNames() {
  std::istringstream lines(ReadFile(kCallList));
  std::vector<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// The names of `names` that the header does not declare, separated by blanks.
std::string Undeclared(const std::vector<std::string>& names) {
  const std::string header = ReadFile(kHeader);
  std::string missing;
  for (const auto& name : names) {
    if (header.find("ADS_API uint32_t " + name + "(") == std::string::npos) missing += " " + name;
  }
  return missing;
}

TEST(DeclaredCalls, CallListHoldsTheComponentsCallsOnce) {
  const std::vector<std::string> names = ReadCallNames();
  EXPECT_EQ(names.size(), 210u) << "engine_calls.txt lost or gained names";
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
      << "engine_calls.txt repeats a name";
}

TEST(DeclaredCalls, HeaderDeclaresEveryComponentCall) {
  ASSERT_FALSE(ReadFile(kHeader).empty()) << "cannot read " << kHeader;
  EXPECT_EQ(Undeclared(ReadCallNames()), "") << "calls missing from the header";
}

TEST(DeclaredCalls, HeaderDeclaresTheEngineOwnCalls) {
  EXPECT_EQ(Undeclared({"AdsCreateTable", "AdsCreateIndex", "AdsShowDeleted"}), "")
      << "calls missing from the header";
}

TEST(DeclaredCalls, EngineLibraryExportsEveryCall) {
  // A call the header declares but the library lacks would only fail when a caller is linked.
  std::vector<std::string> names = ReadCallNames();
  names.insert(names.end(), {"AdsCreateTable", "AdsCreateIndex", "AdsShowDeleted"});
  std::string missing;
  for (const auto& name : names) {
    if (dlsym(RTLD_DEFAULT, name.c_str()) == nullptr) missing += " " + name;
  }
  EXPECT_EQ(missing, "") << "calls the engine library does not export";
}

}  // namespace
