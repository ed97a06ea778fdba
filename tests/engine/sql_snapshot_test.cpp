// Queries read each table in one read transaction for the whole statement: whatever way a query
// ends, its tables are free again afterwards for other connections' writers and for the
// connection's own transaction.
#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"
#include "sql_test_support.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::LastError;
using sqltest::Execute;
using sqltest::Query;
using sqltest::Rows;

// name becomes the test-name suffix through the lambda below; succeeds chooses whether RunQuery
// demands ADS_OK or accepts any other result.
struct QueryCase {
  const char* name;
  const char* sql;
  bool succeeds;
};

class SqlSnapshots : public enginetest::TableFixture,
                     public ::testing::WithParamInterface<QueryCase> {
 protected:
  // Leaves T with records for IDs 1 and 2 and an index on ID, with no cursor of the fixture's own
  // still open.
  SqlSnapshots() {
    Create("T", "ID,Integer;NAME,Character,10");
    const AdsHandle table = Open("T");
    AppendRecord(table, {{"ID", "1"}, {"NAME", "one"}});
    AppendRecord(table, {{"ID", "2"}, {"NAME", "two"}});
    AdsCloseTable(table);
    EXPECT_EQ(Execute(connection_, "CREATE INDEX BYID ON T (ID)"), ADS_OK) << LastError().text;
  }

  // A failed ASSERT here returns only from RunQuery, and the calling test goes on.
  void RunQuery() {
    const QueryCase& query = GetParam();
    const uint32_t result = Execute(connection_, query.sql);
    if (query.succeeds) {
      ASSERT_EQ(result, ADS_OK) << LastError().text;
    } else {
      ASSERT_NE(result, ADS_OK);
    }
  }
};

// The other connection is opened before the query runs, so its update can succeed only if the
// ended query freed T.
TEST_P(SqlSnapshots, OtherConnectionsWriteTheTablesOnceTheQueryEnded) {
  const enginetest::ScopedConnection other(folder_.Path());
  RunQuery();
  EXPECT_EQ(Execute(other.handle(), "UPDATE T SET NAME = 'theirs' WHERE ID = 2"), ADS_OK)
      << LastError().text;
  EXPECT_EQ(Query(connection_, "SELECT NAME FROM T WHERE ID = 2"), (Rows{{"theirs"}}));
}

// Inside one transaction, the connection's own cursor write and SQL update must still work after
// each query; after the commit another connection reads record 1 as mine and ID 2 as sql.
TEST_P(SqlSnapshots, TheConnectionsTransactionWritesTheTablesAfterAQueryInIt) {
  const AdsHandle table = Open("T");
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK);
  RunQuery();
  ASSERT_EQ(AdsGotoRecord(table, 1), ADS_OK);
  enginetest::SetField(table, "NAME", "mine");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK) << LastError().text;
  RunQuery();
  ASSERT_EQ(Execute(connection_, "UPDATE T SET NAME = 'sql' WHERE ID = 2"), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsCommitTransaction(connection_), ADS_OK) << LastError().text;
  const enginetest::ScopedConnection other(folder_.Path());
  EXPECT_EQ(Query(other.handle(), "SELECT NAME FROM T"), (Rows{{"mine"}, {"sql"}}));
}

// For FailingHalfWay the literal is one above the smallest 64-bit integer: minus ID 1 it reaches
// that bound, whose absolute value has no 64-bit form, and minus ID 2 it goes past it.
INSTANTIATE_TEST_SUITE_P(
    Queries, SqlSnapshots,
    ::testing::Values(QueryCase{"Scan", "SELECT COUNT(*), MAX(NAME) FROM T", true},
                      QueryCase{"IndexLookup", "SELECT NAME FROM T WHERE ID = 2", true},
                      QueryCase{"SelfJoin", "SELECT a.ID FROM T a JOIN T b ON a.ID < b.ID", true},
                      QueryCase{"FailingHalfWay",
                                "SELECT ID, abs(-9223372036854775807 - ID) FROM T", false}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

}  // namespace
