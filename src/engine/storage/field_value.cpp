/*
 * Converts one non-blob field between its record-image bytes and text. FormatFieldText asks
 * RecordLayout whether the field is empty, passes numeric digits through unchanged and hands other
 * types to FormatNonEmpty. StoreFieldText writes string and raw text directly and clears the field
 * for blank text; anything else goes trimmed to StoreNonEmpty, whose per-type helpers parse
 * completely before writing. Dates travel as Julian day numbers, times as milliseconds since
 * midnight, and money as a count of 1/10000. Failures raise ADS_E_INVALID_FIELD_VALUE or
 * ADS_E_VALUE_TOO_LARGE naming the column.
 */
#include "engine/storage/field_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"

namespace engine {

namespace {

// A place in the record image need not be aligned for T, so values are copied with memcpy, in the
// host's byte order.
template <typename T>
T Load(const unsigned char* place) {
  T value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

template <typename T>
void Save(T value, unsigned char* place) {
  std::memcpy(place, &value, sizeof value);
}

// Only blanks and tabs count as surrounding space here; carriage returns and newlines are kept.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

[[noreturn]] void RefuseText(const FieldDescriptor& field, std::string_view text) {
  Fail(ADS_E_INVALID_FIELD_VALUE,
       "column \"" + field.name + "\": \"" + std::string(text) + "\" is not a valid value");
}

[[noreturn]] void RefuseSize(const FieldDescriptor& field, std::string_view text) {
  Fail(ADS_E_VALUE_TOO_LARGE,
       "column \"" + field.name + "\": \"" + std::string(text) + "\" does not fit");
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  // from_chars takes no leading '+', so it is removed first; empty text makes from_chars report an
  // error, giving nullopt.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Infinities and NaN are refused as well, so neither is ever stored from text.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// ---- dates and times ----------------------------------------------------------------

std::optional<int64_t> ParseDate(std::string_view text) {
  // A '/' selects the "MM/DD/YYYY" display form; any other text is read as "YYYYMMDD".
  if (text.find('/') != std::string_view::npos) return ParseDisplayDate(text);
  return ParseCompactDate(text);
}

std::string DateText(int64_t julian) {
  return FormatDisplayDate(julian);
}

std::optional<int> ParseUnsigned(std::string_view digits, size_t maxDigits) {
  // Only plain digits are accepted, at most maxDigits of them, with no sign, so the value stays at
  // most 999 and cannot overflow.
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "HH:MM", "HH:MM:SS" or "HH:MM:SS.f" with one to three digits of fraction.
std::optional<int32_t> ParseTime(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view clock = text.substr(0, point);
  int millis = 0;
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    const std::optional<int> digits = ParseUnsigned(fraction, 3);
    if (!digits) return std::nullopt;
    // The fraction is scaled by its digit count: ".5" gives 500 ms, ".25" gives 250 and ".250"
    // gives 250.
    millis = *digits * (fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1);
  }
  const size_t first = clock.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = clock.find(':', first + 1);
  const std::optional<int> hours = ParseUnsigned(clock.substr(0, first), 2);
  // Without seconds, second is npos and the length wraps, so substr takes the rest of the clock as
  // the minutes.
  const std::optional<int> minutes = ParseUnsigned(clock.substr(first + 1, second - first - 1), 2);
  std::optional<int> seconds = 0;
  if (second != std::string_view::npos) {
    seconds = ParseUnsigned(clock.substr(second + 1), 2);
  } else if (point != std::string_view::npos) {
    return std::nullopt;
  }
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) {
    return std::nullopt;
  }
  // For example, "13:05:07.25" gives ((13 * 60 + 5) * 60 + 7) * 1000 + 250 = 47107250.
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + millis;
}

std::string TimeText(int32_t milliseconds) {
  // Tracing 47107250: 47107 seconds gives 13 hours, 785 % 60 = 5 minutes, 7 seconds and 250 ms
  // left over, so the text is "13:05:07.250".
  const int32_t seconds = milliseconds / 1000;
  char text[24];
  if (milliseconds % 1000 == 0) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, milliseconds % 1000);
  }
  return text;
}

void DecodeCompactDate(const unsigned char* place, CivilDate& date) {
  // Three bytes: the first two hold year * 2 plus the month's high bit, and the third holds the
  // month's low three bits above a five-bit day. 2024-12-25 is stored as 15, 209, 153 and decodes
  // as year 4049 >> 1 = 2024, month 1 * 8 + (153 >> 5) = 12 and day 153 & 31 = 25.
  const int w = place[0] * 256 + place[1];
  date.year = w >> 1;
  date.month = (w & 1) * 8 + (place[2] >> 5);
  date.day = place[2] & 31;
}

void EncodeCompactDate(const CivilDate& date, unsigned char* place) {
  const int w = date.year * 2 + (date.month >> 3);
  place[0] = static_cast<unsigned char>(w >> 8);
  place[1] = static_cast<unsigned char>(w & 0xFF);
  // The & 0xFF keeps only the low three month bits above the day: month 12 gives 12 * 32 + 25 =
  // 409, stored as 153.
  place[2] = static_cast<unsigned char>((date.month * 32 + date.day) & 0xFF);
}

// ---- money: 64-bit count of 1/10000 ------------------------------------------------------

std::string MoneyText(int64_t units) {
  const bool negative = units < 0;
  // The magnitude is taken in unsigned arithmetic so the lowest int64_t negates without overflow;
  // -12345 units gives "-1.2345".
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : units;
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%04llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 10000),
                static_cast<unsigned long long>(magnitude % 10000));
  return text;
}

