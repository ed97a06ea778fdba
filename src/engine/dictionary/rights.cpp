/*
 * Resolves the grantees and objects that permissions are held on, turns rights letters and grant
 * or revoke requests into ADS_PERMISSION_* bits, and reads and writes those bits as one row per
 * grantee, kind and object in the permissions table. A kind-wide grant (kNoObject) is stored with
 * no object id. Both the lookup and the delete match rows on ifnull(object, 0).
 * EffectivePermissions sits on top: it short-circuits for administrators and unverified
 * dictionaries, and otherwise ORs the user's row with each group's row through
 * HeldPermissionsWithGroups.
 */
#include "engine/dictionary/rights.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/dictionary/user_store.h"

namespace engine {

namespace {

// Maps one rights letter, in either case, to its single permission bit. Any other character gives
// 0, which PermissionsFromLetters treats as an error.
uint32_t LetterPermission(char letter) {
  switch (letter) {
    case 'R':
    case 'r':
      return ADS_PERMISSION_READ;
    case 'W':
    case 'w':
      return ADS_PERMISSION_UPDATE;
    case 'I':
    case 'i':
      return ADS_PERMISSION_INSERT;
    case 'D':
    case 'd':
      return ADS_PERMISSION_DELETE;
    case 'X':
    case 'x':
      return ADS_PERMISSION_EXECUTE;
    default:
      return 0;
  }
}

// Keeps kLetterPermissions, which the header exposes, equal to the five bits LetterPermission can
// return; changing either one alone breaks the build.
static_assert(kLetterPermissions ==
              (ADS_PERMISSION_READ | ADS_PERMISSION_UPDATE | ADS_PERMISSION_INSERT |
               ADS_PERMISSION_DELETE | ADS_PERMISSION_EXECUTE));

}  // namespace

// Users are looked up before groups, so when a user and a group share a name the user is returned.
ObjectId RequireGrantee(const DictionaryFile& file, std::string_view name) {
  if (const auto user = FindObject(file, ADS_OBJECT_USER, name)) return *user;
  if (const auto group = FindObject(file, ADS_OBJECT_USER_GROUP, name)) return *group;
  Fail(ADS_E_NOT_IN_DICTIONARY, "user or group \"" + std::string(name) + "\"");
}

ObjectId RequirePermissionObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                                 std::string_view parent) {
  // Top-level kinds resolve by name alone and ignore `parent`. An empty name means the kind as a
  // whole and yields kNoObject without any lookup.
  switch (kind) {
    case ADS_OBJECT_TABLE:
    case ADS_OBJECT_RI_RULE:
    case ADS_OBJECT_VIEW:
    case ADS_OBJECT_USER:
    case ADS_OBJECT_USER_GROUP:
    case ADS_OBJECT_PROCEDURE:
    case ADS_OBJECT_LINK:
    case ADS_OBJECT_PUBLICATION:
    case ADS_OBJECT_SUBSCRIPTION:
      return name.empty() ? kNoObject : RequireObject(file, kind, name);
    // Kinds that belong to a table resolve the parent table first, so an unknown parent fails
    // before the child name is checked. With an empty name the parent is not checked at all.
    case ADS_OBJECT_INDEX_FILE:
    case ADS_OBJECT_FIELD:
    case ADS_OBJECT_INDEX:
    case ADS_OBJECT_TRIGGER:
      if (name.empty()) return kNoObject;
      return RequireObject(file, kind, name, RequireObject(file, ADS_OBJECT_TABLE, parent));
    // Articles follow the same pattern, under the publication named by `parent`.
    case ADS_OBJECT_ARTICLE:
      if (name.empty()) return kNoObject;
      return RequireObject(file, kind, name, RequireObject(file, ADS_OBJECT_PUBLICATION, parent));
    default:
      Fail(ADS_E_INVALID_ARGUMENT, "object type " + std::to_string(kind) + " holds no permissions");
  }
}

std::pair<uint16_t, ObjectId> RequireRightsObject(const DictionaryFile& file,
                                                  std::string_view name) {
  // Tries table, then view, then procedure; the first kind that has the name wins.
  for (uint16_t kind : {ADS_OBJECT_TABLE, ADS_OBJECT_VIEW, ADS_OBJECT_PROCEDURE}) {
    if (const auto object = FindObject(file, kind, name)) return {kind, *object};
  }
  Fail(ADS_E_NOT_IN_DICTIONARY, "table, view or procedure \"" + std::string(name) + "\"");
}

