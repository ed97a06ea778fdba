// Indexes shared between processes: changes, new tags and unique keys of another process are
// seen by a cursor that stays open, and extra index files that another process did not keep
// up to date are rebuilt before use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::LastError;
using enginetest::SetField;
using enginetest::Walk;
using Texts = std::vector<std::string>;

// Runs `body` in a forked child process and waits for it to end; true when the body returned
// true. The child leaves with _exit, so it never returns into the test framework.
bool RanInChild(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class IndexProcesses : public enginetest::IndexFixture {
 protected:
  void SetUp() override {
    Create("T", "K,Character,8;N,Integer");
    table_ = Open("T");
    for (const char* key : {"delta", "alpha", "charlie", "bravo"})
      AppendRecord(table_, {{"K", key}, {"N", "1"}});
  }

  // The child's view: a connection of its own and the table opened on it.
  AdsHandle OpenInChild() {
    AdsHandle connection = 0;
    AdsConnect60(folder_.Path().c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0, &connection);
    AdsHandle table = 0;
    AdsOpenTable(connection, "T", nullptr, 0, 0, 0, ADS_RIGHTS_CHECK, 0, &table);
    return table;
  }

  static bool Set(AdsHandle table, uint32_t recno, const std::string& key) {
    return AdsGotoRecord(table, recno) == ADS_OK &&
           AdsSetField(table, "K", key.data(), static_cast<uint32_t>(key.size())) == ADS_OK &&
           AdsWriteRecord(table) == ADS_OK;
  }

  static bool Append(AdsHandle table, const std::string& key) {
    return AdsAppendRecord(table) == ADS_OK &&
           AdsSetField(table, "K", key.data(), static_cast<uint32_t>(key.size())) == ADS_OK &&
           AdsWriteRecord(table) == ADS_OK;
  }
};

TEST_F(IndexProcesses, AnotherProcessesChangesShowInKeyOrder) {
  const AdsHandle byK = CreateIndex(table_, "ByK", "K");
  EXPECT_EQ(Walk(byK, "K"), (Texts{"alpha", "bravo", "charlie", "delta"}));
  ASSERT_TRUE(RanInChild([this] {
    const AdsHandle table = OpenInChild();
    return Append(table, "aardvark") && Set(table, 4, "zulu") &&
           AdsGotoRecord(table, 3) == ADS_OK && AdsDeleteRecord(table) == ADS_OK;
  }));
  EXPECT_EQ(Walk(byK, "K"), (Texts{"aardvark", "alpha", "delta", "zulu"}));
  EXPECT_EQ(Walk(byK, "K", false), (Texts{"zulu", "delta", "alpha", "aardvark"}));
}

TEST_F(IndexProcesses, ATagCreatedByAnotherProcessIsKeptUpToDateHere) {
  ASSERT_TRUE(RanInChild([this] {
    return AdsCreateIndex(OpenInChild(), nullptr, "ByK", "K", nullptr, 0, nullptr) == ADS_OK;
  }));
  // This cursor was open before the tag existed; its next write keeps the tag's keys.
  AppendRecord(table_, {{"K", "echo"}});
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  SetField(table_, "K", "foxtrot");
  ASSERT_EQ(AdsWriteRecord(table_), ADS_OK) << LastError().text;
  AdsHandle byK = 0;
  ASSERT_EQ(AdsGetIndexHandle(table_, "ByK", &byK), ADS_OK) << LastError().text;
  EXPECT_EQ(Walk(byK, "K"), (Texts{"alpha", "bravo", "charlie", "echo", "foxtrot"}));
}

TEST_F(IndexProcesses, UniqueKeysHoldAcrossProcesses) {
  CreateIndex(table_, "UniqueK", "K", "", ADS_INDEX_UNIQUE);
  ASSERT_TRUE(RanInChild([this] {
    const AdsHandle table = OpenInChild();
    return !Append(table, "alpha") && AdsCancelUpdate(table) == ADS_OK && Append(table, "golf");
  }));
  uint32_t count = 0;
  ASSERT_EQ(AdsGetRecordCount(table_, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 5u);
}

TEST_F(IndexProcesses, AnExtraFileMissedByAnotherProcessIsRebuiltBeforeUse) {
  const AdsHandle byK = CreateIndex(table_, "ByK", "K", "", 0, "keys.adi");
  ASSERT_TRUE(RanInChild([this] {
    const AdsHandle table = OpenInChild();
    uint32_t open = 9;
    return AdsGetNumIndexes(table, &open) == ADS_OK && open == 0 && Set(table, 2, "yankee") &&
           Append(table, "hotel");
  }));
  EXPECT_EQ(Walk(byK, "K"), (Texts{"bravo", "charlie", "delta", "hotel", "yankee"}));
}

}  // namespace
