// Cursors of one connection share their table files (one SQLite connection per table and
// connection, storage/connection_files.h): they see each other's changes at once, and each
// may open the same extra index file.
#include <gtest/gtest.h>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;

// Opens one two-record table through several handles of one connection, with IDs 2 and 1 in that
// physical order, so an ID order differs from record order. One test creates an extra index file
// on one handle, opens it on a second, and checks that closing the first handle's index leaves the
// second one working. The other test opens and closes that file inside a transaction and checks
// that the index shows the transaction's change before the commit.
class SqlSharedFiles : public enginetest::TableFixture {
 protected:
  SqlSharedFiles() {
    Create("T", "ID,Integer;NAME,Character,10");
    const AdsHandle table = Open("T");
    AppendRecord(table, {{"ID", "2"}, {"NAME", "b"}});
    AppendRecord(table, {{"ID", "1"}, {"NAME", "a"}});
    AdsCloseTable(table);
  }
};

TEST_F(SqlSharedFiles, TwoCursorsOpenTheSameExtraIndexFile) {
  const AdsHandle first = Open("T");
  AdsHandle index = 0;
  ASSERT_EQ(AdsCreateIndex(first, "extra.adi", "BYID", "ID", nullptr, 0, &index), ADS_OK)
      << LastError().text;
  const AdsHandle second = Open("T");
  AdsHandle indexes[4] = {};
  uint32_t count = 4;
  // The second handle opens the file the first one created, and the file holds one order.
  ASSERT_EQ(AdsOpenIndex(second, "extra.adi", indexes, &count), ADS_OK) << LastError().text;
  ASSERT_EQ(count, 1u);
  ASSERT_EQ(AdsGotoTop(indexes[0]), ADS_OK);
  // In ID order the top is ID 1, although it is the second record written.
  EXPECT_EQ(FieldText(second, "ID"), "1");
  // Closing the first handle's index leaves the second handle's copy usable: the skip still moves
  // it on to ID 2.
  ASSERT_EQ(AdsCloseIndex(index), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsSkip(indexes[0], 1), ADS_OK);
  EXPECT_EQ(FieldText(second, "ID"), "2");
}

TEST_F(SqlSharedFiles, ExtraIndexFilesOpenAndCloseInsideATransaction) {
  const AdsHandle table = Open("T");
  AdsHandle index = 0;
  ASSERT_EQ(AdsCreateIndex(table, "extra.adi", "BYNAME", "NAME", nullptr, 0, &index), ADS_OK)
      << LastError().text;
  // The file is closed before the transaction, so the next open happens inside it.
  ASSERT_EQ(AdsCloseIndex(index), ADS_OK);
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  // The SQL change of ID 1 runs inside the transaction, which is still open.
  ASSERT_EQ(sqltest::Execute(connection_, "UPDATE T SET NAME = 'z' WHERE ID = 1"), ADS_OK)
      << LastError().text;
  AdsHandle indexes[4] = {};
  uint32_t count = 4;
  ASSERT_EQ(AdsOpenIndex(table, "extra.adi", indexes, &count), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsGotoBottom(indexes[0]), ADS_OK);
  // The names are now b and z, so the bottom of the NAME order is the row just changed, before the
  // commit.
  EXPECT_EQ(FieldText(table, "NAME", ADS_TRIM_RIGHT), "z");
  ASSERT_EQ(AdsCloseIndex(indexes[0]), ADS_OK) << LastError().text;
  // The index is closed before the commit, and both must succeed.
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
}

}  // namespace