// Example: "rWx" gives READ | UPDATE | EXECUTE. A repeated letter sets the same bit again, and an
// empty text gives 0 without error.
uint32_t PermissionsFromLetters(std::string_view letters) {
  uint32_t permissions = 0;
  for (char letter : letters) {
    const uint32_t bit = LetterPermission(letter);
    // Stops at the first unknown letter; the bits gathered so far are discarded with the failure.
    if (bit == 0) {
      Fail(ADS_E_INVALID_ARGUMENT, "the rights text \"" + std::string(letters) +
                                       "\" holds the unknown letter '" + std::string(1, letter) +
                                       "' (known: R, W, I, D, X)");
    }
    permissions |= bit;
  }
  return permissions;
}

// The two ALL values are matched as whole values before the unknown-bit test, so they are
// translated whatever bits they are made of.
uint32_t PermissionsToChange(uint32_t permissions) {
  if (permissions == ADS_PERMISSION_ALL) return kKnownPermissions & ~ADS_PERMISSION_WITH_GRANT;
  if (permissions == ADS_PERMISSION_ALL_WITH_GRANT) return kKnownPermissions;
  // Any other value passes unchanged if it holds only known bits. The error reports just the
  // unknown bits.
  if ((permissions & ~kKnownPermissions) != 0) {
    Fail(ADS_E_INVALID_ARGUMENT,
         "unknown permission bits " + std::to_string(permissions & ~kKnownPermissions));
  }
  return permissions;
}

uint32_t HeldPermissions(const DictionaryFile& file, ObjectId grantee, uint16_t kind,
                         ObjectId object) {
  // Only the first matching row is read (StorePermissions keeps at most one), and no row means no
  // bits.
  Statement read = file.Prepare(
      "SELECT bits FROM permissions WHERE grantee = ? AND kind = ? AND ifnull(object, 0) = ?");
  StatementUse use(read);
  use->BindInt(1, grantee);
  use->BindInt(2, kind);
  use->BindInt(3, object);
  return use->Step() ? static_cast<uint32_t>(use->ColumnInt(0)) : 0;
}

uint32_t HeldPermissionsWithGroups(const DictionaryFile& file, ObjectId grantee, uint16_t kind,
                                   ObjectId object) {
  // Group bits are only added to the grantee's own bits, never subtracted.
  uint32_t permissions = HeldPermissions(file, grantee, kind, object);
  for (const CatalogueEntry& group : GroupsOfUser(file, grantee))
    permissions |= HeldPermissions(file, group.id, kind, object);
  return permissions;
}

void StorePermissions(DictionaryFile& file, ObjectId grantee, uint16_t kind, ObjectId object,
                      uint32_t permissions) {
  // Replaces the row by a delete and then an insert. This means a grant of nothing leaves no row,
  // and no existence check is needed.
  Statement remove = file.Prepare(
      "DELETE FROM permissions WHERE grantee = ? AND kind = ? AND ifnull(object, 0) = ?");
  {
    StatementUse use(remove);
    use->BindInt(1, grantee);
    use->BindInt(2, kind);
    use->BindInt(3, object);
    use->Run();
  }
  // Zero bits: the delete alone removes the grant.
  if (permissions == 0) return;
  Statement add = file.Prepare("INSERT INTO permissions VALUES (?, ?, ?, ?)");
  StatementUse use(add);
  use->BindInt(1, grantee);
  use->BindInt(2, kind);
  // A kind-wide grant leaves the object parameter unbound, so the row carries no object id. The
  // lookups match such rows through ifnull(object, 0).
  if (object != kNoObject) use->BindInt(3, object);
  use->BindInt(4, permissions);
  use->Run();
}

uint32_t EffectivePermissions(const DictionaryFile& file, const LoggedInUser& user, uint16_t kind,
                              ObjectId object) {
  // Order matters: administrators and unverified dictionaries get every known bit even without a
  // user id. Only after that does a connection with no user get nothing.
  if (user.administrator || !VerifiesAccessRights(file)) return kKnownPermissions;
  if (user.id == kNoObject) return 0;
  return HeldPermissionsWithGroups(file, user.id, kind, object);
}

}  // namespace engine
