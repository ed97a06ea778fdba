// SQL statements of the engine side by side with the same statements in plain SQLite, in one run.
//
// Both hold the same 100,000-row table (ID integer with an index, NAME text, AMOUNT double,
// QTY small integer) and run:
//   point_select  "SELECT NAME FROM bench WHERE ID = ?" prepared once and run for 10,000 random
//                 keys, each run reading its row: AdsSetDouble + AdsExecuteSQL + AdsGetField +
//                 AdsCloseTable   vs   bind + step + column + reset
//   aggregate     "SELECT COUNT(*), SUM(AMOUNT), AVG(QTY), MAX(NAME) FROM bench" over the whole
//                 table, reading the one result row
//   insert        10,000 rows by a prepared "INSERT INTO ins VALUES (?, ?, ?, ?)" inside one
//                 transaction: AdsBeginTransaction, 4 parameter setters + AdsExecuteSQL per row,
//                 AdsCommitTransaction   vs   BEGIN, bind + step + reset per row, COMMIT
// The files live on a memory file system (/dev/shm) when there is one, so that both sides
// measure their own work rather than the disk's flush latency. After the measurements one line
// per pair is printed: "ratio NAME VALUE goal GOAL" with VALUE = engine time / SQLite time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "client_engine.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Check;
using benchsupport::Record;
using benchsupport::Timed;

// Row count of the bench table. Lookup keys are drawn from 1..kRows, so every key names a row that
// Fill inserted.
constexpr int kRows = 100000;
constexpr int kLookups = 10000;
// Rows inserted per timed pass. Each pass inserts IDs 1..kInserts again and nothing deletes them,
// so the ins table grows by this many rows on each side with every iteration.
constexpr int kInserts = 10000;

// State shared by main, Fill and the benchmark functions. The single SQLite connection in peer is
// opened in main, used by every peer function through CheckPeer and ExecPeer, and closed only
// after the ratios are printed.
struct Context {
  std::string folder;
  AdsHandle connection = 0;
  sqlite3* peer = nullptr;
  std::vector<int> keys;
  benchsupport::Times engineSeconds;
  benchsupport::Times peerSeconds;
};

// A function-local static, so every caller reaches the same Context, which is built on the first
// call.
Context& Shared() {
  static Context context;
  return context;
}

// Reports errors against the shared connection, so it only gives a useful message once main has
// opened peer.
void CheckPeer(int result, const char* what) {
  benchsupport::CheckSql(result, Shared().peer, what);
}

// Yields "Name 1" up to "Name 100000". Text ordering puts "Name 99999" above "Name 100000", and
// that decides what MAX(NAME) returns on both sides.
std::string NameOf(int i) {
  return "Name " + std::to_string(i);
}

// The SQL text doubles as the failure label. The caller owns the returned handle and must release
// it with AdsCloseSQLStatement.
AdsHandle NewStatement(const char* sql) {
  AdsHandle statement = 0;
  Check(AdsCreateSQLStatement(Shared().connection, &statement), "statement");
  Check(AdsPrepareSQL(statement, sql), sql);
  return statement;
}

// For statements that return no rows: a null cursor pointer is passed and the statement is closed
// right away.
void RunEngine(const char* sql) {
  const AdsHandle statement = NewStatement(sql);
  Check(AdsExecuteSQL(statement, nullptr), sql);
  AdsCloseSQLStatement(statement);
}

void ExecPeer(const char* sql) {
  CheckPeer(sqlite3_exec(Shared().peer, sql, nullptr, nullptr, nullptr), sql);
}

