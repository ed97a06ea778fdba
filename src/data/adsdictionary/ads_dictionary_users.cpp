// TAdsDictionary: users, groups, rights and permissions.
#include "data/adsdictionary/ads_dictionary.h"

namespace data {

void TAdsDictionary::CreateUser(const std::string& group, const std::string& userName,
                                const std::string& password, const std::string& description) {
  // The group comes before the user name, both here and in the engine call; the password is passed
  // as the text given.
  Check(AdsDDCreateUser(handle_, group.c_str(), userName.c_str(), password.c_str(),
                        description.c_str()));
}

void TAdsDictionary::DeleteUser(const std::string& userName) {
  // Only the user name is needed; the user's groups are not named.
  Check(AdsDDDeleteUser(handle_, userName.c_str()));
}

void TAdsDictionary::AddUserToGroup(const std::string& group, const std::string& userName) {
  // AddUserToGroup and RemoveUserFromGroup take the group first and the user second, matching the
  // engine calls.
  Check(AdsDDAddUserToGroup(handle_, group.c_str(), userName.c_str()));
}

void TAdsDictionary::RemoveUserFromGroup(const std::string& group, const std::string& userName) {
  Check(AdsDDRemoveUserFromGroup(handle_, group.c_str(), userName.c_str()));
}

void TAdsDictionary::CreateUserGroup(const std::string& group, const std::string& description) {
  // The description is stored as given; an empty one is passed as "".
  Check(AdsDDCreateUserGroup(handle_, group.c_str(), description.c_str()));
}

void TAdsDictionary::DeleteUserGroup(const std::string& group) {
  Check(AdsDDDeleteUserGroup(handle_, group.c_str()));
}

void TAdsDictionary::SetUserProperty(const std::string& userName, uint16_t id, const void* value,
                                     uint16_t length) {
  // id is the engine's property number, passed unconverted, and value and length are forwarded
  // untouched.
  Check(AdsDDSetUserProperty(handle_, userName.c_str(), id, value, length));
}

void TAdsDictionary::GetUserProperty(const std::string& userName, uint16_t id, void* buffer,
                                     uint16_t* length) {
  // buffer and length go to the engine as given, the same as in GetRefIntegrityProperty.
  Check(AdsDDGetUserProperty(handle_, userName.c_str(), id, buffer, length));
}

void TAdsDictionary::GetUserGroupProperty(const std::string& group, uint16_t id, void* buffer,
                                          uint16_t* length) {
  Check(AdsDDGetUserGroupProperty(handle_, group.c_str(), id, buffer, length));
}

void TAdsDictionary::SetUserGroupProperty(const std::string& group, uint16_t id, const void* value,
                                          uint16_t length) {
  Check(AdsDDSetUserGroupProperty(handle_, group.c_str(), id, value, length));
}

void TAdsDictionary::SetObjectAccessRights(const std::string& object, const std::string& accessor,
                                           const std::string& rights) {
  // The rights are passed as text, unlike GrantPermission and RevokePermission below, which take a
  // set and encode it.
  Check(AdsDDSetObjectAccessRights(handle_, object.c_str(), accessor.c_str(), rights.c_str()));
}

void TAdsDictionary::GetUserNames(framework::TStrings& list) {
  // An empty parent name lists the users without narrowing them to a group.
  GetObjectNames(ADS_OBJECT_USER, "", list);
}

void TAdsDictionary::GetUserGroupNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_USER_GROUP, "", list);
}

void TAdsDictionary::GetGroupUserNames(const std::string& group, framework::TStrings& list) {
  // Differs from GetUserNames only by passing the group as the parent name.
  GetObjectNames(ADS_OBJECT_USER, group, list);
}

TAdsPermissionTypes TAdsDictionary::GetPermissions(const std::string& grantee, uint16_t objectType,
                                                   const std::string& object,
                                                   const std::string& parent,
                                                   bool includeInherited) {
  // bits starts at 0, so if the engine leaves it unwritten the decoded set is empty.
  uint32_t bits = 0;
  Check(AdsDDGetPermissions(handle_, grantee.c_str(), objectType, object.c_str(), parent.c_str(),
                            EngineFlag(includeInherited), &bits));
  // DecodePermissions never yields ptAdsAll or ptAdsAllWithGrant, so full rights read back as
  // members 0 to 10.
  return DecodePermissions(bits);
}

void TAdsDictionary::GrantPermission(uint16_t objectType, const std::string& object,
                                     const std::string& parent, const std::string& grantee,
                                     TAdsPermissionTypes permissions) {
  // The set is encoded by EncodePermissions: a set holding ptAdsAll sends ADS_PERMISSION_ALL, and
  // only the other members are ignored in that case.
  Check(AdsDDGrantPermission(handle_, objectType, object.c_str(), parent.c_str(), grantee.c_str(),
                             EncodePermissions(permissions)));
}

void TAdsDictionary::RevokePermission(uint16_t objectType, const std::string& object,
                                      const std::string& parent, const std::string& grantee,
                                      TAdsPermissionTypes permissions) {
  // Revoking uses the same encoding as granting, so revoking {ptAdsAll} sends ADS_PERMISSION_ALL
  // and takes away every right.
  Check(AdsDDRevokePermission(handle_, objectType, object.c_str(), parent.c_str(), grantee.c_str(),
                              EncodePermissions(permissions)));
}

}  // namespace data