std::optional<int64_t> ParseMoney(const FieldDescriptor& field, std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  // Zeros past the fourth decimal change nothing and are dropped, so "1.23450" is accepted while
  // "1.23456" fails as too large.
  while (fraction.size() > 4 && fraction.back() == '0')
    fraction.remove_suffix(1);
  if (fraction.size() > 4) RefuseSize(field, text);
  // A 128-bit accumulator lets each digit be added before the range check, so a long digit string
  // is refused instead of wrapping.
  unsigned __int128 units = 0;
  for (char c : whole) {
    units = units * 10 + static_cast<unsigned>(c - '0');
    if (units > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) RefuseSize(field, text);
  }
  // The fraction is padded to four digits: "12.5" gives 12 * 10000 + 5000 = 125000 units.
  for (size_t i = 0; i < 4; ++i)
    units = units * 10 + (i < fraction.size() ? static_cast<unsigned>(fraction[i] - '0') : 0);
  if (units > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) RefuseSize(field, text);
  const auto value = static_cast<int64_t>(units);
  // Negation cannot overflow, because the magnitude was capped at the largest int64_t.
  return negative ? -value : value;
}

// ---- formatting ------------------------------------------------------------------------

std::string ShortestDouble(double value) {
  char text[64];
  // to_chars without a format gives the shortest text that reads back to the same double; for
  // example, 0.1 gives "0.1".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void FormatNonEmpty(const FieldDescriptor& field, const unsigned char* place, std::string& out) {
  switch (field.type) {
    case kLogicalField:
      // The nonzero test is needed because strchr also finds the terminating NUL, which would make
      // a zero byte read as true.
      out.assign(1, place[0] != 0 && std::strchr("TtYy1", place[0]) != nullptr ? 'T' : 'F');
      return;
    case kDateField:
      // A length of 4 is the ADT Julian day. Otherwise the field is DBF "YYYYMMDD" text, which is
      // shown as stored when it does not parse as a date.
      if (field.length == 4) {
        out = DateText(Load<int32_t>(place));
      } else {
        const auto julian =
            ParseCompactDate(std::string_view(reinterpret_cast<const char*>(place), field.length));
        out = julian ? DateText(*julian)
                     : std::string(reinterpret_cast<const char*>(place), field.length);
      }
      return;
    case kCompactDateField: {
      CivilDate date{};
      DecodeCompactDate(place, date);
      // A stored combination that IsValidCivil rejects gives empty text instead of failing.
      out = IsValidCivil(date) ? DateText(JulianFromCivil(date)) : std::string();
      return;
    }
    case kDoubleField:
    case kCurrencyDoubleField:
      out = ShortestDouble(Load<double>(place));
      return;
    case kIntegerField:
    case kAutoIncrementField:
      out = std::to_string(Load<int32_t>(place));
      return;
    case kShortIntegerField:
      out = std::to_string(Load<int16_t>(place));
      return;
    case kTimeField:
      out = TimeText(Load<int32_t>(place));
      return;
    case kTimeStampField:
    case kModificationTimeField:
      // The first four bytes are the Julian day and the next four the milliseconds, the layout
      // EncodeTimeStamp writes.
      out = DateText(Load<int32_t>(place)) + " " + TimeText(Load<int32_t>(place + 4));
      return;
    case kMoneyField:
      out = MoneyText(Load<int64_t>(place));
      return;
    case kRowVersionField:
      out = std::to_string(Load<int64_t>(place));
      return;
    default:
      // String, case-insensitive string and raw fields come out as their stored bytes, padding
      // included.
      out.assign(reinterpret_cast<const char*>(place), field.length);
      return;
  }
}

