// Permission sets: what a user or group may do with a dictionary object, as the dictionary
// component's callers give and receive it, and its conversion to and from the engine's 32-bit
// permission bits.
//
// Members 0 to 10 each stand for one engine bit; members 7 (drop) and 9 (create) are not in the
// order of their bits. Members 11 (all) and 12 (all with grant) stand for the engine's two
// whole values and are only given, never read back.
//
// Threading: pure functions over values.
#pragma once

#include <cstdint>

#include "framework/set_of.h"

namespace data {

enum TAdsPermissionType {
  ptAdsRead,         // 0x1
  ptAdsUpdate,       // 0x2
  ptAdsExecute,      // 0x4
  ptAdsInherit,      // 0x8
  ptAdsInsert,       // 0x10
  ptAdsDelete,       // 0x20
  ptAdsLinkAccess,   // 0x40
  ptAdsDrop,         // 0x200
  ptAdsAlter,        // 0x100
  ptAdsCreate,       // 0x80
  ptAdsWithGrant,    // 0x80000000
  ptAdsAll,          // 0xFFFFFFFF, or 0x8FFFFFFF with ptAdsWithGrant
  ptAdsAllWithGrant  // 0x8FFFFFFF
};
using TAdsPermissionTypes = framework::SetOf<TAdsPermissionType>;

// The engine value of a set given to grant or revoke: ptAdsAll gives 0xFFFFFFFF (0x8FFFFFFF
// together with ptAdsWithGrant); otherwise ptAdsAllWithGrant gives 0x8FFFFFFF; otherwise the
// bits of the members present (the empty set gives 0).
uint32_t EncodePermissions(TAdsPermissionTypes permissions);

// The set of an engine value: a member 0 to 10 for each of their bits present. ptAdsAll and
// ptAdsAllWithGrant are never produced, so 0xFFFFFFFF reads as members 0 to 10.
TAdsPermissionTypes DecodePermissions(uint32_t bits);

}  // namespace data
