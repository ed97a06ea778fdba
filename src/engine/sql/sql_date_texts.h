// The date and time texts of SQL values (sql_value.h) made from the engine's numbers: Julian
// day numbers and milliseconds since midnight. Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// "YYYY-MM-DD" of a Julian day number. ADS_E_INVALID_DATE unless the day lies in years 1 to
// 9999.
std::string IsoDate(int64_t julian);

// "HH:MM:SS", with ".mmm" when the milliseconds are not 0. ADS_E_INVALID_ARGUMENT outside
// 0 to 86399999.
std::string TimeOfDay(int64_t milliseconds);

}  // namespace engine
