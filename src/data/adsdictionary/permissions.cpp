/*
 * Converts permission sets to and from engine bits through kMemberBits, which is indexed by member
 * number. The two whole-value members are settled before the table when encoding and are never
 * produced when decoding.
 */
#include "data/adsdictionary/permissions.h"

#include <array>

#include "client_engine.h"

namespace data {

namespace {

// The engine bit of each of the members 0 to 10, by member.
constexpr std::array<uint32_t, 11> kMemberBits = {
    ADS_PERMISSION_READ,        ADS_PERMISSION_UPDATE,    ADS_PERMISSION_EXECUTE,
    ADS_PERMISSION_INHERIT,     ADS_PERMISSION_INSERT,    ADS_PERMISSION_DELETE,
    ADS_PERMISSION_LINK_ACCESS, ADS_PERMISSION_DROP,      ADS_PERMISSION_ALTER,
    ADS_PERMISSION_CREATE,      ADS_PERMISSION_WITH_GRANT};

// Relies on members 0 to 10 being declared in the same order as kMemberBits.
TAdsPermissionType Member(size_t index) {
  return static_cast<TAdsPermissionType>(index);
}

}  // namespace

uint32_t EncodePermissions(TAdsPermissionTypes permissions) {
  // ptAdsAll is checked first, so it wins over ptAdsAllWithGrant and the individual members. For
  // example, {ptAdsRead, ptAdsAll} gives ADS_PERMISSION_ALL.
  if (permissions.Contains(ptAdsAll)) {
    return permissions.Contains(ptAdsWithGrant) ? ADS_PERMISSION_ALL_WITH_GRANT
                                                : ADS_PERMISSION_ALL;
  }
  if (permissions.Contains(ptAdsAllWithGrant)) return ADS_PERMISSION_ALL_WITH_GRANT;
  uint32_t bits = 0;
  for (size_t i = 0; i < kMemberBits.size(); ++i) {
    if (permissions.Contains(Member(i))) bits |= kMemberBits[i];
  }
  return bits;
}

TAdsPermissionTypes DecodePermissions(uint32_t bits) {
  TAdsPermissionTypes permissions;
  for (size_t i = 0; i < kMemberBits.size(); ++i) {
    // Each table bit is tested on its own, so stray bits outside the table, such as the bits of
    // ADS_PERMISSION_ALL beyond the eleven, are ignored.
    if ((bits & kMemberBits[i]) != 0) permissions.Include(Member(i));
  }
  return permissions;
}

}  // namespace data
