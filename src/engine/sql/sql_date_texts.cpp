/*
 * Formats engine day numbers as ISO date texts and millisecond times of day as HH:MM:SS with an
 * optional .mmm, failing with an engine error outside the valid ranges.
 */
#include "engine/sql/sql_date_texts.h"

#include <cstdio>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"

namespace engine {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

}  // namespace

std::string IsoDate(int64_t julian) {
  // The range allows only the years 1 to 9999, so the year always fills exactly the four digits of
  // %04d.
  if (julian < JulianFromCivil({1, 1, 1}) || julian > JulianFromCivil({9999, 12, 31})) {
    Fail(ADS_E_INVALID_DATE, "day " + std::to_string(julian));
  }
  const CivilDate date = CivilFromJulian(julian);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string TimeOfDay(int64_t milliseconds) {
  if (milliseconds < 0 || milliseconds >= kMillisecondsPerDay) {
    Fail(ADS_E_INVALID_ARGUMENT, std::to_string(milliseconds) + " is not a time of day");
  }
  const int64_t seconds = milliseconds / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  std::string result = text;
  // The fraction is written only when it is not zero: 45296007 gives 12:34:56.007, and 45296000
  // gives 12:34:56.
  if (milliseconds % 1000 != 0) {
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(milliseconds % 1000));
    result += text;
  }
  return result;
}

}  // namespace engine
