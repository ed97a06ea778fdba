/*
 * Exercises the engine's connection calls against a temporary folder. The tests cover path
 * spellings that must resolve to one folder, relative paths, refused paths and server-type masks,
 * and the queries a live handle answers. They also cover how closed, zero or never-issued handles
 * are refused, buffer sizing on name queries, and the server time's formats. Each test connects on
 * its own, mostly through ScopedConnection, so no handle is shared between tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "client_engine.h"
#include "engine_test_support.h"
#include "temp_folder.h"

namespace {

using enginetest::LastError;
using enginetest::ScopedConnection;

class Connections : public testing::Test {
 protected:
  testsupport::TempFolder folder_;
};

// The length is in/out: it goes in as the buffer size and comes back as the name's length, and
// exactly that many bytes are returned.
std::string ServerName(AdsHandle connection) {
  char name[255];
  uint16_t length = sizeof name;
  EXPECT_EQ(AdsGetServerName(connection, name, &length), ADS_OK);
  return std::string(name, length);
}

TEST_F(Connections, ConnectsToAFolderGivenInManyForms) {
  folder_.MakeFolder("Company/C1");
  const std::string expected = folder_.Join("Company/C1");
  // Every spelling must reach the same folder, so each server name equals the plain joined path
  // with no trailing separator.
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {folder_.Join("Company/C1"), "exact path"},
      {folder_.Join("Company/C1/"), "trailing separator"},
      {folder_.Path() + "\\Company\\C1\\", "Windows separators"},
      {folder_.Path() + "/COMPANY\\c1", "other letter case, mixed separators"},
      {folder_.Path() + "//Company//C1", "doubled separators"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedConnection connection(c.path);
    ASSERT_NE(connection.handle(), 0u);
    EXPECT_EQ(ServerName(connection.handle()), expected);
  }
}

TEST_F(Connections, RelativePathIsTakenInTheCurrentFolder) {
  folder_.MakeFolder("Data");
  // getcwd with a null buffer allocates the text, which is freed after the folder is restored.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(folder_.Path().c_str()), 0);
  {
    // Lower-case "data" finds the folder "Data", and the server name reports the folder's on-disk
    // spelling.
    ScopedConnection connection("data");
    EXPECT_EQ(ServerName(connection.handle()), folder_.Join("Data"));
  }
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
}

TEST_F(Connections, MissingFolderFailsWithoutAHandle) {
  folder_.WriteFile("plain.txt", "not a folder");
  for (const std::string& path :
       {folder_.Join("missing"), folder_.Join("plain.txt"), std::string()}) {
    SCOPED_TRACE(path);
    // Seeded with a nonzero value to prove the engine writes 0 into the handle on failure.
    AdsHandle handle = 77;
    EXPECT_EQ(AdsConnect60(path.c_str(), ADS_SERVER_LOCAL, "user", "pw", 0, &handle),
              ADS_E_PATH_NOT_FOUND);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(LastError().code, static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
  }
}

TEST_F(Connections, ServerTypeMaskMustAllowTheLocalServer) {
  const struct {
    uint16_t mask;
    uint32_t expected;
  } cases[] = {
      {ADS_SERVER_LOCAL, ADS_OK},
      {ADS_SERVER_LOCAL | ADS_SERVER_REMOTE, ADS_OK},
      {ADS_SERVER_LOCAL | ADS_SERVER_REMOTE | ADS_SERVER_INTERNET, ADS_OK},
      {ADS_SERVER_REMOTE, ADS_E_SERVER_NOT_AVAILABLE},
      {ADS_SERVER_INTERNET, ADS_E_SERVER_NOT_AVAILABLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    AdsHandle handle = 0;
    EXPECT_EQ(AdsConnect60(folder_.Path().c_str(), c.mask, nullptr, nullptr, 0x8D, &handle),
              c.expected);
    // A handle is given exactly when the connect succeeds. For the refused masks AdsDisconnect(0)
    // is called below, and its result is not checked.
    EXPECT_EQ(handle != 0, c.expected == ADS_OK);
    if (c.expected != ADS_OK) {
      EXPECT_NE(LastError().text.find("not available"), std::string::npos) << LastError().text;
    }
    AdsDisconnect(handle);
    // Setting the same mask engine-wide must be accepted or refused just as the connect was.
    EXPECT_EQ(AdsSetServerType(c.mask), c.expected);
  }
  EXPECT_EQ(AdsSetServerType(0), ADS_E_SERVER_NOT_AVAILABLE);
}

TEST_F(Connections, EngineWideServerTypeGovernsConnectionsThatNameNone) {
  // A refused setting leaves the previous one in force.
  ASSERT_EQ(AdsSetServerType(ADS_SERVER_LOCAL | ADS_SERVER_REMOTE), ADS_OK);
  ASSERT_EQ(AdsSetServerType(ADS_SERVER_REMOTE), ADS_E_SERVER_NOT_AVAILABLE);
  AdsHandle handle = 0;
  // AdsConnect names no server type, so it follows the engine-wide local-and-remote setting still
  // in force.
  EXPECT_EQ(AdsConnect(folder_.Path().c_str(), &handle), ADS_OK);
  EXPECT_EQ(AdsDisconnect(handle), ADS_OK);
}

TEST_F(Connections, AnswerQuestionsAboutThemselves) {
  ScopedConnection connection(folder_.Path());
  uint16_t value = 0;
  ASSERT_EQ(AdsGetConnectionType(connection.handle(), &value), ADS_OK);
  EXPECT_EQ(value, ADS_CONNECTION_LOCAL);
  ASSERT_EQ(AdsIsConnectionAlive(connection.handle(), &value), ADS_OK);
  EXPECT_NE(value, 0);
  ASSERT_EQ(AdsGetHandleType(connection.handle(), &value), ADS_OK);
  EXPECT_EQ(value, ADS_HANDLE_CONNECTION);
}

TEST_F(Connections, ClosedOrUnknownHandlesAreRefused) {
  AdsHandle handle = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsDisconnect(handle), ADS_OK);
  uint16_t value = 0;
  char name[255];
  uint16_t length = sizeof name;
  // The three cases are a handle just closed, zero, and a value never issued. Each is refused as a
  // connection, while the handle-type query reports an invalid handle instead.
  for (AdsHandle stale : {handle, AdsHandle{0}, AdsHandle{0xFFFFFFF0u}}) {
    SCOPED_TRACE(stale);
    EXPECT_EQ(AdsDisconnect(stale), ADS_E_INVALID_CONNECTION);
    EXPECT_EQ(AdsGetConnectionType(stale, &value), ADS_E_INVALID_CONNECTION);
    EXPECT_EQ(AdsIsConnectionAlive(stale, &value), ADS_E_INVALID_CONNECTION);
    EXPECT_EQ(AdsGetServerName(stale, name, &length), ADS_E_INVALID_CONNECTION);
    EXPECT_EQ(AdsGetHandleType(stale, &value), ADS_E_INVALID_HANDLE);
  }
}

TEST_F(Connections, HandlesAreNotReusedAfterDisconnect) {
  AdsHandle first = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsDisconnect(first), ADS_OK);
  // The second connection must get a fresh value, so a stale first handle can never reach it.
  ScopedConnection second(folder_.Path());
  EXPECT_NE(second.handle(), first);
}

TEST_F(Connections, ServerNameNeedsRoomForTheWholeName) {
  ScopedConnection connection(folder_.Path());
  char name[4];
  uint16_t length = sizeof name;
  EXPECT_EQ(AdsGetServerName(connection.handle(), name, &length), ADS_E_BUFFER_TOO_SMALL);
  // On a short buffer the length comes back as the size needed, which is the folder path's length
  // with no terminator counted.
  EXPECT_EQ(length, folder_.Path().size());
}

TEST_F(Connections, ServerTimeGivesDateTimeAndMilliseconds) {
  ScopedConnection connection(folder_.Path());
  char date[69];
  uint16_t dateLength = sizeof date;
  char time[69];
  uint16_t timeLength = sizeof time;
  int32_t milliseconds = -1;
  ASSERT_EQ(
      AdsGetServerTime(connection.handle(), date, &dateLength, &milliseconds, time, &timeLength),
      ADS_OK);
  EXPECT_EQ(dateLength, 10);  // MM/DD/YYYY
  EXPECT_EQ(timeLength, 8);   // HH:MM:SS
  EXPECT_GE(milliseconds, 0);
  EXPECT_LT(milliseconds, 24 * 60 * 60 * 1000);
  // The first two characters of the time are the hour, and milliseconds since midnight divided by
  // 3,600,000 must give the same hour; for example, 13:05:00 is 47,100,000 ms, and 47,100,000 /
  // 3,600,000 is 13.
  const int hours = std::stoi(std::string(time, 2));
  EXPECT_EQ(hours, milliseconds / 3600000);
  double julian = 0;
  ASSERT_EQ(AdsConvertDateToJulian(connection.handle(), date, dateLength, &julian), ADS_OK);
  EXPECT_GT(julian, 2460000);  // after 2023
}

}  // namespace