// ---- storing -----------------------------------------------------------------------------

void StoreBytes(const FieldDescriptor& field, std::string_view text, char pad,
                unsigned char* place) {
  std::string_view kept = text;
  if (kept.size() > field.length) {
    const std::string_view extra = kept.substr(field.length);
    // Overlong text is accepted when everything past the field length is blanks or NULs, which are
    // cut off. With length 5, "abc    " stores "abc  ", while "abcdefg" is refused.
    if (extra.find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos) {
      RefuseSize(field, text);
    }
    kept = kept.substr(0, field.length);
  }
  std::memcpy(place, kept.data(), kept.size());
  // Shorter text is padded up to the field length with `pad`: blanks for strings, zero bytes for
  // raw.
  std::memset(place + kept.size(), pad, field.length - kept.size());
}

char LogicalFrom(const FieldDescriptor& field, std::string_view text) {
  // StoreFieldText passes the text already trimmed, and upper-casing byte by byte lets "true",
  // "Yes" and ".t." match.
  std::string upper(text);
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* yes : {"T", "Y", "1", ".T.", "TRUE", "YES"}) {
    if (upper == yes) return 'T';
  }
  for (const char* no : {"F", "N", "0", ".F.", "FALSE", "NO"}) {
    if (upper == no) return 'F';
  }
  RefuseText(field, text);
}

void StoreNumeric(const FieldDescriptor& field, std::string_view text, unsigned char* place) {
  const std::optional<double> value = ParseDouble(text);
  if (!value) RefuseText(field, text);
  char digits[400];
  // %.*f rounds to the field's decimals, and the result is right-aligned with blanks. With
  // decimals 2 and length 8, "3.14159" stores "    3.14", while "123456.789" becomes "123456.79",
  // nine characters, and is refused as too large.
  const int written = std::snprintf(digits, sizeof digits, "%.*f", field.decimals, *value);
  if (written < 0 || static_cast<uint32_t>(written) > field.length) RefuseSize(field, text);
  std::memset(place, ' ', field.length - written);
  std::memcpy(place + field.length - written, digits, written);
}

template <typename T>
T IntegerFrom(const RecordLayout& layout, const FieldDescriptor& field, std::string_view text) {
  const std::optional<int64_t> value = ParseInteger(text);
  if (!value) RefuseText(field, text);
  // ADT tables use the smallest value of the type as the empty marker.
  const int64_t lowest = std::numeric_limits<T>::min() + (layout.IsAdt() ? 1 : 0);
  // For an ADT int16_t the accepted range is -32767 to 32767; DBF tables also accept -32768.
  if (*value < lowest || *value > std::numeric_limits<T>::max()) RefuseSize(field, text);
  return static_cast<T>(*value);
}

int64_t JulianFrom(const FieldDescriptor& field, std::string_view text) {
  const std::optional<int64_t> julian = ParseDate(text);
  if (!julian) RefuseText(field, text);
  return *julian;
}

void StoreDate(const FieldDescriptor& field, std::string_view text, unsigned char* place) {
  const int64_t julian = JulianFrom(field, text);
  if (field.length == 4) {
    Save(static_cast<int32_t>(julian), place);
  } else {
    const std::string compact = FormatCompactDate(julian);
    // FormatCompactDate supplies the eight "YYYYMMDD" characters, the DBF length FixedLength gives
    // kDateField.
    std::memcpy(place, compact.data(), field.length);
  }
}

