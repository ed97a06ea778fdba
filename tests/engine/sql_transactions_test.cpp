// Connection transactions through the C interface: every write of the connection's cursors and
// statements joins; commit makes the changes visible to others, rollback restores records,
// blobs and index keys; savepoints nest; records written stay locked until the end; calls
// without a transaction fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;

// Each test starts with T holding two records, memo notes included, written through a cursor
// outside any transaction.
class SqlTransactions : public enginetest::TableFixture {
 protected:
  SqlTransactions() {
    Create("T", "ID,Integer;NAME,Character,10;NOTES,Memo");
    const AdsHandle table = Open("T");
    AppendRecord(table, {{"ID", "1"}, {"NAME", "one"}, {"NOTES", "first"}});
    AppendRecord(table, {{"ID", "2"}, {"NAME", "two"}, {"NOTES", "second"}});
    AdsCloseTable(table);
  }

  // Reads the three fields of every record on the given connection through SQL.
  Rows All(AdsHandle connection) { return Query(connection, "SELECT ID, NAME, NOTES FROM T"); }

  // The rows the constructor wrote; matching them shows that a rollback or a refused change left
  // nothing behind.
  const Rows original_{{"1", "one", "first"}, {"2", "two", "second"}};
};

// Without a transaction, commit, rollback and savepoint calls report that no transaction is open,
// and handle 0 is no connection. With one open, a second begin, a savepoint flag of 1 and an
// unknown savepoint name are refused, and the commit ends the transaction, so a second commit
// fails.
TEST_F(SqlTransactions, CallsWithoutATransactionFailCleanly) {
  EXPECT_EQ(AdsCommitTransaction(connection_), ADS_E_NO_TRANSACTION);
  EXPECT_EQ(AdsRollbackTransaction(connection_), ADS_E_NO_TRANSACTION);
  EXPECT_EQ(AdsCreateSavepoint(connection_, "s", 0), ADS_E_NO_TRANSACTION);
  EXPECT_EQ(AdsRollbackTransaction80(connection_, "s", 0), ADS_E_NO_TRANSACTION);
  EXPECT_EQ(AdsRollbackTransaction80(connection_, nullptr, 0), ADS_E_NO_TRANSACTION);
  EXPECT_EQ(AdsBeginTransaction(0), ADS_E_INVALID_CONNECTION);
  EXPECT_EQ(AdsCommitTransaction(0), ADS_E_INVALID_CONNECTION);
  EXPECT_EQ(All(connection_), original_);
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  EXPECT_EQ(AdsBeginTransaction(connection_), ADS_E_TRANSACTION_ACTIVE);
  EXPECT_EQ(AdsCreateSavepoint(connection_, "s", 1), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsRollbackTransaction80(connection_, "nosuch", 0), ADS_E_SAVEPOINT_NOT_FOUND);
  EXPECT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  EXPECT_EQ(AdsCommitTransaction(connection_), ADS_E_NO_TRANSACTION);
}

