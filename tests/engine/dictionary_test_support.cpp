/*
 * Implements the dictionary fixture and the free helpers it declares. The constructor creates
 * DB.add in the temporary folder and keeps its administrative handle in admin_. Each nonzero
 * handle from TryConnect or Connect is recorded in connections_, and the destructor closes those
 * before admin_. Table files and indexes are made through a separate folder connection that each
 * call opens and disconnects. Property and listing helpers report engine failures with EXPECT, so
 * a failing test goes on running.
 */
#include "dictionary_test_support.h"

#include <fstream>
#include <sstream>

namespace dicttest {

// path_ is built from folder_, which is declared before it in the class and so is constructed
// first; reordering those members would read folder_ before it exists.
DictionaryFixture::DictionaryFixture() : path_(folder_.Join("DB.add")) {
  EXPECT_EQ(AdsDDCreate(path_.c_str(), 0, "test database", &admin_), ADS_OK) << LastError().text;
}

DictionaryFixture::~DictionaryFixture() {
  for (AdsHandle connection : connections_)
    AdsDisconnect(connection);
  AdsDisconnect(admin_);
}

uint32_t DictionaryFixture::TryConnect(const std::string& user, const std::string& password,
                                       AdsHandle* handle) {
  const uint32_t result =
      AdsConnect60(path_.c_str(), ADS_SERVER_LOCAL, user.c_str(), password.c_str(), 0, handle);
  // The handle is kept whenever the engine wrote a nonzero value, even when result is an error, so
  // the destructor still disconnects it. Callers must zero *handle first, as Connect does, or a
  // stale value would be recorded.
  if (*handle != 0) connections_.push_back(*handle);
  return result;
}

AdsHandle DictionaryFixture::Connect(const std::string& user, const std::string& password) {
  // Starting at 0 makes a refused connect return 0, and such a handle is not recorded.
  AdsHandle handle = 0;
  EXPECT_EQ(TryConnect(user, password, &handle), ADS_OK) << LastError().text;
  return handle;
}

void DictionaryFixture::CreateTableFile(const std::string& name, const std::string& fields,
                                        uint16_t type) {
  // This is a plain folder connection, not the dictionary, so the new file is not registered;
  // AddTable adds it afterwards.
  AdsHandle folder = enginetest::Connect(folder_.Path());
  EXPECT_EQ(AdsCreateTable(folder, name.c_str(), nullptr, type, ADS_CHARS_ANSI,
                           ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, fields.c_str(), nullptr),
            ADS_OK)
      << LastError().text;
  AdsDisconnect(folder);
}

void DictionaryFixture::CreateIndex(const std::string& tableFile, const std::string& tag,
                                    const std::string& expression, uint32_t options,
                                    const std::string& indexFile) {
  AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  EXPECT_EQ(
      AdsOpenTable(folder, tableFile.c_str(), nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &table),
      ADS_OK)
      << LastError().text;
  EXPECT_EQ(AdsCreateIndex(table, indexFile.c_str(), tag.c_str(), expression.c_str(), "", options,
                           nullptr),
            ADS_OK)
      << LastError().text;
  AdsCloseTable(table);
  AdsDisconnect(folder);
}

void DictionaryFixture::AddTable(const std::string& name, const std::string& fileName) {
  // Uses the default fields ID and NAME and the ADT type, which matches the ADS_TABLE_ADT passed
  // to AdsDDAddTable.
  CreateTableFile(fileName);
  EXPECT_EQ(
      AdsDDAddTable(admin_, name.c_str(), fileName.c_str(), ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
      ADS_OK)
      << LastError().text;
}

void DictionaryFixture::CreateUser(const std::string& name, const std::string& password) {
  EXPECT_EQ(AdsDDCreateUser(admin_, "", name.c_str(), password.c_str(), ""), ADS_OK)
      << LastError().text;
}

uint32_t SetDatabaseShort(AdsHandle connection, uint16_t property, uint16_t value) {
  // Sends the two raw bytes of value.
  return AdsDDSetDatabaseProperty(connection, property, &value, sizeof value);
}

uint32_t SetDatabaseText(AdsHandle connection, uint16_t property, const std::string& text) {
  // The length counts the terminating null, so "abc" is sent as 4 bytes.
  return AdsDDSetDatabaseProperty(connection, property, text.c_str(),
                                  static_cast<uint16_t>(text.size() + 1));
}

uint16_t DatabaseShort(AdsHandle connection, uint16_t property) {
  return ReadShort([&](void* buffer, uint16_t* length) {
    return AdsDDGetDatabaseProperty(connection, property, buffer, length);
  });
}

std::string DatabaseText(AdsHandle connection, uint16_t property) {
  return ReadText([&](char* buffer, uint16_t* length) {
    return AdsDDGetDatabaseProperty(connection, property, buffer, length);
  });
}

std::vector<std::string> ObjectNames(AdsHandle connection, uint16_t type,
                                     const std::string& parent) {
  std::vector<std::string> names;
  // The buffer is one byte longer than the length the engine is told.
  char name[ADS_MAX_OBJECT_NAME + 1];
  uint16_t length = ADS_MAX_OBJECT_NAME;
  AdsHandle search = 0;
  uint32_t result = AdsDDFindFirstObject(connection, type, parent.c_str(), name, &length, &search);
  while (result == ADS_OK) {
    // The name is cut at the returned length rather than at a terminator.
    names.emplace_back(name, length);
    // The engine overwrites length with each name's length, so it must be reset; otherwise a short
    // name would cap the next read.
    length = ADS_MAX_OBJECT_NAME;
    result = AdsDDFindNextObject(connection, search, name, &length);
  }
  // The loop stops on any error, and only ADS_E_NO_MORE_OBJECTS counts as a normal end.
  EXPECT_EQ(result, static_cast<uint32_t>(ADS_E_NO_MORE_OBJECTS)) << LastError().text;
  // The search is closed only when FindFirst produced a handle.
  if (search != 0) {
    EXPECT_EQ(AdsDDFindClose(connection, search), ADS_OK);
  }
  return names;
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes untranslated. A file that cannot be opened yields an empty string.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace dicttest
