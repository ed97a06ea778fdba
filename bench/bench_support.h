// What every benchmark program shares: stopping at the first failure of either side, timing a
// piece of work, keeping the fastest time of each measurement, the folder the files live in,
// and the closing "ratio NAME VALUE goal GOAL" lines (VALUE = engine time / peer time).
// Single-threaded, like the programs.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "client_engine.h"

namespace benchsupport {

// Ends the program with the engine's last error unless `result` is ADS_OK.
inline void Check(uint32_t result, const char* what) {
  if (result == ADS_OK) return;
  uint32_t code = 0;
  char text[600];
  uint16_t length = sizeof text;
  AdsGetLastError(&code, text, &length);
  std::fprintf(stderr, "%s failed: %u %.*s\n", what, result, length, text);
  std::exit(1);
}

// Ends the program with SQLite's message unless `result` is a success code.
inline void CheckSql(int result, sqlite3* db, const char* what) {
  if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW) return;
  std::fprintf(stderr, "%s failed: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

// Wall-clock seconds that `work` takes.
template <typename Work>
double Timed(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest time of each measurement, for one side.
using Times = std::map<std::string, double>;

// Keeps `seconds` under `name` when it is the fastest so far.
inline void Record(Times& times, const std::string& name, double seconds) {
  const auto found = times.find(name);
  times[name] = found == times.end() ? seconds : std::min(found->second, seconds);
}

// A new folder for the program's files, on the memory file system when there is one, so
// that both sides measure their own work rather than the disk's flush latency.
inline std::string MakeBenchFolder(const std::string& program) {
  namespace fs = std::filesystem;
  const std::string base =
      fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
  std::string folder = base + "/" + program + "-" + std::to_string(getpid());
  fs::create_directories(folder);
  return folder;
}

// Prints one "ratio" line per measurement, in the order of `goals`.
inline void PrintRatios(const Times& engine, const Times& peer,
                        std::initializer_list<std::pair<const char*, double>> goals) {
  for (const auto& [name, goal] : goals) {
    const auto engineTime = engine.find(name);
    const auto peerTime = peer.find(name);
    if (engineTime == engine.end() || peerTime == peer.end()) continue;
    std::printf("ratio %s %.2f goal %.1f\n", name, engineTime->second / peerTime->second, goal);
  }
}

}  // namespace benchsupport
