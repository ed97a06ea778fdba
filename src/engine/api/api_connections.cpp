// Entry points for connections: opening, closing and asking about them.
#include <chrono>
#include <ctime>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/handle_table.h"
#include "engine/api/text_output.h"
#include "engine/core/connection.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/core/server_types.h"
#include "engine/dictionary/dictionary_connection.h"

using engine::Fail;
using engine::FindConnection;
using engine::RequireArgument;
using engine::TextOrEmpty;

namespace {

// Holds one reading of local time: the broken-down calendar, plus the milliseconds since local
// midnight taken from the same instant.
struct LocalClock {
  std::tm calendar;
  int32_t milliseconds;
};

// The clock is read once, so the calendar fields and the millisecond count cannot come from two
// different seconds.
LocalClock ReadLocalClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  LocalClock clock{};
  // The POSIX localtime_r fills the caller's struct instead of a shared static one.
  localtime_r(&seconds, &clock.calendar);
  // The milliseconds since the epoch, modulo one second, give the fraction in the range 0 to 999.
  const auto subsecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) %
      std::chrono::seconds(1);
  // For example, 13:05:07 plus 250 ms gives ((13*60+5)*60+7)*1000+250 = 47107250.
  clock.milliseconds =
      ((clock.calendar.tm_hour * 60 + clock.calendar.tm_min) * 60 + clock.calendar.tm_sec) * 1000 +
      static_cast<int32_t>(subsecond.count());
  return clock;
}

}  // namespace

extern "C" {

// Sets the engine-wide server types that AdsConnect60 falls back on when it is passed 0.
uint32_t AdsSetServerType(uint16_t serverTypes) {
  return engine::RunApiCall([&] { engine::SetEngineServerTypes(serverTypes); });
}

uint32_t AdsConnect60(const char* path, uint16_t serverTypes, const char* userName,
                      const char* password, uint32_t /*options*/, AdsHandle* connection) {
  return engine::RunApiCall([&] {
    // The output is zeroed before anything can fail, so a failed connect leaves 0 rather than
    // caller garbage.
    RequireArgument(connection, "connection handle output");
    *connection = 0;
    // A serverTypes of 0 means use the value last set through AdsSetServerType.
    engine::RequireLocalServer(serverTypes == 0 ? engine::EngineServerTypes() : serverTypes);
    auto& handles = engine::HandleTable::Instance();
    // A dictionary path gives a dictionary connection, whose handle kind comes from the opened
    // object. Any other path opens a folder connection with the plain connection kind, and no
    // password is used.
    if (engine::IsDictionaryPath(TextOrEmpty(path))) {
      auto opened = engine::OpenDictionaryConnection(TextOrEmpty(path), TextOrEmpty(userName),
                                                     TextOrEmpty(password));
      *connection = handles.Add(opened->HandleKind(), 0, opened);
      return;
    }
    auto opened = engine::OpenFolderConnection(TextOrEmpty(path), TextOrEmpty(userName));
    *connection = handles.Add(ADS_HANDLE_CONNECTION, 0, opened);
  });
}

// All the defaults are passed through: engine server types, no user, no password, no options.
uint32_t AdsConnect(const char* path, AdsHandle* connection) {
  return AdsConnect60(path, 0, nullptr, nullptr, 0, connection);
}

uint32_t AdsDisconnect(AdsHandle connection) {
  return engine::RunApiCall([&] {
    // The lookup runs before Remove, so a handle that FindConnection rejects is never removed.
    FindConnection(connection);
    engine::HandleTable::Instance().Remove(connection);
  });
}

uint32_t AdsGetConnectionType(AdsHandle connection, uint16_t* connectionType) {
  return engine::RunApiCall([&] {
    FindConnection(connection);
    RequireArgument(connectionType, "connection type output");
    *connectionType = ADS_CONNECTION_LOCAL;
  });
}

uint32_t AdsGetServerName(AdsHandle connection, char* name, uint16_t* length) {
  // The server name reported is the connection's folder.
  return engine::RunApiCall(
      [&] { engine::CopyTextOut(FindConnection(connection)->Folder(), name, length); });
}

uint32_t AdsIsConnectionAlive(AdsHandle connection, uint16_t* alive) {
  return engine::RunApiCall([&] {
    FindConnection(connection);
    RequireArgument(alive, "alive output");
    *alive = 1;
  });
}

uint32_t AdsGetServerTime(AdsHandle connection, char* dateText, uint16_t* dateLength,
                          int32_t* milliseconds, char* timeText, uint16_t* timeLength) {
  return engine::RunApiCall([&] {
    FindConnection(connection);
    const LocalClock clock = ReadLocalClock();
    // The struct tm year counts from 1900 and its month from 0, so both are shifted to civil
    // values.
    const engine::CivilDate today{clock.calendar.tm_year + 1900, clock.calendar.tm_mon + 1,
                                  clock.calendar.tm_mday};
    char time[16];
    // "HH:MM:SS" is 8 characters plus the terminator, which fits the 16-byte buffer.
    std::strftime(time, sizeof time, "%H:%M:%S", &clock.calendar);
    if (milliseconds != nullptr) *milliseconds = clock.milliseconds;
    // Each output is optional. A text is formatted only when its buffer or its length pointer is
    // given, and the milliseconds only when that pointer is non-null.
    if (dateText != nullptr || dateLength != nullptr) {
      engine::CopyTextOut(engine::FormatDisplayDate(engine::JulianFromCivil(today)), dateText,
                          dateLength);
    }
    if (timeText != nullptr || timeLength != nullptr) {
      engine::CopyTextOut(time, timeText, timeLength);
    }
  });
}

uint32_t AdsGetHandleType(AdsHandle handle, uint16_t* handleType) {
  return engine::RunApiCall([&] {
    RequireArgument(handleType, "handle type output");
    const uint16_t kind = engine::HandleTable::Instance().KindOf(handle);
    // KindOf gives 0 for a handle it does not hold, and that is reported as ADS_E_INVALID_HANDLE.
    if (kind == 0) Fail(ADS_E_INVALID_HANDLE, "handle " + std::to_string(handle));
    *handleType = kind;
  });
}

}  // extern "C"
