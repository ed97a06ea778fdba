// The date and time texts of the expression language: what CTOD, CTOT and CTOTS read and
// what DTOS and DTOC write.
//
// Dates (CTOD, the date part of CTOTS): "YYYYMMDD"; or three groups of digits with one
// separator, '/', '-' or '.': a first group of four digits is the year (Y-M-D); otherwise the
// last group is the year and the order is M/D/Y with '/' (the engine's MM/DD/YYYY) and D.M.Y
// with '.' or '-', falling back to the other order when the first reading is no date (so
// "31/12/2023" is 2023-12-31). A year of one or two digits means 2000 to 2049 (below 50) or
// 1950 to 1999. Blank text is the empty date.
// Times (CTOT, the time part of CTOTS): "H:M", "H:M:S" or "H:M:S.mmm" (',' also before the
// milliseconds), optionally followed by AM or PM. Blank text is the empty time.
// Time stamps (CTOTS): a date, then optionally a blank or 'T' and a time (midnight when
// none). Blank text is the empty time stamp.
// Only dates in years 1 to 9999 exist. Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The Julian day of a date text (0 for blank text); nothing when it is no date.
std::optional<int64_t> ParseDateText(std::string_view text);

// Milliseconds since midnight of a time text (-1 for blank text); nothing when it is no time.
std::optional<int64_t> ParseTimeText(std::string_view text);

// day × 86400000 + milliseconds of a time-stamp text (0 for blank text); nothing when it is
// none.
std::optional<int64_t> ParseTimeStampText(std::string_view text);

// True when `julian` is a day of years 1 to 9999.
bool IsKnownDay(int64_t julian);

// Writes "YYYYMMDD" (DTOS) or "MM/DD/YYYY" (DTOC) of `julian` to out: 8 or 10 characters,
// blanks for the empty date and for days outside years 1 to 9999.
void WriteSortableDate(int64_t julian, char out[8]);
void WriteDisplayDate(int64_t julian, char out[10]);

}  // namespace engine
