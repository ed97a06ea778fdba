// Permissions of users and groups on dictionary objects.
//
// A grantee (user or group) holds ADS_PERMISSION_* bits on an object, or on an object kind as
// a whole (the create permission). Access-rights texts name the data permissions by letter:
// R read, W update (write), I insert, D delete, X execute, in any order and letter case;
// setting a rights text replaces exactly those five bits and keeps the others (alter, drop,
// link access, the grant option...).
//
// What a connected user may do with an object: everything for the administrator, and for
// everyone when the dictionary does not verify access rights (ADS_DD_VERIFY_ACCESS_RIGHTS 0);
// otherwise the user's own bits together with those of their groups. A connection without a
// user name holds none.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/login.h"

namespace engine {

// Every permission bit this engine knows, the grant option included.
inline constexpr uint32_t kKnownPermissions = 0x800003FFu;
// The bits the rights letters stand for.
inline constexpr uint32_t kLetterPermissions = 0x37u;

// The user or group named `name`. ADS_E_NOT_IN_DICTIONARY when there is neither.
ObjectId RequireGrantee(const DictionaryFile& file, std::string_view name);

// The object permissions are held on: kNoObject for an empty name (the kind as a whole),
// else the object of `kind` named `name`, under the table `parent` for index files, fields,
// indexes and triggers and under the publication `parent` for articles.
// ADS_E_INVALID_ARGUMENT for a kind that holds no permissions, ADS_E_NOT_IN_DICTIONARY.
ObjectId RequirePermissionObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                                 std::string_view parent);

// The table, view or procedure named `name` with its kind (for access rights texts).
// ADS_E_NOT_IN_DICTIONARY when there is none.
std::pair<uint16_t, ObjectId> RequireRightsObject(const DictionaryFile& file,
                                                  std::string_view name);

// The bits of a rights text. ADS_E_INVALID_ARGUMENT naming the first unknown letter.
uint32_t PermissionsFromLetters(std::string_view letters);

// The bits a grant or revoke of `permissions` means: ADS_PERMISSION_ALL gives every bit but
// the grant option, ADS_PERMISSION_ALL_WITH_GRANT every bit; other values must hold only known
// bits (ADS_E_INVALID_ARGUMENT).
uint32_t PermissionsToChange(uint32_t permissions);

// The bits `grantee` holds itself on `object` of `kind` (kNoObject: on the kind as a whole).
uint32_t HeldPermissions(const DictionaryFile& file, ObjectId grantee, uint16_t kind,
                         ObjectId object);

// As HeldPermissions, with the bits of the grantee's groups added.
uint32_t HeldPermissionsWithGroups(const DictionaryFile& file, ObjectId grantee, uint16_t kind,
                                   ObjectId object);

// Replaces the bits `grantee` holds on the object by `permissions` (none: the row goes).
// REQUIRES: in a write transaction.
void StorePermissions(DictionaryFile& file, ObjectId grantee, uint16_t kind, ObjectId object,
                      uint32_t permissions);

// The bits the connected `user` may use on `object` of `kind`, as described above.
uint32_t EffectivePermissions(const DictionaryFile& file, const LoggedInUser& user, uint16_t kind,
                              ObjectId object);

}  // namespace engine
