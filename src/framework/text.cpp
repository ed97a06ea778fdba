/*
 * Supplies the text helpers the framework builds on: a small positional Format, ASCII case mapping
 * and comparison, trimming and splitting, and conversions between text and integers or floats.
 * Integer and float parsing come as Try… functions that return std::optional, and the StrTo… forms
 * raise EConvertError on failure. Float text uses the decimal separator from FormatSettings() in
 * both directions: it is written in place of '.' and accepted in place of '.'.
 */
#include "framework/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "framework/exception.h"
#include "framework/format_settings.h"
#include "framework/messages.h"

namespace framework {

namespace {

// Only ASCII letters change; bytes above 127 are left as they are.
char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char ToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsTrimmed(char c) {
  // Every control character and the space count as blanks; the unsigned cast keeps bytes above 127
  // from counting.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // "%s" and "%d" both insert the next argument as it stands, and "%%" gives "%". A marker with
    // no argument left inserts nothing, and any other "%" is copied. Format("%s=%d%%", {"a", "5"})
    // gives "a=5%".
    if (c == '%' && i + 1 < pattern.size()) {
      const char kind = pattern[i + 1];
      if (kind == '%') {
        result += '%';
        ++i;
        continue;
      }
      if (kind == 's' || kind == 'd') {
        if (next != args.end()) result += *next++;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), ToUpper);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), ToLower);
  return result;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(ToUpper(a[i]));
    const auto cb = static_cast<unsigned char>(ToUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal prefixes the shorter text sorts first: "ab" comes before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  // Comparing sizes first settles unequal lengths without a scan.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsTrimmed(text[start]))
    ++start;
  return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsTrimmed(text[end - 1]))
    --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

// There is always at least one part: "" gives {""} and "a;;b" gives {"a", "", "b"}.
std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> result;
  for (const std::string& part : SplitText(names, ';')) {
    std::string name = Trim(part);
    // Empty entries are dropped after trimming: " a ; ;b" gives {"a", "b"}.
    if (!name.empty()) result.push_back(std::move(name));
  }
  return result;
}

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::optional<std::int64_t> TryStrToInt64(std::string_view text) {
  const std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // A "$" prefix after the sign selects hexadecimal: "-$10" gives -16.
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // The whole rest must be digits; "12x" fails, and so does a value beyond 64 bits.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (negative) {
    // One more than INT64_MAX is allowed for a negative value, so the minimum,
    // -9223372036854775808, converts; the negation is done in unsigned arithmetic.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::int64_t StrToInt64(std::string_view text) {
  if (auto value = TryStrToInt64(text)) return *value;
  throw EConvertError(Format(messages::kInvalidInteger, {text}));
}

int StrToInt(std::string_view text) {
  const std::int64_t value = StrToInt64(text);
  // Values outside 32 bits are refused with the same message as malformed text.
  if (value < INT32_MIN || value > INT32_MAX) {
    throw EConvertError(Format(messages::kInvalidInteger, {text}));
  }
  return static_cast<int>(value);
}

namespace {

std::string WithLocaleSeparator(std::string text) {
  std::replace(text.begin(), text.end(), '.', FormatSettings().DecimalSeparator);
  return text;
}

}  // namespace

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  // to_chars writes exponents as e+20 / e-05; the text form is E20 / E-5.
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    const std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string exponent = text.substr(e + 2);
    // Leading zeros go but one digit stays: "e+20" becomes "E20", "e-05" becomes "E-5" and "e+00"
    // becomes "E0".
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    text = mantissa + "E" + (sign == '-' ? "-" : "") + exponent;
  }
  // '.' is replaced by the configured separator, so "1.5" becomes "1,5" when that separator is
  // ','.
  return WithLocaleSeparator(text);
}

std::string FloatToStrFixed(double value, int decimals) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    std::max(decimals, 0));
  // A negative decimals count means 0; if the 400-byte buffer is too small, the general form is
  // used instead.
  if (result.ec != std::errc()) return FloatToStr(value);
  return WithLocaleSeparator(std::string(buffer, result.ptr));
}

std::optional<double> TryStrToFloat(std::string_view text) {
  const std::string trimmed = Trim(text);
  const char separator = FormatSettings().DecimalSeparator;
  std::string plain;
  bool seen_separator = false;
  bool seen_digit = false;
  std::size_t i = 0;
  // A leading "+" is dropped because from_chars does not accept it.
  if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) {
    if (trimmed[i] == '-') plain += '-';
    ++i;
  }
  for (; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      seen_digit = true;
    } else if (c == separator && !seen_separator) {
      plain += '.';
      seen_separator = true;
    } else {
      break;
    }
  }
  // Text without a digit before any exponent, such as "INF" or "e5", gives nullopt.
  if (!seen_digit) return std::nullopt;
  if (i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) plain += trimmed[i++];
    const std::size_t exponent_start = i;
    while (i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9')
      plain += trimmed[i++];
    // An exponent marker needs digits: "1e" and "1e+" fail.
    if (i == exponent_start) return std::nullopt;
  }
  if (i != trimmed.size()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

double StrToFloat(std::string_view text) {
  if (auto value = TryStrToFloat(text)) return *value;
  throw EConvertError(Format(messages::kInvalidFloat, {text}));
}

std::string QuotedStr(std::string_view text) {
  std::string result = "'";
  for (const char c : text) {
    result += c;
    // Each quote is doubled, so it's becomes 'it''s'.
    if (c == '\'') result += '\'';
  }
  result += '\'';
  return result;
}

}  // namespace framework
