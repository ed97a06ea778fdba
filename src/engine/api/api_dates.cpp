// Entry points for the engine's date conversions.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/text_output.h"
#include "engine/core/julian_date.h"

using engine::Fail;
using engine::RequireArgument;

namespace {

// Reads at most length bytes and stops at the first NUL. For example, "abcdef" with length 3 gives
// "abc". A null text gives an empty view.
std::string_view InputText(const char* text, uint16_t length) {
  if (text == nullptr) return {};
  return std::string_view(text, strnlen(text, length));
}

void StoreJulian(const std::optional<int64_t>& parsed, std::string_view text, double* julian) {
  // A failed parse is reported as ADS_E_INVALID_DATE, quoting the input. A successful parse stores
  // the whole day number as a double.
  if (!parsed) Fail(ADS_E_INVALID_DATE, "\"" + std::string(text) + "\"");
  *julian = static_cast<double>(*parsed);
}

}  // namespace

extern "C" {

uint32_t AdsConvertStringToJulian(const char* text, uint16_t length, double* julian) {
  return engine::RunApiCall([&] {
    RequireArgument(julian, "Julian output");
    const std::string_view input = InputText(text, length);
    // The input must be in the compact form that ParseCompactDate accepts.
    StoreJulian(engine::ParseCompactDate(input), input, julian);
  });
}

uint32_t AdsConvertJulianToString(double julian, char* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    // Any fraction of a day is dropped, so 2.75 formats as day 2.
    const double day = std::trunc(julian);
    const bool empty = day == 0;
    const bool inRange =
        day >= engine::JulianFromCivil({1, 1, 1}) && day <= engine::JulianFromCivil({9999, 12, 31});
    // Day 0 is let through as an empty date. Any other day must fall between the Julian days of
    // 1-01-01 and 9999-12-31.
    if (!empty && !inRange) Fail(ADS_E_INVALID_DATE, "Julian day " + std::to_string(julian));
    engine::CopyTextOut(engine::FormatCompactDate(static_cast<int64_t>(day)), buffer, length);
  });
}

uint32_t AdsConvertDateToJulian(AdsHandle connection, const char* dateText, uint16_t length,
                                double* julian) {
  return engine::RunApiCall([&] {
    // The connection handle is checked even though the parse does not use it.
    engine::FindConnection(connection);
    RequireArgument(julian, "Julian output");
    const std::string_view input = InputText(dateText, length);
    // Unlike AdsConvertStringToJulian, this parses the display form of a date.
    StoreJulian(engine::ParseDisplayDate(input), input, julian);
  });
}

}  // extern "C"
