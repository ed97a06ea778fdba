// Locale settings that govern how numbers, dates and times are turned into text and back:
// the decimal separator, the date and time separators and the date and time formats.
// One process-wide set is in force; tests change it and restore it (ScopedFormatSettings).
//
// Format patterns use d, dd, m, mm, yy, yyyy for the date, h, hh, n, nn, s, ss, z, zzz for the
// time; "/" stands for the date separator, ":" for the time separator, and text in single or
// double quotes is copied as it is.
//
// Threading: the settings are not synchronised; change them only while no other thread
// converts values (at start-up or in a test).
#pragma once

#include <string>

namespace framework {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '-';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "yyyy/mm/dd";
  std::string LongTimeFormat = "hh:nn:ss";
};

// The settings in force. Changing the returned object changes every later conversion.
TFormatSettings& FormatSettings();

// Replaces the settings for its lifetime and puts the previous ones back when it goes.
class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const TFormatSettings& settings);
  ~ScopedFormatSettings();
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  TFormatSettings saved_;
};

}  // namespace framework