// Fills both tables with the same rows: the engine's through one SQL transaction.
void Fill() {
  // bench and ins share one schema. bench is filled here for the reads, while ins starts empty and
  // receives the rows of the insert measurement.
  Check(AdsCreateTable(Shared().connection, "bench", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                       "ID,Integer;NAME,Character,30;AMOUNT,Double;QTY,ShortInteger", nullptr),
        "create");
  Check(AdsCreateTable(Shared().connection, "ins", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                       "ID,Integer;NAME,Character,30;AMOUNT,Double;QTY,ShortInteger", nullptr),
        "create");
  // No constraints are declared on these SQLite tables, so the repeated IDs of later insert passes
  // are accepted.
  ExecPeer("CREATE TABLE bench(ID INTEGER, NAME TEXT, AMOUNT REAL, QTY INTEGER)");
  ExecPeer("CREATE TABLE ins(ID INTEGER, NAME TEXT, AMOUNT REAL, QTY INTEGER)");
  // Prepared once and reused for all kRows rows, with only the parameters changing per row.
  const AdsHandle insert = NewStatement("INSERT INTO bench VALUES (?, ?, ?, ?)");
  sqlite3_stmt* peerInsert = nullptr;
  CheckPeer(sqlite3_prepare_v2(Shared().peer, "INSERT INTO bench VALUES (?, ?, ?, ?)", -1,
                               &peerInsert, nullptr),
            "prepare");
  // Both transactions open before the loop, so each side commits the whole load once instead of
  // once per row.
  Check(AdsBeginTransaction(Shared().connection), "begin");
  ExecPeer("BEGIN");
  for (int i = 1; i <= kRows; ++i) {
    const std::string name = NameOf(i);
    // AdsSetDouble is used for the integer parameters too. QTY gets i % 1000, which stays in
    // 0..999, within a short integer.
    Check(AdsSetDouble(insert, ADS_FIELD(1), i), "id");
    Check(AdsSetString(insert, ADS_FIELD(2), name.c_str(), static_cast<uint32_t>(name.size())),
          "name");
    Check(AdsSetDouble(insert, ADS_FIELD(3), i * 1.25), "amount");
    Check(AdsSetDouble(insert, ADS_FIELD(4), i % 1000), "qty");
    Check(AdsExecuteSQL(insert, nullptr), "insert");
    sqlite3_bind_int(peerInsert, 1, i);
    // SQLITE_STATIC is enough here because name stays alive until after the step that reads it.
    sqlite3_bind_text(peerInsert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_double(peerInsert, 3, i * 1.25);
    sqlite3_bind_int(peerInsert, 4, i % 1000);
    CheckPeer(sqlite3_step(peerInsert), "insert");
    // Reset makes the statement runnable again for the next row. The old bindings stay until the
    // next iteration overwrites all four.
    sqlite3_reset(peerInsert);
  }
  Check(AdsCommitTransaction(Shared().connection), "commit");
  ExecPeer("COMMIT");
  sqlite3_finalize(peerInsert);
  AdsCloseSQLStatement(insert);
  // Both ID indexes are built after the load, so the rows go in without per-row index upkeep. The
  // point-select lookups by ID run against these indexes.
  RunEngine("CREATE INDEX BYID ON bench (ID)");
  ExecPeer("CREATE INDEX byid ON bench(ID)");
}

void EnginePointSelect(benchmark::State& state) {
  // Prepared outside the timed loop, so only parameter setting, execution, reading and cursor
  // closing are timed.
  const AdsHandle select = NewStatement("SELECT NAME FROM bench WHERE ID = ?");
  char name[64];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (int key : Shared().keys) {
        Check(AdsSetDouble(select, ADS_FIELD(1), key), "key");
        AdsHandle cursor = 0;
        // Each execution hands back a new cursor that is read like a table. It is closed before
        // the next key is run, so cursors never pile up.
        Check(AdsExecuteSQL(select, &cursor), "select");
        uint32_t length = sizeof name;
        // length goes in as the buffer size. ADS_TRIM_RIGHT drops the padding of the 30-character
        // field.
        Check(AdsGetField(cursor, "NAME", name, &length, ADS_TRIM_RIGHT), "name");
        Check(AdsCloseTable(cursor), "close");
      }
    });
    Record(Shared().engineSeconds, "point_select", seconds);
  }
  AdsCloseSQLStatement(select);
}

void PeerPointSelect(benchmark::State& state) {
  sqlite3_stmt* select = nullptr;
  CheckPeer(sqlite3_prepare_v2(Shared().peer, "SELECT NAME FROM bench WHERE ID = ?", -1, &select,
                               nullptr),
            "prepare");
  // Sums the byte lengths of the names read and is passed to DoNotOptimize afterwards, so the
  // column reads cannot be optimised away.
  size_t total = 0;
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (int key : Shared().keys) {
        sqlite3_bind_int(select, 1, key);
        // Every key lies in 1..kRows, so each step finds its row.
        CheckPeer(sqlite3_step(select), "select");
        total += static_cast<size_t>(sqlite3_column_bytes(select, 0));
        sqlite3_reset(select);
      }
    });
    Record(Shared().peerSeconds, "point_select", seconds);
  }
  benchmark::DoNotOptimize(total);
  sqlite3_finalize(select);
}

// The same text runs on both sides and scans the whole table, returning a single row.
constexpr const char* kAggregate = "SELECT COUNT(*), SUM(AMOUNT), AVG(QTY), MAX(NAME) FROM bench";

void EngineAggregate(benchmark::State& state) {
  const AdsHandle select = NewStatement(kAggregate);
  char text[64];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      AdsHandle cursor = 0;
      Check(AdsExecuteSQL(select, &cursor), "aggregate");
      uint32_t length = sizeof text;
      // Only the second result column, SUM(AMOUNT), is fetched, as text. The other aggregates are
      // still computed by the statement.
      Check(AdsGetField(cursor, ADS_FIELD(2), text, &length, ADS_TRIM_RIGHT), "sum");
      Check(AdsCloseTable(cursor), "close");
    });
    Record(Shared().engineSeconds, "aggregate", seconds);
  }
  AdsCloseSQLStatement(select);
}

