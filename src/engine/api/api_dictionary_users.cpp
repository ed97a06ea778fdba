// Entry points for dictionary users, groups, memberships and permissions.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/rights.h"
#include "engine/dictionary/user_store.h"
#include "platform/text_case.h"

using engine::Fail;
using engine::ObjectId;

namespace {

// Resolves a user by name after CheckedObjectName has vetted it as a user name.
ObjectId RequireUser(const engine::DictionaryFile& file, const char* name) {
  return engine::RequireObject(file, ADS_OBJECT_USER,
                               engine::CheckedObjectName(name, ADS_OBJECT_USER));
}

// Resolves a user group by name, vetted under the user-group naming rules.
ObjectId RequireGroup(const engine::DictionaryFile& file, const char* name) {
  return engine::RequireObject(file, ADS_OBJECT_USER_GROUP,
                               engine::CheckedObjectName(name, ADS_OBJECT_USER_GROUP));
}

// ADS_E_PERMISSION_DENIED unless the connection is administrative or logged in as `user`.
void RequireAdministratorOrSelf(const engine::DictionaryConnection& connection, ObjectId user) {
  // A non-administrative connection passes only when its logged-in user's id equals the user being
  // accessed.
  if (!connection.IsAdministrative() && connection.User().id != user) {
    Fail(ADS_E_PERMISSION_DENIED, "only the administrator may use another user's properties");
  }
}

void WriteGroupsOf(const engine::DictionaryFile& file, ObjectId user, void* buffer,
                   uint16_t* length) {
  // Group names are joined with ';' and no trailing separator. For example, memberships in Sales
  // and Staff give "Sales;Staff".
  std::string groups;
  for (const engine::CatalogueEntry& group : engine::GroupsOfUser(file, user))
    groups += (groups.empty() ? "" : ";") + group.name;
  // A user with no group gets ADS_E_PROPERTY_NOT_SET rather than an empty text.
  if (groups.empty()) Fail(ADS_E_PROPERTY_NOT_SET, "the user is in no group");
  engine::ValueToCaller(groups, buffer, length);
}

// Grants (`grant` true) or revokes permission bits in one transaction.
uint32_t ChangePermissions(AdsHandle connection, uint16_t objectType, const char* object,
                           const char* parent, const char* grantee, uint32_t permissions,
                           bool grant) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The grantee is vetted as a user name and resolved by RequireGrantee. The target is resolved
    // from objectType, object and parent.
    const ObjectId holder =
        engine::RequireGrantee(file, engine::CheckedObjectName(grantee, ADS_OBJECT_USER));
    const ObjectId target = engine::RequirePermissionObject(
        file, objectType, engine::TextOrEmpty(object), engine::TextOrEmpty(parent));
    // PermissionsToChange turns the caller's mask into the bits to apply, before any transaction
    // is opened.
    const uint32_t bits = engine::PermissionsToChange(permissions);
    engine::DictionaryTransaction transaction(file);
    // The held bits are read inside the transaction, so the read and the store form one change.
    // For example, held 0b0110 with bits 0b0011 stores 0b0111 on grant and 0b0100 on revoke.
    const uint32_t held = engine::HeldPermissions(file, holder, objectType, target);
    engine::StorePermissions(file, holder, objectType, target, grant ? held | bits : held & ~bits);
    transaction.Commit();
  });
}

}  // namespace

extern "C" {

uint32_t AdsDDCreateUser(AdsHandle connection, const char* group, const char* userName,
                         const char* password, const char* description) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    const std::string name = engine::CheckedObjectName(userName, ADS_OBJECT_USER);
    // An empty or missing group creates the user with no group (kNoObject). Otherwise the group
    // must exist, and it is resolved before the transaction opens.
    const ObjectId member =
        engine::TextOrEmpty(group).empty() ? engine::kNoObject : RequireGroup(file, group);
    engine::DictionaryTransaction transaction(file);
    // The user and its optional first membership are created inside one transaction, which is
    // committed only after CreateUser returns.
    engine::CreateUser(file, name, engine::TextOrEmpty(password), engine::TextOrEmpty(description),
                       member);
    transaction.Commit();
  });
}

