// The table layer of the engine side by side with plain SQLite on the same data, in one run.
//
// Both build the same 100,000-record table of twelve fields of mixed types and then read it.
// Each engine step is measured against the equivalent plain-SQLite work:
//   append       AdsAppendRecord + 12 field sets + AdsWriteRecord per record, each record its
//                own transaction   vs   one INSERT per record in autocommit mode
//   scan         AdsGotoTop, then AdsSkip + AdsGetRecord + AdsAtEOF per record (exclusive open,
//                as the maintenance utility opens tables)   vs   SELECT * stepping every row
//                and reading its twelve columns
//   scan_shared  the same scan on a shared open, which checks for other users' changes at
//                every move
//   random_read  AdsGotoRecord + AdsGetField of a text field for 100,000 random record
//                numbers   vs   SELECT name FROM t WHERE id = ? for the same numbers
//   encryption   AdsEncryptTable + AdsDecryptTable of the whole table   vs   libsodium
//                XChaCha20-Poly1305 sealing and opening the same record images in memory
// Where the engine holds the table exclusively, plain SQLite runs in exclusive locking mode too
// (the engine does so for exclusive opens); the shared scan is compared with SQLite in its
// normal locking mode. The files live on a memory file system (/dev/shm) when there is one, so
// that both sides measure their own work rather than the disk's flush latency. After the
// measurements one line per pair is printed: "ratio NAME VALUE goal GOAL" with VALUE = engine time
// / SQLite time.
#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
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

// Record count. It is also how many random reads are drawn, and the count each scan must see or
// the program exits with 2.
constexpr int kRecords = 100000;
// Twelve fields. The field numbers 1..12 used in AppendEngineRecord follow this order, from ID to
// NOTE.
constexpr const char* kFields =
    "ID,Integer;NAME,Character,30;CITY,Character,20;AMOUNT,Numeric,12,2;PRICE,Double;"
    "QTY,ShortInteger;BORN,Date;ACTIVE,Logical;STAMP,TimeStamp;CODE,Character,10;"
    "BALANCE,Money;NOTE,Character,40";
// Record i gets kCities[i % 5].
constexpr const char* kCities[] = {"Singapore", "Kuala Lumpur", "Jakarta", "Bangkok", "Manila"};

// One record's values in memory. day and milliseconds together make the STAMP field on the engine
// side and are two separate columns in SQLite.
struct Values {
  int32_t id;
  std::string name;
  std::string city;
  double amount;
  double price;
  int16_t qty;
  int32_t born;
  bool active;
  int32_t day;
  int32_t milliseconds;
  std::string code;
  int64_t balance;
  std::string note;
};

