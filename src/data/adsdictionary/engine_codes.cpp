/*
 * Maps the dictionary's table-type and character-type enumerations to the engine's codes.
 */
#include "data/adsdictionary/engine_codes.h"

#include "client_engine.h"

namespace data {

uint16_t EngineTableType(TAdsTableTypes type) {
  switch (type) {
    case ttAdsADT:
      return ADS_TABLE_ADT;
    case ttAdsCDX:
      return ADS_TABLE_CDX;
    case ttAdsNTX:
    case ttAdsDefault:
      return ADS_TABLE_NTX;
  }
  // Reached only for a value outside the enumeration, which falls back to NTX like ttAdsDefault.
  return ADS_TABLE_NTX;
}

uint16_t EngineCharType(TAdsCharTypes type) {
  return type == OEM ? ADS_CHARS_OEM : ADS_CHARS_ANSI;
}

}  // namespace data