void StoreTimeStamp(const FieldDescriptor& field, std::string_view text, unsigned char* place) {
  const size_t blank = text.find(' ');
  // The date is the text before the first blank. With no blank, the whole text is the date and the
  // time is midnight (0 ms).
  const int64_t julian = JulianFrom(field, text.substr(0, blank));
  std::optional<int32_t> time = 0;
  if (blank != std::string_view::npos) time = ParseTime(Trimmed(text.substr(blank)));
  // A Julian day of 0 is refused, and both parts are parsed before any of the eight bytes are
  // written.
  if (!time || julian == 0) RefuseText(field, text);
  EncodeTimeStamp(static_cast<int32_t>(julian), *time, place);
}

void StoreNonEmpty(const RecordLayout& layout, const FieldDescriptor& field, std::string_view text,
                   unsigned char* place) {
  switch (field.type) {
    case kLogicalField:
      place[0] = static_cast<unsigned char>(LogicalFrom(field, text));
      return;
    case kNumericField:
      StoreNumeric(field, text, place);
      return;
    case kDateField:
      StoreDate(field, text, place);
      return;
    case kCompactDateField: {
      const CivilDate date = CivilFromJulian(JulianFrom(field, text));
      EncodeCompactDate(date, place);
      return;
    }
    case kDoubleField:
    case kCurrencyDoubleField: {
      const std::optional<double> value = ParseDouble(text);
      if (!value) RefuseText(field, text);
      Save(*value, place);
      return;
    }
    case kIntegerField:
    case kAutoIncrementField:
      Save(IntegerFrom<int32_t>(layout, field, text), place);
      return;
    case kShortIntegerField:
      Save(IntegerFrom<int16_t>(layout, field, text), place);
      return;
    case kTimeField: {
      const std::optional<int32_t> time = ParseTime(text);
      if (!time) RefuseText(field, text);
      Save(*time, place);
      return;
    }
    case kTimeStampField:
    case kModificationTimeField:
      StoreTimeStamp(field, text, place);
      return;
    case kMoneyField: {
      const std::optional<int64_t> units = ParseMoney(field, text);
      if (!units) RefuseText(field, text);
      Save(*units, place);
      return;
    }
    case kRowVersionField:
      Save(IntegerFrom<int64_t>(layout, field, text), place);
      return;
    // String and raw fields never get here, since StoreFieldText handles them first; any remaining
    // type is refused as an invalid value.
    default:
      RefuseText(field, text);
  }
}

}  // namespace

// Eight bytes in host byte order: the Julian day at place and the milliseconds at place + 4.
void EncodeTimeStamp(int32_t julianDay, int32_t milliseconds, unsigned char* place) {
  Save(julianDay, place);
  Save(milliseconds, place + 4);
}

void FormatFieldText(const RecordLayout& layout, size_t index, const unsigned char* image,
                     std::string& out) {
  const FieldDescriptor& field = layout.Field(index);
  const unsigned char* place = image + field.offset;
  const bool keepsBytes = IsStringType(field.type) || field.type == kRawField;
  // Empty fields give empty text, except string and raw fields of DBF tables, which keep their
  // stored bytes so that a blank DBF string shows its blanks.
  if (layout.IsFieldEmpty(index, image) && !(keepsBytes && !layout.IsAdt())) {
    out.clear();
    return;
  }
  // Numeric fields return the stored right-aligned digits untouched, leading blanks included.
  if (field.type == kNumericField) {
    out.assign(reinterpret_cast<const char*>(place), field.length);
    return;
  }
  FormatNonEmpty(field, place, out);
}

void StoreFieldText(const RecordLayout& layout, size_t index, std::string_view text,
                    unsigned char* image) {
  const FieldDescriptor& field = layout.Field(index);
  unsigned char* place = image + field.offset;
  // String and raw text is stored untrimmed, so blank text is stored as blanks rather than
  // clearing the field.
  if (IsStringType(field.type)) {
    StoreBytes(field, text, ' ', place);
    return;
  }
  if (field.type == kRawField) {
    StoreBytes(field, text, '\0', place);
    return;
  }
  // Other types ignore surrounding blanks and tabs, and text of only blanks stores the field's
  // empty value through ClearField.
  const std::string_view value = Trimmed(text);
  if (value.empty()) {
    layout.ClearField(index, image);
    return;
  }
  // Every conversion checks the value completely before it writes, so a refused value leaves
  // the image unchanged.
  StoreNonEmpty(layout, field, value, place);
}

}  // namespace engine
