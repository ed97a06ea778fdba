// The index layer of the engine side by side with plain SQLite with an index, in one run.
//
// Both build the same 1,000,000-record table (ID integer, NAME text of unique keys in an order
// unrelated to record numbers, CITY one of five texts, AMOUNT, NOTE) with indexes on NAME and
// CITY, then measure:
//   seek           AdsSeek of a random NAME (text key, hard seek) + AdsGetField of ID, for
//                  100,000 keys   vs   SELECT * FROM t WHERE name = ?, reading id
//   walk           AdsSeek (soft) to a random NAME, then 1,000 steps of AdsGetField + AdsSkip
//                  through the NAME index, 100 times   vs   SELECT * FROM t WHERE name >= ?
//                  ORDER BY name LIMIT 1000, reading name
// A seek or a move makes a whole record current, so SQLite reads whole rows too (selecting
// only indexed columns would let it answer from the index alone).
//   filtered_scan  AdsSetAOF "CITY = 'Bangkok'" and a walk of the 200,000 visible records in
//                  record order with AdsGetField of NAME   vs   SELECT name FROM t WHERE
//                  city = 'Bangkok'
// The engine opens the table exclusively and SQLite runs in exclusive locking mode. Files live
// on /dev/shm when there is one. After the measurements one line per pair is printed:
// "ratio NAME VALUE goal GOAL" with VALUE = engine time / SQLite time (best of the runs).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "client_engine.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Check;
using benchsupport::CheckSql;
using benchsupport::Record;
using benchsupport::Timed;

constexpr int kRecords = 1000000;
constexpr int kSeeks = 100000;
constexpr int kWalks = 100;
constexpr int kWalkLength = 1000;
constexpr const char* kFields =
    "ID,Integer;NAME,Character,30;CITY,Character,20;AMOUNT,Double;NOTE,Character,40";
constexpr const char* kCities[] = {"Singapore", "Kuala Lumpur", "Jakarta", "Bangkok", "Manila"};
constexpr const char* kFilter = "CITY = 'Bangkok'";
constexpr int kFilteredRecords = kRecords / 5;

struct Context {
  std::string folder;
  std::string sqlitePath;
  AdsHandle connection = 0;
  std::vector<std::string> seekKeys;
  std::vector<std::string> walkKeys;
  benchsupport::Times engineSeconds;
  benchsupport::Times peerSeconds;
};

Context& Shared() {
  static Context context;
  return context;
}

// Unique names whose order has nothing to do with the record numbers.
std::string NameOf(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Name %07d", static_cast<int>((i * 7919LL) % kRecords));
  return name;
}

AdsHandle OpenTable() {
  AdsHandle table = 0;
  Check(AdsOpenTable(Shared().connection, "people", nullptr, ADS_TABLE_ADT, 0, 0, 1,
                     ADS_OPEN_EXCLUSIVE, &table),
        "open");
  return table;
}

AdsHandle IndexOf(AdsHandle table, const char* tag) {
  AdsHandle index = 0;
  Check(AdsGetIndexHandle(table, tag, &index), "index handle");
  return index;
}

void SetText(AdsHandle table, uint16_t field, const std::string& text) {
  Check(AdsSetField(table, ADS_FIELD(field), text.data(), static_cast<uint32_t>(text.size())),
        "set");
}

void BuildEngineTable() {
  Check(AdsCreateTable(Shared().connection, "people", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                       kFields, nullptr),
        "create");
  const AdsHandle table = OpenTable();
  for (int i = 0; i < kRecords; ++i) {
    Check(AdsAppendRecord(table), "append");
    const int32_t id = i;
    Check(AdsSetFieldRaw(table, ADS_FIELD(1), &id, sizeof id), "id");
    SetText(table, 2, NameOf(i));
    SetText(table, 3, kCities[i % 5]);
    const double amount = i * 0.25;
    Check(AdsSetFieldRaw(table, ADS_FIELD(4), &amount, sizeof amount), "amount");
    SetText(table, 5, "Note " + std::to_string(i));
    Check(AdsWriteRecord(table), "write");
  }
  Check(AdsCreateIndex(table, nullptr, "NAME", "NAME", nullptr, 0, nullptr), "index name");
  Check(AdsCreateIndex(table, nullptr, "CITY", "CITY", nullptr, 0, nullptr), "index city");
  Check(AdsCloseTable(table), "close");
}

sqlite3* OpenPeer() {
  sqlite3* db = nullptr;
  CheckSql(sqlite3_open(Shared().sqlitePath.c_str(), &db), db, "open");
  CheckSql(sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr), db,
           "locking mode");
  return db;
}

void BuildPeerTable() {
  sqlite3* db = OpenPeer();
  CheckSql(sqlite3_exec(db,
                        "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount REAL,"
                        " note TEXT); BEGIN",
                        nullptr, nullptr, nullptr),
           db, "create");
  sqlite3_stmt* insert = nullptr;
  CheckSql(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?)", -1, &insert, nullptr), db,
           "prepare");
  for (int i = 0; i < kRecords; ++i) {
    const std::string name = NameOf(i);
    const std::string note = "Note " + std::to_string(i);
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, kCities[i % 5], -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, i * 0.25);
    sqlite3_bind_text(insert, 5, note.data(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
    CheckSql(sqlite3_step(insert), db, "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  CheckSql(
      sqlite3_exec(db, "COMMIT; CREATE INDEX t_name ON t(name); CREATE INDEX t_city ON t(city)",
                   nullptr, nullptr, nullptr),
      db, "index");
  sqlite3_close(db);
}

void EngineSeek(benchmark::State& state) {
  const AdsHandle table = OpenTable();
  const AdsHandle byName = IndexOf(table, "NAME");
  char id[16];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (const std::string& key : Shared().seekKeys) {
        uint16_t found = 0;
        Check(AdsSeek(byName, key.data(), static_cast<uint32_t>(key.size()), ADS_KEY_TEXT,
                      ADS_SEEK_HARD, &found),
              "seek");
        if (found == 0) std::exit(2);
        uint32_t length = sizeof id;
        Check(AdsGetField(table, ADS_FIELD(1), id, &length, ADS_TRIM_NONE), "get field");
        benchmark::DoNotOptimize(id);
      }
    });
    Record(Shared().engineSeconds, "seek", seconds);
  }
  Check(AdsCloseTable(table), "close");
}

