// The connect settings of the connection and dictionary components as the engine's connect
// call takes them: the server types as a 16-bit mask and the transport settings as a 32-bit
// options word; and the names stored forms give the settings' values.
//
// Threading: constants and pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/set_of.h"

namespace data {

enum TAdsServerType { stADS_REMOTE, stADS_LOCAL, stADS_AIS };
using TAdsServerTypes = framework::SetOf<TAdsServerType>;
// The members' names by ordinal, as stored forms write them.
inline constexpr std::array<std::string_view, 3> kServerTypeNames = {"stADS_REMOTE", "stADS_LOCAL",
                                                                     "stADS_AIS"};

enum TAdsCompressionTypes {
  ccAdsCompressionNotSet,
  ccAdsCompressInternet,
  ccAdsCompressAlways,
  ccAdsCompressNever
};

enum TAdsCommunicationType { ctAdsDefault, ctAdsUDPIP, ctAdsIPX, ctAdsTCPIP };
inline constexpr std::array<std::string_view, 4> kCommunicationTypeNames = {
    "ctAdsDefault", "ctAdsUDPIP", "ctAdsIPX", "ctAdsTCPIP"};

// Local 1, remote 2, internet 4, combined; the empty set gives 0.
uint16_t ServerTypeMask(TAdsServerTypes types);

struct ConnectOptions {
  bool middleTier = false;
  bool storedProcedure = false;
  TAdsCompressionTypes compression = ccAdsCompressionNotSet;
  TAdsCommunicationType communication = ctAdsDefault;
};

// Middle tier 1, stored procedure 2; compression internet 0x0C, always 4, never 8; transport
// UDP/IP 0x20, IPX 0x40, TCP/IP 0x80.
uint32_t ConnectOptionsWord(const ConnectOptions& options);

}  // namespace data