// Builds prefix followed by the decimal i, for example ("C", 7) gives "C7".
std::string Numbered(const char* prefix, int i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

// Deterministic per i, so both sides store identical data. For i = 7: Jakarta, amount 8.75, price
// 3.75, qty 7, born 2440007, inactive, day 2450007, 7000 ms, code "C7", balance 70000.
Values ValuesOf(int i) {
  return {i,
          Numbered("Name ", i),
          kCities[i % 5],
          i * 1.25,
          i * 0.5 + 0.25,
          static_cast<int16_t>(i % 1000),
          2440000 + i % 20000,
          i % 2 == 0,
          2450000 + i % 5000,
          (i * 1000) % 86400000,
          Numbered("C", i % 1000),
          static_cast<int64_t>(i) * 10000,
          Numbered("Note for record ", i)};
}

// randomNumbers is filled in main before any benchmark runs. The Times maps collect the fastest
// pass of each measurement per side.
struct Context {
  std::string folder;
  std::string sqlitePath;
  AdsHandle connection = 0;
  std::vector<uint32_t> randomNumbers;
  benchsupport::Times engineSeconds;
  benchsupport::Times peerSeconds;
};

Context& Shared() {
  static Context context;
  return context;
}

// options is ADS_OPEN_EXCLUSIVE for exclusive opens and 0 for the shared scan.
AdsHandle OpenTable(uint32_t options) {
  AdsHandle table = 0;
  Check(
      AdsOpenTable(Shared().connection, "bench", nullptr, ADS_TABLE_ADT, 0, 0, 1, options, &table),
      "open");
  return table;
}

// Writes the raw bytes of value. The byte count comes from T, so the argument's type decides the
// width written, such as int16_t for QTY and int64_t for BALANCE.
template <typename T>
void SetRaw(AdsHandle table, uint16_t field, T value) {
  Check(AdsSetFieldRaw(table, ADS_FIELD(field), &value, sizeof value), "set raw");
}

void SetText(AdsHandle table, uint16_t field, const std::string& text) {
  Check(AdsSetField(table, ADS_FIELD(field), text.data(), static_cast<uint32_t>(text.size())),
        "set");
}

// Fields are sent as the data components post them: strings as text, the rest as image bytes.
void AppendEngineRecord(AdsHandle table, const Values& v) {
  // Appends a blank record. All twelve fields are then set before AdsWriteRecord stores it.
  Check(AdsAppendRecord(table), "append");
  SetRaw(table, 1, v.id);
  SetText(table, 2, v.name);
  SetText(table, 3, v.city);
  char numeric[16];
  // Formats the amount as 12 right-aligned characters with two decimals, so 8.75 becomes eight
  // spaces followed by "8.75". Only those 12 bytes are passed, without the terminator.
  std::snprintf(numeric, sizeof numeric, "%12.2f", v.amount);
  Check(AdsSetFieldRaw(table, ADS_FIELD(4), numeric, 12), "numeric");
  SetRaw(table, 5, v.price);
  SetRaw(table, 6, v.qty);
  SetRaw(table, 7, v.born);
  // LOGICAL takes a single byte, 'T' or 'F'.
  SetRaw(table, 8, v.active ? 'T' : 'F');
  // The timestamp image is two 32-bit integers, the day first and the milliseconds second.
  const int32_t stamp[2] = {v.day, v.milliseconds};
  Check(AdsSetFieldRaw(table, ADS_FIELD(9), stamp, sizeof stamp), "stamp");
  SetText(table, 10, v.code);
  SetRaw(table, 11, v.balance);
  SetText(table, 12, v.note);
  Check(AdsWriteRecord(table), "write");
}

// Runs once, since it is registered with one iteration. Everything except the append loop sits
// inside PauseTiming, and the ratio uses only the Timed seconds.
void EngineAppend(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Deletes any earlier table file so the create starts fresh. A missing file is not an error.
    fs::remove(Shared().folder + "/bench.adt");
    Check(AdsCreateTable(Shared().connection, "bench", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                         kFields, nullptr),
          "create");
    // This exclusive open is what the SQLite side matches with exclusive locking mode.
    const AdsHandle table = OpenTable(ADS_OPEN_EXCLUSIVE);
    std::vector<Values> values;
    values.reserve(kRecords);
    // All values are built before timing, so string building is not counted.
    for (int i = 1; i <= kRecords; ++i)
      values.push_back(ValuesOf(i));
    state.ResumeTiming();
    const double seconds = Timed([&] {
      for (const Values& v : values)
        AppendEngineRecord(table, v);
    });
    Record(Shared().engineSeconds, "append", seconds);
    // Closing is excluded from the framework's timing as well as from the Timed figure.
    state.PauseTiming();
    Check(AdsCloseTable(table), "close");
    state.ResumeTiming();
  }
}

// With exclusive set, SQLite keeps its lock after each transaction. Without it, the default
// locking mode applies, as in the shared scan.
sqlite3* OpenPeer(bool exclusive) {
  sqlite3* db = nullptr;
  CheckSql(sqlite3_open(Shared().sqlitePath.c_str(), &db), db, "open");
  if (exclusive) {
    CheckSql(sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr), db,
             "locking mode");
  }
  return db;
}