void PeerSeek(benchmark::State& state) {
  sqlite3* db = OpenPeer();
  sqlite3_stmt* select = nullptr;
  CheckSql(sqlite3_prepare_v2(db, "SELECT * FROM t WHERE name = ?", -1, &select, nullptr), db,
           "prepare");
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (const std::string& key : Shared().seekKeys) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW) std::exit(2);
        benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
        sqlite3_reset(select);
      }
    });
    Record(Shared().peerSeconds, "seek", seconds);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

void EngineWalk(benchmark::State& state) {
  const AdsHandle table = OpenTable();
  const AdsHandle byName = IndexOf(table, "NAME");
  char name[64];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (const std::string& key : Shared().walkKeys) {
        uint16_t found = 0;
        Check(AdsSeek(byName, key.data(), static_cast<uint32_t>(key.size()), ADS_KEY_TEXT,
                      ADS_SEEK_SOFT, &found),
              "seek");
        for (int step = 0; step < kWalkLength; ++step) {
          uint32_t length = sizeof name;
          Check(AdsGetField(table, ADS_FIELD(2), name, &length, ADS_TRIM_NONE), "get field");
          benchmark::DoNotOptimize(name);
          Check(AdsSkip(byName, 1), "skip");
        }
      }
    });
    Record(Shared().engineSeconds, "walk", seconds);
  }
  Check(AdsCloseTable(table), "close");
}

void PeerWalk(benchmark::State& state) {
  sqlite3* db = OpenPeer();
  sqlite3_stmt* select = nullptr;
  CheckSql(sqlite3_prepare_v2(db, "SELECT * FROM t WHERE name >= ? ORDER BY name LIMIT 1000", -1,
                              &select, nullptr),
           db, "prepare");
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (const std::string& key : Shared().walkKeys) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int steps = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
          benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
          ++steps;
        }
        if (steps != kWalkLength) std::exit(2);
        sqlite3_reset(select);
      }
    });
    Record(Shared().peerSeconds, "walk", seconds);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

void EngineFilteredScan(benchmark::State& state) {
  const AdsHandle table = OpenTable();
  char name[64];
  for (auto _ : state) {
    int seen = 0;
    const double seconds = Timed([&] {
      Check(AdsSetAOF(table, kFilter, ADS_AOF_RESOLVE_DYNAMIC), "set AOF");
      Check(AdsGotoTop(table), "top");
      for (;;) {
        uint16_t eof = 0;
        Check(AdsAtEOF(table, &eof), "eof");
        if (eof != 0) break;
        uint32_t length = sizeof name;
        Check(AdsGetField(table, ADS_FIELD(2), name, &length, ADS_TRIM_NONE), "get field");
        benchmark::DoNotOptimize(name);
        ++seen;
        Check(AdsSkip(table, 1), "skip");
      }
      Check(AdsClearAOF(table), "clear AOF");
    });
    if (seen != kFilteredRecords) std::exit(2);
    Record(Shared().engineSeconds, "filtered_scan", seconds);
  }
  Check(AdsCloseTable(table), "close");
}

void PeerFilteredScan(benchmark::State& state) {
  sqlite3* db = OpenPeer();
  sqlite3_stmt* select = nullptr;
  CheckSql(
      sqlite3_prepare_v2(db, "SELECT name FROM t WHERE city = 'Bangkok'", -1, &select, nullptr), db,
      "prepare");
  for (auto _ : state) {
    int seen = 0;
    const double seconds = Timed([&] {
      while (sqlite3_step(select) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
        ++seen;
      }
      sqlite3_reset(select);
    });
    if (seen != kFilteredRecords) std::exit(2);
    Record(Shared().peerSeconds, "filtered_scan", seconds);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  Context& context = Shared();
  context.folder = benchsupport::MakeBenchFolder("index-bench");
  context.sqlitePath = context.folder + "/peer.db";
  Check(AdsConnect60(context.folder.c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0,
                     &context.connection),
        "connect");
  BuildEngineTable();
  BuildPeerTable();
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  for (int i = 0; i < kSeeks; ++i)
    context.seekKeys.push_back(NameOf(pick(random)));
  std::uniform_int_distribution<int> start(0, kRecords - kWalkLength - 1);
  for (int i = 0; i < kWalks; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Name %07d", start(random));
    context.walkKeys.push_back(key);
  }

  const auto unit = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("seek/engine", EngineSeek)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("seek/sqlite", PeerSeek)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("walk/engine", EngineWalk)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("walk/sqlite", PeerWalk)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("filtered_scan/engine", EngineFilteredScan)
      ->Iterations(3)
      ->Unit(unit);
  benchmark::RegisterBenchmark("filtered_scan/sqlite", PeerFilteredScan)->Iterations(3)->Unit(unit);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  benchsupport::PrintRatios(context.engineSeconds, context.peerSeconds,
                            {{"seek", 2.0}, {"walk", 2.0}, {"filtered_scan", 2.0}});
  AdsDisconnect(context.connection);
  fs::remove_all(context.folder);
  return 0;
}
