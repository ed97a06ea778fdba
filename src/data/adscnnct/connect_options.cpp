/*
 * Packs a connection's server-type set and options into the two integers passed to AdsConnect60;
 * each server type sets one bit, so LOCAL plus REMOTE gives 3.
 */
#include "data/adscnnct/connect_options.h"

namespace data {

uint16_t ServerTypeMask(TAdsServerTypes types) {
  uint16_t mask = 0;
  if (types.Contains(stADS_LOCAL)) mask |= 1;
  if (types.Contains(stADS_REMOTE)) mask |= 2;
  if (types.Contains(stADS_AIS)) mask |= 4;
  return mask;
}

// Each option ORs in its own bits: middleTier with ccAdsCompressAlways and ctAdsTCPIP gives
// 0x01|0x04|0x80 = 0x85. The NotSet and Default values add nothing.
uint32_t ConnectOptionsWord(const ConnectOptions& options) {
  uint32_t word = 0;
  if (options.middleTier) word |= 0x01;
  if (options.storedProcedure) word |= 0x02;
  switch (options.compression) {
    case ccAdsCompressInternet:
      word |= 0x0C;
      break;
    case ccAdsCompressAlways:
      word |= 0x04;
      break;
    case ccAdsCompressNever:
      word |= 0x08;
      break;
    case ccAdsCompressionNotSet:
      break;
  }
  switch (options.communication) {
    case ctAdsUDPIP:
      word |= 0x20;
      break;
    case ctAdsIPX:
      word |= 0x40;
      break;
    case ctAdsTCPIP:
      word |= 0x80;
      break;
    case ctAdsDefault:
      break;
  }
  return word;
}

}  // namespace data
