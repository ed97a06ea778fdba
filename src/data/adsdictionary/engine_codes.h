// The dictionary component's plain arguments as the engine's codes: booleans as 16-bit flags,
// table types and character types as the engine's numbers.
//
// Threading: pure functions.
#pragma once

#include <cstdint>

#include "data/adsdata/ads_table_types.h"

namespace data {

// The character sets a table's text can be stored in.
enum TAdsCharTypes { ANSI, OEM };

// False 0, true 1, as the engine takes its 16-bit flags.
constexpr uint16_t EngineFlag(bool value) {
  return value ? 1 : 0;
}

// ttAdsADT 3, ttAdsCDX 2, ttAdsNTX 1; ttAdsDefault 1, the same as ttAdsNTX.
uint16_t EngineTableType(TAdsTableTypes type);

// ANSI 1, OEM 2.
uint16_t EngineCharType(TAdsCharTypes type);

}  // namespace data