void PeerAppend(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the old database so each pass creates the table from nothing.
    fs::remove(Shared().sqlitePath);
    sqlite3* db = OpenPeer(true);
    CheckSql(sqlite3_exec(db,
                          "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount "
                          "REAL, price REAL, qty INTEGER, born INTEGER, active INTEGER, day "
                          "INTEGER, ms INTEGER, code TEXT, balance INTEGER, note TEXT)",
                          nullptr, nullptr, nullptr),
             db, "create");
    sqlite3_stmt* insert = nullptr;
    // Without BEGIN, each step below commits on its own, matching the engine's one write per
    // record.
    CheckSql(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                                nullptr),
             db, "prepare");
    std::vector<Values> values;
    values.reserve(kRecords);
    for (int i = 1; i <= kRecords; ++i)
      values.push_back(ValuesOf(i));
    state.ResumeTiming();
    const double seconds = Timed([&] {
      for (const Values& v : values) {
        sqlite3_bind_int(insert, 1, v.id);
        // SQLITE_STATIC is enough because values outlives the whole loop.
        sqlite3_bind_text(insert, 2, v.name.data(), static_cast<int>(v.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, v.city.data(), static_cast<int>(v.city.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, v.amount);
        sqlite3_bind_double(insert, 5, v.price);
        sqlite3_bind_int(insert, 6, v.qty);
        sqlite3_bind_int(insert, 7, v.born);
        sqlite3_bind_int(insert, 8, v.active ? 1 : 0);
        sqlite3_bind_int(insert, 9, v.day);
        sqlite3_bind_int(insert, 10, v.milliseconds);
        sqlite3_bind_text(insert, 11, v.code.data(), static_cast<int>(v.code.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insert, 12, v.balance);
        sqlite3_bind_text(insert, 13, v.note.data(), static_cast<int>(v.note.size()),
                          SQLITE_STATIC);
        CheckSql(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
      }
    });
    Record(Shared().peerSeconds, "append", seconds);
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// Serves both the exclusive and the shared scan. name picks the entry in Record. The table must
// already hold kRecords records, since the count is checked after the loop.
void EngineScan(benchmark::State& state, uint32_t options, const char* name) {
  const AdsHandle table = OpenTable(options);
  uint32_t length = 0;
  // The record length sizes a buffer that is reused for every record.
  Check(AdsGetRecordLength(table, &length), "record length");
  std::vector<uint8_t> image(length);
  for (auto _ : state) {
    int seen = 0;
    const double seconds = Timed([&] {
      // EOF is tested before each read, so an empty table reads nothing and then fails the count
      // check.
      Check(AdsGotoTop(table), "top");
      for (;;) {
        uint16_t eof = 0;
        Check(AdsAtEOF(table, &eof), "eof");
        if (eof != 0) break;
        // Reset to the full buffer size before every call, since the call gets it by pointer.
        uint32_t size = length;
        Check(AdsGetRecord(table, image.data(), &size), "get record");
        benchmark::DoNotOptimize(image.data());
        ++seen;
        Check(AdsSkip(table, 1), "skip");
      }
    });
    if (seen != kRecords) std::exit(2);
    Record(Shared().engineSeconds, name, seconds);
  }
  Check(AdsCloseTable(table), "close");
}

// Reads every column. The timestamp comes back as its two columns, day and ms.
void PeerScan(benchmark::State& state, bool exclusive, const char* name) {
  sqlite3* db = OpenPeer(exclusive);
  sqlite3_stmt* select = nullptr;
  CheckSql(sqlite3_prepare_v2(db, "SELECT * FROM t", -1, &select, nullptr), db, "prepare");
  for (auto _ : state) {
    int seen = 0;
    const double seconds = Timed([&] {
      while (sqlite3_step(select) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(select, 2));
        benchmark::DoNotOptimize(sqlite3_column_double(select, 3));
        benchmark::DoNotOptimize(sqlite3_column_double(select, 4));
        benchmark::DoNotOptimize(sqlite3_column_int(select, 5));
        benchmark::DoNotOptimize(sqlite3_column_int(select, 6));
        benchmark::DoNotOptimize(sqlite3_column_int(select, 7));
        benchmark::DoNotOptimize(sqlite3_column_int(select, 8));
        benchmark::DoNotOptimize(sqlite3_column_int(select, 9));
        benchmark::DoNotOptimize(sqlite3_column_text(select, 10));
        benchmark::DoNotOptimize(sqlite3_column_int64(select, 11));
        benchmark::DoNotOptimize(sqlite3_column_text(select, 12));
        ++seen;
      }
      // Reset inside the timed work so the next pass starts from the first row.
      sqlite3_reset(select);
    });
    if (seen != kRecords) std::exit(2);
    Record(Shared().peerSeconds, name, seconds);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

// Numbers fall in 1..kRecords and may repeat, so some records are read more than once.
void EngineRandomRead(benchmark::State& state) {
  const AdsHandle table = OpenTable(ADS_OPEN_EXCLUSIVE);
  char name[64];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (uint32_t number : Shared().randomNumbers) {
        Check(AdsGotoRecord(table, number), "goto");
        uint32_t length = sizeof name;
        Check(AdsGetField(table, ADS_FIELD(2), name, &length, ADS_TRIM_RIGHT), "get field");
        benchmark::DoNotOptimize(name);
      }
    });
    Record(Shared().engineSeconds, "random_read", seconds);
  }
  Check(AdsCloseTable(table), "close");
}

void PeerRandomRead(benchmark::State& state) {
  // id is the INTEGER PRIMARY KEY, holding 1..kRecords as inserted, so every picked number finds a
  // row.
  sqlite3* db = OpenPeer(true);
  sqlite3_stmt* select = nullptr;
  CheckSql(sqlite3_prepare_v2(db, "SELECT name FROM t WHERE id = ?", -1, &select, nullptr), db,
           "prepare");
  char name[64];
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (uint32_t number : Shared().randomNumbers) {
        sqlite3_bind_int(select, 1, static_cast<int>(number));
        CheckSql(sqlite3_step(select), db, "select");
        // Names are at most 11 bytes ("Name 100000"), well inside the 64-byte buffer. The length
        // comes from the column itself.
        const int length = sqlite3_column_bytes(select, 0);
        std::memcpy(name, sqlite3_column_text(select, 0), static_cast<size_t>(length));
        benchmark::DoNotOptimize(name);
        sqlite3_reset(select);
      }
    });
    Record(Shared().peerSeconds, "random_read", seconds);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

void EngineEncryption(benchmark::State& state) {
  const AdsHandle table = OpenTable(ADS_OPEN_EXCLUSIVE);
  // The password is set once. Each pass then encrypts and decrypts, leaving the table decrypted
  // for the next pass.
  Check(AdsEnableEncryption(table, "benchmark password"), "password");
  for (auto _ : state) {
    const double seconds = Timed([&] {
      Check(AdsEncryptTable(table), "encrypt");
      Check(AdsDecryptTable(table), "decrypt");
    });
    Record(Shared().engineSeconds, "encryption", seconds);
  }
  Check(AdsCloseTable(table), "close");
}

void PeerEncryption(benchmark::State& state) {
  // The record images exactly as the engine stores them.
  const AdsHandle table = OpenTable(ADS_OPEN_EXCLUSIVE);
  uint32_t length = 0;
  Check(AdsGetRecordLength(table, &length), "record length");
  // One contiguous buffer, with record i at offset i × length.
  std::vector<uint8_t> images(static_cast<size_t>(length) * kRecords);
  Check(AdsGotoTop(table), "top");
  for (int i = 0; i < kRecords; ++i) {
    uint32_t size = length;
    Check(AdsGetRecord(table, images.data() + static_cast<size_t>(i) * length, &size), "get");
    Check(AdsSkip(table, 1), "skip");
  }
  Check(AdsCloseTable(table), "close");
  // A fresh random key each run. Only round-trip speed and correctness are checked, so the key is
  // never kept.
  unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  crypto_aead_xchacha20poly1305_ietf_keygen(key);
  // Each sealed record is laid out as nonce, then ciphertext, then tag. For XChaCha20-Poly1305
  // that is length + 24 + 16 bytes.
  const size_t sealedLength = length + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                              crypto_aead_xchacha20poly1305_ietf_ABYTES;
  std::vector<uint8_t> sealed(sealedLength * kRecords);
  std::vector<uint8_t> opened(images.size());
  for (auto _ : state) {
    const double seconds = Timed([&] {
      for (int i = 0; i < kRecords; ++i) {
        uint8_t* out = sealed.data() + i * sealedLength;
        // A new random nonce per record, written at the front of its slot. The encrypt call below
        // reads the nonce back from out.
        randombytes_buf(out, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
        // The ciphertext length pointer and the additional data are null. Output goes just past
        // the nonce.
        crypto_aead_xchacha20poly1305_ietf_encrypt(
            out + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr,
            images.data() + static_cast<size_t>(i) * length, length, nullptr, 0, nullptr, out, key);
      }
      for (int i = 0; i < kRecords; ++i) {
        const uint8_t* in = sealed.data() + i * sealedLength;
        // Decryption verifies the tag. A mismatch ends the program with 3.
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                opened.data() + static_cast<size_t>(i) * length, nullptr, nullptr,
                in + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
                sealedLength - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr, 0, in,
                key) != 0) {
          std::exit(3);
        }
      }
    });
    Record(Shared().peerSeconds, "encryption", seconds);
  }
  // Outside timing, every opened record must equal its original image, or the program exits with
  // 3.
  if (opened != images) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  // libsodium must be initialised before randombytes_buf and key generation are used.
  if (sodium_init() < 0) return 1;
  Context& context = Shared();
  context.folder = benchsupport::MakeBenchFolder("table-bench");
  context.sqlitePath = context.folder + "/peer.db";
  Check(AdsConnect60(context.folder.c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0,
                     &context.connection),
        "connect");
  // A fixed seed gives both random-read sides the same number sequence on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<uint32_t> pick(1, kRecords);
  for (int i = 0; i < kRecords; ++i)
    context.randomNumbers.push_back(pick(random));

  const auto unit = benchmark::kMillisecond;
  // Benchmarks run in registration order. Scan, random read and encryption rely on the tables
  // these append benchmarks build, so the appends must come first.
  benchmark::RegisterBenchmark("append/engine", EngineAppend)->Iterations(1)->Unit(unit);
  benchmark::RegisterBenchmark("append/sqlite", PeerAppend)->Iterations(1)->Unit(unit);
  benchmark::RegisterBenchmark(
      "scan/engine", [](benchmark::State& s) { EngineScan(s, ADS_OPEN_EXCLUSIVE, "scan"); })
      ->Iterations(3)
      ->Unit(unit);
  // Options 0 opens the table shared.
  benchmark::RegisterBenchmark("scan_shared/engine",
                               [](benchmark::State& s) { EngineScan(s, 0, "scan_shared"); })
      ->Iterations(3)
      ->Unit(unit);
  benchmark::RegisterBenchmark("scan/sqlite",
                               [](benchmark::State& s) { PeerScan(s, true, "scan"); })
      ->Iterations(3)
      ->Unit(unit);
  benchmark::RegisterBenchmark("scan_shared/sqlite",
                               [](benchmark::State& s) { PeerScan(s, false, "scan_shared"); })
      ->Iterations(3)
      ->Unit(unit);
  benchmark::RegisterBenchmark("random_read/engine", EngineRandomRead)->Iterations(3)->Unit(unit);
  benchmark::RegisterBenchmark("random_read/sqlite", PeerRandomRead)->Iterations(3)->Unit(unit);
  // Two passes, each encrypting and decrypting the whole table.
  benchmark::RegisterBenchmark("encryption/engine", EngineEncryption)->Iterations(2)->Unit(unit);
  benchmark::RegisterBenchmark("encryption/sodium", PeerEncryption)->Iterations(2)->Unit(unit);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Goals are per measurement. The append goal is 1.5 and the encryption goal is 3.0.
  benchsupport::PrintRatios(context.engineSeconds, context.peerSeconds,
                            {{"append", 1.5},
                             {"scan", 2.0},
                             {"scan_shared", 2.0},
                             {"random_read", 2.0},
                             {"encryption", 3.0}});
  AdsDisconnect(context.connection);
  // Removes the engine table, the SQLite file and the folder.
  fs::remove_all(context.folder);
  return 0;
}
