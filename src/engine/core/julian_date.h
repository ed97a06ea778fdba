// Julian day numbers and the engine's date texts.
//
// The engine counts dates as Julian day numbers in the proleptic Gregorian calendar
// (1899-12-30 is day 2415019); day 0 is the empty date. Two texts exist: the compact form
// "YYYYMMDD" used in record images and keys, and the display form "MM/DD/YYYY".
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CivilDate {
  int year;
  int month;
  int day;
};

// The Julian day number of a calendar date (not validated).
int64_t JulianFromCivil(const CivilDate& date);

// The calendar date of a Julian day number.
CivilDate CivilFromJulian(int64_t julian);

// True for a real calendar date in years 1 to 9999.
bool IsValidCivil(const CivilDate& date);

// Parses "YYYYMMDD". Blank or empty text gives 0 (the empty date); anything else that is not
// a valid date gives nothing.
std::optional<int64_t> ParseCompactDate(std::string_view text);

// Parses "MM/DD/YYYY" (one- or two-digit month and day). Blank text gives 0; invalid text
// gives nothing.
std::optional<int64_t> ParseDisplayDate(std::string_view text);

// "YYYYMMDD" of a Julian day number; 0 gives eight blanks. REQUIRES: the day lies in years
// 1 to 9999 or is 0.
std::string FormatCompactDate(int64_t julian);

// "MM/DD/YYYY" of a Julian day number; 0 gives an empty text.
std::string FormatDisplayDate(int64_t julian);

}  // namespace engine