uint32_t AdsDDDeleteUser(AdsHandle connection, const char* userName) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The user is resolved first, so an unknown name is reported as missing before the
    // administrator check runs.
    const ObjectId user = RequireUser(file, userName);
    // The administrator's name is compared ignoring case, so any capitalization of it is refused.
    if (platform::EqualsIgnoreCase(userName, engine::kAdministratorName)) {
      Fail(ADS_E_INVALID_ARGUMENT, "the administrator cannot be deleted");
    }
    engine::DictionaryTransaction transaction(file);
    engine::RemoveObject(file, user);
    transaction.Commit();
  });
}

uint32_t AdsDDAddUserToGroup(AdsHandle connection, const char* group, const char* userName) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    const ObjectId groupId = RequireGroup(file, group);
    const ObjectId user = RequireUser(file, userName);
    engine::DictionaryTransaction transaction(file);
    // Both the group and the user are resolved before the transaction opens. AddMembership then
    // runs alone inside it.
    engine::AddMembership(file, user, groupId);
    transaction.Commit();
  });
}

uint32_t AdsDDRemoveUserFromGroup(AdsHandle connection, const char* group, const char* userName) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    const ObjectId groupId = RequireGroup(file, group);
    const ObjectId user = RequireUser(file, userName);
    engine::DictionaryTransaction transaction(file);
    // RemoveMembership reports false when the user was not a member. The call then fails with
    // ADS_E_NOT_IN_DICTIONARY before Commit.
    if (!engine::RemoveMembership(file, user, groupId)) {
      Fail(ADS_E_NOT_IN_DICTIONARY, std::string(userName) + " is no member of " + group);
    }
    transaction.Commit();
  });
}

uint32_t AdsDDCreateUserGroup(AdsHandle connection, const char* group, const char* description) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    const std::string name = engine::CheckedObjectName(group, ADS_OBJECT_USER_GROUP);
    engine::DictionaryTransaction transaction(file);
    // AddObject returns the new group's id, which is used at once to store the description as its
    // comment. Both steps run in one transaction.
    engine::WriteProperty(file, engine::AddObject(file, ADS_OBJECT_USER_GROUP, name),
                          engine::kCommentProperty, engine::TextOrEmpty(description));
    transaction.Commit();
  });
}

uint32_t AdsDDDeleteUserGroup(AdsHandle connection, const char* group) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Deleting a group goes through the same RemoveObject path as users, views and triggers.
    const ObjectId groupId = RequireGroup(file, group);
    engine::DictionaryTransaction transaction(file);
    engine::RemoveObject(file, groupId);
    transaction.Commit();
  });
}

uint32_t AdsDDGetUserProperty(AdsHandle connection, const char* userName, uint16_t property,
                              void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    // Reading needs only a dictionary connection. Access to another user's properties is
    // restricted by RequireAdministratorOrSelf instead.
    auto dictionary = engine::FindDictionaryConnection(connection);
    const engine::DictionaryFile& file = dictionary->File();
    const ObjectId user = RequireUser(file, userName);
    RequireAdministratorOrSelf(*dictionary, user);
    // The definition is looked up and checked as readable before the group case is handled, so the
    // groups property is subject to the same checks.
    const engine::PropertyDef& def =
        engine::FindPropertyDef(engine::UserProperties(), property, ADS_OBJECT_USER);
    engine::RequireReadable(def);
    // Groups are not a stored value. They are built from the user's memberships, and the call
    // returns before GetStoredProperty.
    if (property == ADS_DD_USER_GROUPS) {
      WriteGroupsOf(file, user, buffer, length);
      return;
    }
    engine::GetStoredProperty(file, user, def, buffer, length);
  });
}

