// Text helpers of the framework: message formatting, 8-bit case conversion and comparison,
// trimming, and conversions between numbers and text that honour the locale's decimal
// separator (format_settings.h). Text is std::string of 8-bit characters; case conversion
// and case-insensitive comparison treat only the ASCII letters as letters.
//
// Threading: all functions are reentrant; number conversions read the process-wide settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Replaces each %s or %d of `pattern` by the next argument, in order; "%%" gives "%".
// Missing arguments leave the marker out.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Case-insensitive comparison: negative, 0 or positive as in strcmp.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Remove leading and/or trailing characters at or below the blank (control characters too).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Splits `text` at every `separator`; an empty text gives one empty part.
std::vector<std::string> SplitText(std::string_view text, char separator);
// Splits a field list such as "A;B; C" at ";" and trims each name; empty names are dropped.
std::vector<std::string> SplitFieldNames(std::string_view names);

std::string IntToStr(std::int64_t value);
// Parses a whole text (blanks around it allowed) as a decimal integer, or "$" + hex digits.
std::optional<std::int64_t> TryStrToInt64(std::string_view text);
// As TryStrToInt64; raises EConvertError "'x' is not a valid integer value" on failure.
std::int64_t StrToInt64(std::string_view text);
int StrToInt(std::string_view text);

// General text of a double with at most 15 significant digits and the locale's decimal
// separator (exponent form for very large or small values); "INF", "-INF", "NAN" for those.
std::string FloatToStr(double value);
// Fixed-point text with `decimals` places and the locale's decimal separator.
std::string FloatToStrFixed(double value, int decimals);
// Parses a number written with the locale's decimal separator (and an optional exponent).
std::optional<double> TryStrToFloat(std::string_view text);
// As TryStrToFloat; raises EConvertError "'x' is not a valid floating point value".
double StrToFloat(std::string_view text);

// Quotes `text` with single quotes, doubling the quotes inside.
std::string QuotedStr(std::string_view text);

}  // namespace framework