// Writes through before, which was opened before the begin, and through after, plus an SQL update,
// must all join the one transaction: record 1's memo and name change, record 3 is appended and
// record 2 deleted.
TEST_F(SqlTransactions, RollbackRestoresEveryChangeOfCursorsAndStatements) {
  const AdsHandle before = Open("T");  // opened before the transaction began
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  const AdsHandle after = Open("T");
  ASSERT_EQ(AdsGotoRecord(before, 1), ADS_OK);
  enginetest::SetField(before, "NOTES", "changed note");
  ASSERT_EQ(AdsWriteRecord(before), ADS_OK) << LastError().text;
  AppendRecord(after, {{"ID", "3"}, {"NAME", "three"}, {"NOTES", "third"}});
  ASSERT_EQ(AdsGotoRecord(after, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(after), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'sql' WHERE ID = 1"), ADS_OK)
      << LastError().text;
  // The connection's own cursors and statements see the changes at once.
  EXPECT_EQ(All(connection_), (Rows{{"1", "sql", "changed note"}, {"3", "three", "third"}}));
  // before wrote record 1, but the SQL update changed it since, so its record is read again before
  // NAME is checked.
  ASSERT_EQ(AdsRefreshRecord(before), ADS_OK);
  EXPECT_EQ(FieldText(before, "NAME", ADS_TRIM_RIGHT), "sql");

  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK) << LastError().text;
  EXPECT_EQ(All(connection_), original_);
  // The memo comes back as well, not only the fixed fields.
  EXPECT_EQ(FieldText(before, "NOTES"), "first");
  // The appended record 3 is gone and the deleted record 2 is back.
  EXPECT_EQ(enginetest::ScanForward(after), (std::vector<uint32_t>{1, 2}));
  // A new record goes on with the numbering, as if the rolled-back one had never been.
  AppendRecord(after, {{"ID", "4"}});
  EXPECT_EQ(enginetest::RecordNumber(after), 3u);
}

TEST_F(SqlTransactions, OthersSeeTheChangesOnlyAfterTheCommit) {
  const AdsHandle other = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'new'"), ADS_OK) << LastError().text;
  // other reads the table while the update is still uncommitted and must see the original names.
  EXPECT_EQ(All(other), original_);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
  EXPECT_EQ(All(other), (Rows{{"1", "new", "first"}, {"2", "new", "second"}}));
  AdsDisconnect(other);
}

// The second connection is refused the whole table with ADS_E_TABLE_BUSY, even for record 2, which
// the transaction did not touch, yet it may open the table; the lock on the written record 1 lasts
// until the commit.
TEST_F(SqlTransactions, OtherConnectionsCannotWriteATableOfTheTransaction) {
  const AdsHandle other = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'mine' WHERE ID = 1"), ADS_OK);
  EXPECT_EQ(Execute(other, "UPDATE T SET NAME = 'theirs' WHERE ID = 2"), ADS_E_TABLE_BUSY);
  AdsHandle theirs = 0;
  ASSERT_EQ(AdsOpenTable(other, "T", nullptr, 0, 0, 0, 0, 0, &theirs), ADS_OK);
  EXPECT_EQ(AdsLockRecord(theirs, 1), ADS_E_RECORD_LOCKED) << "a written record stays locked";
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  EXPECT_EQ(AdsLockRecord(theirs, 1), ADS_OK);
  EXPECT_EQ(Execute(other, "UPDATE T SET NAME = 'theirs' WHERE ID = 2"), ADS_OK);
  AdsDisconnect(other);
}

// Both cursors belong to connection_, so even a cursor of the same connection cannot lock record 2
// while the transaction holds its write, although the writer's unlock returned OK.
TEST_F(SqlTransactions, AWrittenRecordStaysLockedWhenTheWriterUnlocksIt) {
  const AdsHandle mine = Open("T");
  const AdsHandle theirs = Open("T");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(AdsLockRecord(mine, 2), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(mine, 2), ADS_OK);
  enginetest::SetField(mine, "NAME", "x");
  ASSERT_EQ(AdsWriteRecord(mine), ADS_OK);
  ASSERT_EQ(AdsUnlockRecord(mine, 2), ADS_OK);
  EXPECT_EQ(AdsLockRecord(theirs, 2), ADS_E_RECORD_LOCKED);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  EXPECT_EQ(AdsLockRecord(theirs, 2), ADS_OK);
}

// Rolling back to b undoes only the change to ID 2; rolling back to a undoes the change to ID 1 as
// well and drops b, which was made after a.
TEST_F(SqlTransactions, SavepointsNest) {
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(AdsCreateSavepoint(connection_, "a", 0), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'A' WHERE ID = 1"), ADS_OK);
  ASSERT_EQ(AdsCreateSavepoint(connection_, "b", 0), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'B' WHERE ID = 2"), ADS_OK);
  ASSERT_EQ(AdsRollbackTransaction80(connection_, "b", 0), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T"), (Rows{{"A"}, {"two"}}));
  // "b" is kept: rolling back to it again undoes what came after it a second time.
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'B2' WHERE ID = 2"), ADS_OK);
  ASSERT_EQ(AdsRollbackTransaction80(connection_, "b", 0), ADS_OK);
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T"), (Rows{{"A"}, {"two"}}));
  ASSERT_EQ(AdsRollbackTransaction80(connection_, "a", 0), ADS_OK);
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T"), (Rows{{"one"}, {"two"}}));
  EXPECT_EQ(AdsRollbackTransaction80(connection_, "b", 0), ADS_E_SAVEPOINT_NOT_FOUND);
  // The transaction stays open after savepoint rollbacks, so this later change is the one the
  // commit keeps.
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'kept' WHERE ID = 2"), ADS_OK);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T"), (Rows{{"one"}, {"kept"}}));
}

// U is first written after savepoint s; rolling back to s empties U again while T keeps its
// insert, so T counts 2 + 1 = 3 and U counts 0.
TEST_F(SqlTransactions, ATableJoiningAfterASavepointRollsBackToItsStartAtJoining) {
  Create("U", "ID,Integer");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(Execute(connection_, "INSERT INTO T (ID) VALUES (10)"), ADS_OK);
  ASSERT_EQ(AdsCreateSavepoint(connection_, "s", 0), ADS_OK);
  ASSERT_EQ(Execute(connection_, "INSERT INTO U (ID) VALUES (20)"), ADS_OK);
  ASSERT_EQ(AdsRollbackTransaction80(connection_, "s", 0), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM T"), (Rows{{"3"}}));
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM U"), (Rows{{"0"}}));
}

TEST_F(SqlTransactions, TransactionStatementsInSql) {
  // The SQL statements drive the same transaction: the DELETE after SAVEPOINT s is undone and the
  // UPDATE is committed, so both names read x.
  ASSERT_EQ(Execute(connection_,
                    "BEGIN TRANSACTION; UPDATE T SET NAME = 'x'; SAVEPOINT s; DELETE FROM T; "
                    "ROLLBACK TO SAVEPOINT s; COMMIT WORK"),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T"), (Rows{{"x"}, {"x"}}));
  // BEGIN with no further keyword also opens a transaction, and ROLLBACK undoes the delete,
  // leaving 2 records.
  ASSERT_EQ(Execute(connection_, "BEGIN; DELETE FROM T; ROLLBACK"), ADS_OK) << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM T"), (Rows{{"2"}}));
  // A COMMIT with no transaction open returns ADS_E_NO_TRANSACTION through Execute rather than a
  // general SQL error.
  EXPECT_EQ(Execute(connection_, "COMMIT"), ADS_E_NO_TRANSACTION);
}

// ALTER TABLE and CREATE TABLE fail as SQL errors while the transaction is open, the first with
// native error 2107 in its text; the same ALTER works after the rollback.
TEST_F(SqlTransactions, TableDefinitionsAreRefusedInATransaction) {
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  EXPECT_EQ(Execute(connection_, "ALTER TABLE T ADD X INTEGER"), ADS_E_SQL);
  EXPECT_NE(LastError().text.find("NativeError = 2107;"), std::string::npos);
  EXPECT_EQ(Execute(connection_, "CREATE TABLE NEWONE (A INTEGER)"), ADS_E_SQL);
  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK);
  EXPECT_EQ(Execute(connection_, "ALTER TABLE T ADD X INTEGER"), ADS_OK) << LastError().text;
}

// other's transaction is never ended by a call; its disconnect rolls back the DELETE, so
// connection_ reads the original rows.
TEST_F(SqlTransactions, DisconnectingRollsBack) {
  const AdsHandle other = enginetest::Connect(folder_.Path());
  ASSERT_EQ(AdsBeginTransaction(other), ADS_OK);
  ASSERT_EQ(Execute(other, "DELETE FROM T"), ADS_OK);
  ASSERT_EQ(AdsDisconnect(other), ADS_OK);
  EXPECT_EQ(All(connection_), original_);
}

// Record 1 is deleted and encryption enabled before the transaction, so only the encrypt and the
// pack belong to it: the pack leaves 1 record, and the rollback restores the unencrypted table,
// where the remaining record is number 2 again and keeps its memo.
TEST_F(SqlTransactions, EncryptAndPackJoinTheTransaction) {
  const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  ASSERT_EQ(AdsGotoRecord(table, 1), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  ASSERT_EQ(AdsEnableEncryption(table, "pw"), ADS_OK);
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsPackTable(table), ADS_OK) << LastError().text;
  uint32_t count = 0;
  ASSERT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 1u);
  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK) << LastError().text;
  uint16_t encrypted = 1;
  ASSERT_EQ(AdsIsTableEncrypted(table, &encrypted), ADS_OK);
  EXPECT_EQ(encrypted, 0);
  EXPECT_EQ(enginetest::ScanForward(table), (std::vector<uint32_t>{2}));
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(FieldText(table, "NOTES"), "second");
  AdsCloseTable(table);
}

// The index is built before the transaction; during it, the hard seek finds the new key zzz
// through a cursor of the same connection, and after the rollback only the old key one is found,
// landing on ID 1.
TEST_F(SqlTransactions, RollbackRestoresIndexKeys) {
  ASSERT_EQ(Execute(connection_, "CREATE INDEX BYNAME ON T (NAME)"), ADS_OK) << LastError().text;
  const AdsHandle table = Open("T");
  AdsHandle index = 0;
  ASSERT_EQ(AdsGetIndexHandle(table, "BYNAME", &index), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'zzz' WHERE ID = 1"), ADS_OK);
  uint16_t found = 0;
  ASSERT_EQ(AdsSeek(index, "zzz", 3, ADS_KEY_TEXT, ADS_SEEK_HARD, &found), ADS_OK);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK);
  ASSERT_EQ(AdsSeek(index, "zzz", 3, ADS_KEY_TEXT, ADS_SEEK_HARD, &found), ADS_OK);
  EXPECT_EQ(found, 0);
  ASSERT_EQ(AdsSeek(index, "one", 3, ADS_KEY_TEXT, ADS_SEEK_HARD, &found), ADS_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(FieldText(table, "ID"), "1");
}

// While a transaction holds a table, what one cursor of the connection changes -- records, the
// list of index tags -- reaches its other cursors and statements at once.
TEST_F(SqlTransactions, CursorsOfTheConnectionSeeEachOthersChangesWhileTheTableIsHeld) {
  // Appends from first, second and SQL take numbers 3 to 6 in the order they happen, whichever
  // cursor makes them.
  const AdsHandle first = Open("T");
  const AdsHandle second = Open("T");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  AppendRecord(first, {{"ID", "3"}});
  AppendRecord(second, {{"ID", "4"}});
  ASSERT_EQ(Execute(connection_, "INSERT INTO T (ID) VALUES (5)"), ADS_OK) << LastError().text;
  AppendRecord(first, {{"ID", "6"}});
  // second last appended record 4 and first record 6, with SQL having taken 5 between them.
  EXPECT_EQ(enginetest::RecordNumber(second), 4u);
  EXPECT_EQ(enginetest::RecordNumber(first), 6u);
  AdsHandle index = 0;
  // The tag made on first during the transaction receives the keys of the later appends from
  // second and from the SQL statement.
  ASSERT_EQ(AdsCreateIndex(first, "", "BYNAME", "NAME", "", 0, &index), ADS_OK) << LastError().text;
  AppendRecord(second, {{"ID", "7"}, {"NAME", "seven"}});
  ASSERT_EQ(Execute(connection_, "INSERT INTO T (ID, NAME) VALUES (8, 'eight')"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
  for (const std::string key : {"seven", "eight"}) {
    uint16_t found = 0;
    ASSERT_EQ(AdsSeek(index, key.c_str(), static_cast<uint16_t>(key.size()), ADS_KEY_TEXT,
                      ADS_SEEK_HARD, &found),
              ADS_OK);
    EXPECT_EQ(found, 1) << "the key " << key << " was kept in the new tag";
  }
  // 2 records from the fixture plus 6 appended gives 8.
  EXPECT_EQ(Query(connection_, "SELECT COUNT(*) FROM T"), (Rows{{"8"}}));
}

// A rollback to a savepoint undoes appends and the creation of tags; what the connection knew of
// the held table from before goes with them.
TEST_F(SqlTransactions, RollingBackToASavepointForgetsWhatItUndid) {
  // Record 3 is appended before savepoint s; record 4 and the BYID tag come after it and are
  // undone by the rollback.
  const AdsHandle first = Open("T");
  const AdsHandle second = Open("T");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  AppendRecord(first, {{"ID", "3"}});
  ASSERT_EQ(AdsCreateSavepoint(connection_, "s", 0), ADS_OK);
  AppendRecord(first, {{"ID", "4"}});
  ASSERT_EQ(AdsCreateIndex(first, "", "BYID", "ID", "", 0, nullptr), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsRollbackTransaction80(connection_, "s", 0), ADS_OK) << LastError().text;
  // The undone record's number is given again (its lock stays with the cursor that wrote it
  // until the transaction ends), and no key goes to the undone tag.
  AppendRecord(first, {{"ID", "5"}});
  EXPECT_EQ(enginetest::RecordNumber(first), 4u);
  AppendRecord(second, {{"ID", "6"}});
  // second continues from first's reissued 4, so it gets 5.
  EXPECT_EQ(enginetest::RecordNumber(second), 5u);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
  // ID 4 was the undone append, so the committed IDs skip it.
  EXPECT_EQ(Query(connection_, "SELECT ID FROM T"), (Rows{{"1"}, {"2"}, {"3"}, {"5"}, {"6"}}));
  AdsHandle index = 0;
  // The undone tag is unknown to second as well.
  EXPECT_EQ(AdsGetIndexHandle(second, "BYID", &index), ADS_E_INDEX_NOT_FOUND);
}

// A statement whose row fails after earlier rows -- and after the failing row's record was
// stored but before its key -- leaves nothing of itself, inside a transaction and outside.
TEST_F(SqlTransactions, AStatementFailingHalfWayLeavesNothingOfItself) {
  // The unique index on ID makes the update fail at ID 3, which it sets to 1, a key record 1
  // already holds; by then the rows with IDs 1 and 2 have been renamed changed, and that change
  // must be undone too.
  ASSERT_EQ(Execute(connection_, "CREATE UNIQUE INDEX BYID ON T (ID)"), ADS_OK) << LastError().text;
  const char* failing = "UPDATE T SET NAME = 'changed', ID = CASE WHEN ID = 3 THEN 1 ELSE ID END";
  const Rows expected{{"1", "one"}, {"2", "two"}, {"3", "three"}};
  // The inserted row with ID 3 gives the failing update its duplicate; the same update is tried
  // inside the transaction and again outside it after the commit.
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  ASSERT_EQ(Execute(connection_, "INSERT INTO T (ID, NAME) VALUES (3, 'three')"), ADS_OK)
      << LastError().text;
  EXPECT_EQ(Execute(connection_, failing), ADS_E_DUPLICATE_KEY);
  EXPECT_EQ(Query(connection_, "SELECT ID, NAME FROM T"), expected);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
  EXPECT_EQ(Execute(connection_, failing), ADS_E_DUPLICATE_KEY);
  EXPECT_EQ(Query(connection_, "SELECT ID, NAME FROM T"), expected);
  // The keys still match the records: each ID finds its own record through the index.
  for (const char* id : {"1", "2", "3"}) {
    EXPECT_EQ(Query(connection_, std::string("SELECT COUNT(*) FROM T WHERE ID = ") + id),
              (Rows{{"1"}}))
        << "ID " << id;
  }
}

// Records written in a transaction are unlocked at its end, those the cursor locked itself stay.
TEST_F(SqlTransactions, TheEndUnlocksWrittenRecordsButNotTheCursorsOwnLocks) {
  // mine and theirs are both cursors of connection_, so the locks here are checked between cursors
  // of one connection.
  const AdsHandle mine = Open("T");
  const AdsHandle theirs = Open("T");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  for (const char* id : {"3", "4", "5", "6"})
    AppendRecord(mine, {{"ID", id}});
  ASSERT_EQ(AdsLockRecord(mine, 5), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(mine, 1), ADS_OK);
  enginetest::SetField(mine, "NAME", "x");
  ASSERT_EQ(AdsWriteRecord(mine), ADS_OK);
  // Record 4 is one of mine's appends and is locked by the transaction, though mine never locked
  // it itself.
  EXPECT_EQ(AdsLockRecord(theirs, 4), ADS_E_RECORD_LOCKED);
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK);
  // The written record 1 and the appended records 3, 4 and 6 are free after the commit; record 5,
  // which mine locked itself, stays locked, and record 2 was never touched.
  for (uint32_t recno : {1u, 3u, 4u, 6u}) {
    EXPECT_EQ(AdsLockRecord(theirs, recno), ADS_OK) << "record " << recno;
  }
  EXPECT_EQ(AdsLockRecord(theirs, 5), ADS_E_RECORD_LOCKED);
  EXPECT_EQ(AdsLockRecord(theirs, 2), ADS_OK);
}

TEST_F(SqlTransactions, RecordsChangedStayLockedWhenTheirCursorIsClosed) {
  // other is a second connection, opened with its cursor before the transaction begins; mine is
  // opened inside the transaction and closed before the locks are checked.
  const AdsHandle other = enginetest::Connect(folder_.Path());
  AdsHandle theirs = 0;
  ASSERT_EQ(AdsOpenTable(other, "T", nullptr, 0, 0, 0, 0, 0, &theirs), ADS_OK) << LastError().text;
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  AdsHandle mine = Open("T");
  ASSERT_EQ(AdsLockRecord(mine, 1), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(mine, 2), ADS_OK);
  enginetest::SetField(mine, "NAME", "x");
  ASSERT_EQ(AdsWriteRecord(mine), ADS_OK);
  AppendRecord(mine, {{"ID", "3"}});
  ASSERT_EQ(AdsCloseTable(mine), ADS_OK);

  EXPECT_EQ(AdsLockRecord(theirs, 1), ADS_OK) << "a lock of the closed cursor's own is gone";
  // Released again, so that theirs holds no lock of its own on record 1 while the transaction goes
  // on.
  EXPECT_EQ(AdsUnlockRecord(theirs, 1), ADS_OK);
  EXPECT_EQ(AdsLockRecord(theirs, 2), ADS_E_RECORD_LOCKED) << "a record changed stays locked";
  // A cursor of the connection opened later may change those records again.
  mine = Open("T");
  ASSERT_EQ(AdsGotoRecord(mine, 2), ADS_OK);
  enginetest::SetField(mine, "NAME", "y");
  EXPECT_EQ(AdsWriteRecord(mine), ADS_OK) << LastError().text;

  // The rollback frees records 1 and 2 for theirs and undoes the appended record 3 and both name
  // changes, x and y.
  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK);
  for (uint32_t recno : {1u, 2u}) {
    EXPECT_EQ(AdsLockRecord(theirs, recno), ADS_OK) << "record " << recno;
  }
  EXPECT_EQ(All(connection_), original_);
  AdsDisconnect(other);
}

}  // namespace