uint32_t AdsDDSetUserProperty(AdsHandle connection, const char* userName, uint16_t property,
                              const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    auto dictionary = engine::FindDictionaryConnection(connection);
    engine::DictionaryFile& file = dictionary->File();
    // The user and the property definition are resolved and checked as settable before any rights
    // check.
    const ObjectId user = RequireUser(file, userName);
    const engine::PropertyDef& def =
        engine::FindPropertyDef(engine::UserProperties(), property, ADS_OBJECT_USER);
    engine::RequireSettable(def);
    // A user may change their own password. Every other user property needs an administrative
    // connection.
    if (property == ADS_DD_USER_PASSWORD) {
      RequireAdministratorOrSelf(*dictionary, user);
    } else {
      dictionary->RequireAdministrative();
    }
    // The caller's bytes are converted through the property definition before the transaction
    // opens.
    const engine::PropertyValue given = engine::ValueFromCaller(def, value, length);
    engine::DictionaryTransaction transaction(file);
    // The password is handed to SetUserPassword rather than written like other properties. It is
    // taken as the text alternative of the converted value.
    if (property == ADS_DD_USER_PASSWORD) {
      engine::SetUserPassword(file, user, std::get<std::string>(given));
    } else {
      engine::WriteProperty(file, user, def, given);
    }
    transaction.Commit();
  });
}

uint32_t AdsDDGetUserGroupProperty(AdsHandle connection, const char* group, uint16_t property,
                                   void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // Groups use the generic getter and setter with the GroupProperties definitions.
    engine::GetObjectProperty(file, RequireGroup(file, group), ADS_OBJECT_USER_GROUP,
                              engine::GroupProperties(), property, buffer, length);
  });
}

uint32_t AdsDDSetUserGroupProperty(AdsHandle connection, const char* group, uint16_t property,
                                   const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    engine::SetObjectProperty(file, RequireGroup(file, group), ADS_OBJECT_USER_GROUP,
                              engine::GroupProperties(), property, value, length);
  });
}

uint32_t AdsDDSetObjectAccessRights(AdsHandle connection, const char* object, const char* accessor,
                                    const char* rights) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The object's kind is not given by the caller. RequireRightsObject works it out from the
    // name, which is vetted under the table naming rules.
    const auto [kind, target] =
        engine::RequireRightsObject(file, engine::CheckedObjectName(object, ADS_OBJECT_TABLE));
    const ObjectId holder =
        engine::RequireGrantee(file, engine::CheckedObjectName(accessor, ADS_OBJECT_USER));
    // The rights text is turned into permission bits before the transaction opens.
    const uint32_t letters = engine::PermissionsFromLetters(engine::TextOrEmpty(rights));
    engine::DictionaryTransaction transaction(file);
    // Only the bits in kLetterPermissions are replaced; all other held bits survive. For example,
    // held bits outside that mask stay set whatever letters are given.
    const uint32_t kept =
        engine::HeldPermissions(file, holder, kind, target) & ~engine::kLetterPermissions;
    engine::StorePermissions(file, holder, kind, target, kept | letters);
    transaction.Commit();
  });
}

uint32_t AdsDDGetPermissions(AdsHandle connection, const char* grantee, uint16_t objectType,
                             const char* object, const char* parent, uint16_t includeInherited,
                             uint32_t* permissions) {
  return engine::RunApiCall([&] {
    // The output pointer is checked before the connection is looked up, so a missing output is
    // reported first.
    engine::RequireArgument(permissions, "permissions output");
    auto dictionary = engine::FindDictionaryConnection(connection);
    const engine::DictionaryFile& file = dictionary->File();
    const ObjectId holder =
        engine::RequireGrantee(file, engine::CheckedObjectName(grantee, ADS_OBJECT_USER));
    // A non-administrative caller may read only the permissions held by its own user.
    RequireAdministratorOrSelf(*dictionary, holder);
    const ObjectId target = engine::RequirePermissionObject(
        file, objectType, engine::TextOrEmpty(object), engine::TextOrEmpty(parent));
    *permissions = includeInherited != 0
                       ? engine::HeldPermissionsWithGroups(file, holder, objectType, target)
                       : engine::HeldPermissions(file, holder, objectType, target);
  });
}

// Sets the given bits on top of those already held.
uint32_t AdsDDGrantPermission(AdsHandle connection, uint16_t objectType, const char* object,
                              const char* parent, const char* grantee, uint32_t permissions) {
  return ChangePermissions(connection, objectType, object, parent, grantee, permissions, true);
}

// Clears the given bits and keeps all other held bits.
uint32_t AdsDDRevokePermission(AdsHandle connection, uint16_t objectType, const char* object,
                               const char* parent, const char* grantee, uint32_t permissions) {
  return ChangePermissions(connection, objectType, object, parent, grantee, permissions, false);
}

}  // extern "C"
