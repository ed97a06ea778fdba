// A fixture for data-dictionary tests through the C interface: a temporary folder with a new
// dictionary "DB.add" and its administrative connection, plus helpers for connecting, table
// files, properties and object listings that fail the test when the engine refuses a call that
// should succeed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine_test_support.h"
#include "temp_folder.h"

namespace dicttest {

using enginetest::LastError;

class DictionaryFixture : public testing::Test {
 protected:
  DictionaryFixture();
  ~DictionaryFixture() override;

  // Connects to the dictionary as `user`; the connection is closed with the fixture.
  // 0 (and a test failure) when refused.
  AdsHandle Connect(const std::string& user, const std::string& password);
  // Connects and returns the engine's result; the handle (closed with the fixture) in *handle.
  uint32_t TryConnect(const std::string& user, const std::string& password, AdsHandle* handle);
  // Creates the table file `name` in the dictionary's folder (left closed).
  void CreateTableFile(const std::string& name,
                       const std::string& fields = "ID,Integer;NAME,Character,20",
                       uint16_t type = ADS_TABLE_ADT);
  // Creates the tag `tag` over the table file `tableFile` (in the structural index when
  // `indexFile` is empty, else in that extra index file) through a folder connection.
  void CreateIndex(const std::string& tableFile, const std::string& tag,
                   const std::string& expression, uint32_t options = 0,
                   const std::string& indexFile = "");
  // Creates a table file and adds it to the dictionary under `name`.
  void AddTable(const std::string& name, const std::string& fileName);
  // Creates a user without group.
  void CreateUser(const std::string& name, const std::string& password);

  testsupport::TempFolder folder_;
  std::string path_;
  AdsHandle admin_ = 0;

 private:
  std::vector<AdsHandle> connections_;
};

// Database properties.
uint32_t SetDatabaseShort(AdsHandle connection, uint16_t property, uint16_t value);
uint32_t SetDatabaseText(AdsHandle connection, uint16_t property, const std::string& text);
uint16_t DatabaseShort(AdsHandle connection, uint16_t property);
std::string DatabaseText(AdsHandle connection, uint16_t property);

// A text property read through any AdsDDGet…Property call whose last two arguments are the
// buffer and the length: `read(buffer, &length)`.
template <typename Read>
std::string ReadText(Read read) {
  char buffer[1024];
  uint16_t length = sizeof buffer;
  const uint32_t result = read(buffer, &length);
  EXPECT_EQ(result, ADS_OK) << LastError().text;
  return result == ADS_OK ? std::string(buffer, length) : std::string();
}

template <typename Read>
uint16_t ReadShort(Read read) {
  uint16_t value = 0;
  uint16_t length = sizeof value;
  EXPECT_EQ(read(&value, &length), ADS_OK) << LastError().text;
  EXPECT_EQ(length, 2u);
  return value;
}

// The names AdsDDFindFirstObject / AdsDDFindNextObject give for `type` under `parent`, as the
// dictionary component collects them (5137 ends; any other failure fails the test).
std::vector<std::string> ObjectNames(AdsHandle connection, uint16_t type,
                                     const std::string& parent = "");

// The bytes of a whole file.
std::string FileBytes(const std::string& path);

}  // namespace dicttest