void PeerAggregate(benchmark::State& state) {
  sqlite3_stmt* select = nullptr;
  CheckPeer(sqlite3_prepare_v2(Shared().peer, kAggregate, -1, &select, nullptr), "prepare");
  double sum = 0;
  for (auto _ : state) {
    const double seconds = Timed([&] {
      CheckPeer(sqlite3_step(select), "aggregate");
      // Column index 1 is zero-based, so it is the same SUM column that the engine reads as field
      // 2.
      sum += sqlite3_column_double(select, 1);
      sqlite3_reset(select);
    });
    Record(Shared().peerSeconds, "aggregate", seconds);
  }
  benchmark::DoNotOptimize(sum);
  sqlite3_finalize(select);
}

void EngineInsert(benchmark::State& state) {
  const AdsHandle insert = NewStatement("INSERT INTO ins VALUES (?, ?, ?, ?)");
  for (auto _ : state) {
    const double seconds = Timed([&] {
      // Begin and commit lie inside the timed work, so the commit cost of each pass is measured.
      Check(AdsBeginTransaction(Shared().connection), "begin");
      for (int i = 1; i <= kInserts; ++i) {
        const std::string name = NameOf(i);
        Check(AdsSetDouble(insert, ADS_FIELD(1), i), "id");
        Check(AdsSetString(insert, ADS_FIELD(2), name.c_str(), static_cast<uint32_t>(name.size())),
              "name");
        Check(AdsSetDouble(insert, ADS_FIELD(3), i * 1.25), "amount");
        Check(AdsSetDouble(insert, ADS_FIELD(4), i % 1000), "qty");
        Check(AdsExecuteSQL(insert, nullptr), "insert");
      }
      Check(AdsCommitTransaction(Shared().connection), "commit");
    });
    Record(Shared().engineSeconds, "insert", seconds);
  }
  AdsCloseSQLStatement(insert);
}

void PeerInsert(benchmark::State& state) {
  sqlite3_stmt* insert = nullptr;
  CheckPeer(sqlite3_prepare_v2(Shared().peer, "INSERT INTO ins VALUES (?, ?, ?, ?)", -1, &insert,
                               nullptr),
            "prepare");
  for (auto _ : state) {
    const double seconds = Timed([&] {
      // As on the engine side, BEGIN and COMMIT are timed together with the 10,000 inserts.
      ExecPeer("BEGIN");
      for (int i = 1; i <= kInserts; ++i) {
        const std::string name = NameOf(i);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 3, i * 1.25);
        sqlite3_bind_int(insert, 4, i % 1000);
        CheckPeer(sqlite3_step(insert), "insert");
        sqlite3_reset(insert);
      }
      ExecPeer("COMMIT");
    });
    Record(Shared().peerSeconds, "insert", seconds);
  }
  sqlite3_finalize(insert);
}

}  // namespace

// The order matters. The folder and connection come first, the peer must be open before Fill uses
// CheckPeer, and Fill must finish before any benchmark reads bench.
int main(int argc, char** argv) {
  Context& context = Shared();
  context.folder = benchsupport::MakeBenchFolder("sql-bench");
  Check(AdsConnect60(context.folder.c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0,
                     &context.connection),
        "connect");
  // Returns 1 without a message if SQLite cannot open its file.
  if (sqlite3_open((context.folder + "/peer.db").c_str(), &context.peer) != SQLITE_OK) return 1;
  // A fixed seed gives the same 10,000 keys on every run, so both sides look up identical IDs.
  std::mt19937 random(4321);
  std::uniform_int_distribution<int> pick(1, kRows);
  for (int i = 0; i < kLookups; ++i)
    context.keys.push_back(pick(random));
  Fill();

  const auto unit = benchmark::kMillisecond;
  // Three passes per benchmark. Record keeps the fastest of them, and that is the time that enters
  // the ratio.
  benchmark::RegisterBenchmark("point_select/engine", EnginePointSelect)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("point_select/sqlite", PeerPointSelect)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("aggregate/engine", EngineAggregate)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("aggregate/sqlite", PeerAggregate)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("insert/engine", EngineInsert)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("insert/sqlite", PeerInsert)->Iterations(3)->Unit(unit);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Pairs appear in this order. A name missing on either side is skipped by PrintRatios.
  benchsupport::PrintRatios(context.engineSeconds, context.peerSeconds,
                            {{"point_select", 2.0}, {"aggregate", 3.0}, {"insert", 2.0}});
  sqlite3_close(context.peer);
  AdsDisconnect(context.connection);
  // Deletes both sides' files along with the folder.
  fs::remove_all(context.folder);
  return 0;
}
