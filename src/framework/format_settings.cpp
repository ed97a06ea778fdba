/*
 * The settings object is a function-local static created on first use; the scoped guard copies it,
 * overwrites it, and copies the saved value back.
 */
#include "framework/format_settings.h"

namespace framework {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings)
    : saved_(FormatSettings()) {
  FormatSettings() = settings;
}

ScopedFormatSettings::~ScopedFormatSettings() {
  FormatSettings() = saved_;
}

}  // namespace framework
