// Users, groups, memberships, their properties, access-rights texts and permission bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::ReadText;
using Names = std::vector<std::string>;

// Adds queries that always go through admin_: permission bits and text properties of users.
class DictionaryUsers : public dicttest::DictionaryFixture {
 protected:
  // With inherited 0 it returns the grantee's own bits, and with 1 the group bits are included as
  // well (see InheritedPermissionsComeFromTheGroups). On failure it returns 0 after failing the
  // test.
  uint32_t Permissions(const char* grantee, uint16_t type, const char* object,
                       const char* parent = "", uint16_t inherited = 0) {
    uint32_t bits = 0;
    EXPECT_EQ(AdsDDGetPermissions(admin_, grantee, type, object, parent, inherited, &bits), ADS_OK)
        << LastError().text;
    return bits;
  }

  std::string UserText(AdsHandle connection, const char* user, uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetUserProperty(connection, user, property, buffer, length);
    });
  }
};

TEST_F(DictionaryUsers, UsersAreCreatedInAGroupOrNone) {
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "PAYROLL", "the payroll office"), ADS_OK);
  ASSERT_EQ(AdsDDCreateUser(admin_, "", "user1", "marigolds", "FIRST USER"), ADS_OK);
  ASSERT_EQ(AdsDDCreateUser(admin_, "payroll", "SJXW65", "5821KD", ""), ADS_OK);
  EXPECT_EQ(AdsDDCreateUser(admin_, "NOGROUP", "x", "y", ""), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDCreateUser(admin_, "", "USER1", "other", ""), ADS_E_NAME_EXISTS);
  // The administrator ADSSYS is listed first, and the other users follow in creation order with
  // their own spelling.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_USER), (Names{"ADSSYS", "user1", "SJXW65"}));
  // Naming a group as the parent limits the listing to that group's members.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_USER, "PAYROLL"), Names{"SJXW65"});
  EXPECT_EQ(UserText(admin_, "user1", ADS_DD_COMMENT), "FIRST USER");
  EXPECT_EQ(UserText(admin_, "SJXW65", ADS_DD_USER_GROUPS), "PAYROLL");
  char buffer[40];
  uint16_t length = sizeof buffer;
  // A user in no group gets an error here, not an empty text.
  EXPECT_EQ(AdsDDGetUserProperty(admin_, "user1", ADS_DD_USER_GROUPS, buffer, &length),
            ADS_E_PROPERTY_NOT_SET)
      << "in no group";
  // The engine overwrites length on each call, so it is reset before the buffer is reused.
  length = sizeof buffer;
  EXPECT_EQ(AdsDDGetUserProperty(admin_, "user1", ADS_DD_USER_PASSWORD, buffer, &length),
            ADS_E_WRITE_ONLY_PROPERTY);
  // ReadText accepts any getter with a (buffer, length) tail, here the group's comment.
  EXPECT_EQ(ReadText([&](char* text, uint16_t* size) {
              return AdsDDGetUserGroupProperty(admin_, "PAYROLL", ADS_DD_COMMENT, text, size);
            }),
            "the payroll office");
}

TEST_F(DictionaryUsers, MembershipsComeAndGo) {
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "A", ""), ADS_OK);
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "B", ""), ADS_OK);
  CreateUser("anna", "x");
  ASSERT_EQ(AdsDDAddUserToGroup(admin_, "A", "anna"), ADS_OK);
  ASSERT_EQ(AdsDDAddUserToGroup(admin_, "B", "anna"), ADS_OK);
  // Adding a member again succeeds without a duplicate, as the "A;B" below shows.
  EXPECT_EQ(AdsDDAddUserToGroup(admin_, "A", "anna"), ADS_OK) << "a member already";
  // Groups come back joined with ';' in the order they were joined.
  EXPECT_EQ(UserText(admin_, "anna", ADS_DD_USER_GROUPS), "A;B");
  ASSERT_EQ(AdsDDRemoveUserFromGroup(admin_, "A", "anna"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveUserFromGroup(admin_, "A", "anna"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(UserText(admin_, "anna", ADS_DD_USER_GROUPS), "B");
  // Deleting a group leaves its members in place as users.
  ASSERT_EQ(AdsDDDeleteUserGroup(admin_, "B"), ADS_OK);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_USER), (Names{"ADSSYS", "anna"})) << "users remain";
  char buffer[40];
  uint16_t length = sizeof buffer;
  // Once the last group is gone, the property reads as not set again.
  EXPECT_EQ(AdsDDGetUserProperty(admin_, "anna", ADS_DD_USER_GROUPS, buffer, &length),
            ADS_E_PROPERTY_NOT_SET);
}

TEST_F(DictionaryUsers, DeletingAUserTakesTheirRightsAlongButNotTheAdministrator) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("anna", "x");
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "anna", "RW"), ADS_OK);
  // Deleting the user also drops their rights, so a new user with the same name starts with 0.
  ASSERT_EQ(AdsDDDeleteUser(admin_, "anna"), ADS_OK);
  CreateUser("anna", "y");
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_TABLE, "EMPLOYEE"), 0u) << "a new user starts bare";
  // The administrator cannot be deleted. The lowercase name still matches ADSSYS, which is why the
  // result is INVALID_ARGUMENT and not NOT_IN_DICTIONARY.
  EXPECT_EQ(AdsDDDeleteUser(admin_, "adssys"), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDDeleteUser(admin_, "nobody"), ADS_E_NOT_IN_DICTIONARY);
}

TEST_F(DictionaryUsers, UsersReadOnlyTheirOwnProperties) {
  CreateUser("anna", "x");
  CreateUser("bert", "y");
  const AdsHandle anna = Connect("anna", "x");
  char buffer[40];
  uint16_t length = sizeof buffer;
  // An ordinary user is denied another user's property. For their own unset comment the result is
  // PROPERTY_NOT_SET, so reading their own properties is allowed.
  EXPECT_EQ(AdsDDGetUserProperty(anna, "bert", ADS_DD_COMMENT, buffer, &length),
            ADS_E_PERMISSION_DENIED);
  length = sizeof buffer;
  EXPECT_EQ(AdsDDGetUserProperty(anna, "anna", ADS_DD_COMMENT, buffer, &length),
            ADS_E_PROPERTY_NOT_SET);
  const std::string comment = "mine";
  // The length 4 is "mine" without its null. A user may not set even their own comment.
  EXPECT_EQ(AdsDDSetUserProperty(anna, "anna", ADS_DD_COMMENT, comment.c_str(), 4),
            ADS_E_PERMISSION_DENIED);
  // The group list is read-only even for the administrator; it changes only through AddUserToGroup
  // and RemoveUserFromGroup.
  EXPECT_EQ(AdsDDSetUserProperty(admin_, "anna", ADS_DD_USER_GROUPS, comment.c_str(), 4),
            ADS_E_READ_ONLY_PROPERTY);
}

TEST_F(DictionaryUsers, RightsTextsSetTheDataPermissions) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("readuser", "mqe7k");
  // Each rights text replaces the data permissions it covers. Letters may come in any order and
  // either case ("dwri"). W maps to UPDATE, D to DELETE and X to EXECUTE, and "" clears them all.
  const struct {
    const char* rights;
    uint32_t expected;
  } cases[] = {
      {"R", ADS_PERMISSION_READ},
      {"RI", ADS_PERMISSION_READ | ADS_PERMISSION_INSERT},
      {"RWI", ADS_PERMISSION_READ | ADS_PERMISSION_UPDATE | ADS_PERMISSION_INSERT},
      {"dwri",
       ADS_PERMISSION_READ | ADS_PERMISSION_UPDATE | ADS_PERMISSION_INSERT | ADS_PERMISSION_DELETE},
      {"X", ADS_PERMISSION_EXECUTE},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "readuser", c.rights), ADS_OK)
        << LastError().text;
    EXPECT_EQ(Permissions("readuser", ADS_OBJECT_TABLE, "EMPLOYEE"), c.expected);
  }
}

TEST_F(DictionaryUsers, RightsTextsWithUnknownLettersChangeNothing) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("readuser", "mqe7k");
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "readuser", "RI"), ADS_OK);
  // These texts are rejected: an unknown letter, a space, and a whole word. Each one leaves the
  // earlier "RI" untouched.
  for (const char* rights : {"RZ", "R I", "read"}) {
    SCOPED_TRACE(rights);
    EXPECT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "readuser", rights),
              ADS_E_INVALID_ARGUMENT);
    EXPECT_EQ(Permissions("readuser", ADS_OBJECT_TABLE, "EMPLOYEE"),
              ADS_PERMISSION_READ | ADS_PERMISSION_INSERT);
  }
  // An unknown table and an unknown grantee are both reported as not in the dictionary.
  EXPECT_EQ(AdsDDSetObjectAccessRights(admin_, "NOTABLE", "readuser", "R"),
            ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "nobody", "R"), ADS_E_NOT_IN_DICTIONARY);
}

TEST_F(DictionaryUsers, RightsTextsKeepTheOtherPermissions) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("anna", "x");
  ASSERT_EQ(AdsDDGrantPermission(admin_, ADS_OBJECT_TABLE, "EMPLOYEE", "", "anna",
                                 ADS_PERMISSION_ALTER | ADS_PERMISSION_READ),
            ADS_OK);
  // "W" replaces READ with UPDATE but keeps ALTER, so a rights text touches only the bits its
  // letters govern.
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "anna", "W"), ADS_OK);
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_TABLE, "EMPLOYEE"),
            ADS_PERMISSION_ALTER | ADS_PERMISSION_UPDATE);
}

TEST_F(DictionaryUsers, GrantAndRevokeAddAndRemoveBits) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("anna", "x");
  // Each expected value is the previous one with the step's bits or'ed in (grant) or cleared
  // (revoke). For example, revoking READ turns 0x281 into 0x280, and revoking WITH_GRANT turns
  // 0x800003FF back into 0x3FF.
  const struct {
    bool grant;
    uint32_t bits;
    uint32_t expected;
  } steps[] = {
      {true, ADS_PERMISSION_READ, 0x1},          {true, ADS_PERMISSION_DROP, 0x201},
      {true, ADS_PERMISSION_CREATE, 0x281},      {false, ADS_PERMISSION_READ, 0x280},
      {true, ADS_PERMISSION_ALL, 0x3FF},         {true, ADS_PERMISSION_ALL_WITH_GRANT, 0x800003FF},
      {false, ADS_PERMISSION_WITH_GRANT, 0x3FF}, {false, ADS_PERMISSION_ALL, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.bits);
    // Grant and revoke share one signature, so a single function pointer can drive both.
    const auto change = step.grant ? AdsDDGrantPermission : AdsDDRevokePermission;
    ASSERT_EQ(change(admin_, ADS_OBJECT_TABLE, "EMPLOYEE", "", "anna", step.bits), ADS_OK)
        << LastError().text;
    EXPECT_EQ(Permissions("anna", ADS_OBJECT_TABLE, "EMPLOYEE"), step.expected);
  }
  EXPECT_EQ(AdsDDGrantPermission(admin_, ADS_OBJECT_TABLE, "EMPLOYEE", "", "anna", 0x400),
            ADS_E_INVALID_ARGUMENT);
}

TEST_F(DictionaryUsers, PermissionsOnFieldsAndOnWholeKindsNameTheirParent) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("anna", "x");
  // A field permission names its table as the parent. A view permission with an empty name applies
  // to the whole kind.
  ASSERT_EQ(AdsDDGrantPermission(admin_, ADS_OBJECT_FIELD, "NAME", "EMPLOYEE", "anna",
                                 ADS_PERMISSION_UPDATE),
            ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsDDGrantPermission(admin_, ADS_OBJECT_VIEW, "", "", "anna", ADS_PERMISSION_CREATE),
            ADS_OK);
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_FIELD, "NAME", "EMPLOYEE"), ADS_PERMISSION_UPDATE);
  // The grant on NAME leaves the sibling field ID at 0.
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_FIELD, "ID", "EMPLOYEE"), 0u);
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_VIEW, ""), ADS_PERMISSION_CREATE);
  uint32_t bits = 0;
  EXPECT_EQ(AdsDDGetPermissions(admin_, "anna", ADS_OBJECT_FIELD, "NAME", "NOTABLE", 0, &bits),
            ADS_E_NOT_IN_DICTIONARY);
  // The table–view link kind is refused as a permission target.
  EXPECT_EQ(AdsDDGetPermissions(admin_, "anna", ADS_OBJECT_TABLE_VIEW_LINK, "X", "", 0, &bits),
            ADS_E_INVALID_ARGUMENT);
}

TEST_F(DictionaryUsers, InheritedPermissionsComeFromTheGroups) {
  AddTable("EMPLOYEE", "employee.adt");
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "READERS", ""), ADS_OK);
  ASSERT_EQ(AdsDDCreateUser(admin_, "READERS", "anna", "x", ""), ADS_OK);
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "READERS", "R"), ADS_OK);
  ASSERT_EQ(AdsDDSetObjectAccessRights(admin_, "EMPLOYEE", "anna", "I"), ADS_OK);
  // Without inheritance only anna's own "I" shows. With inherited 1, the READERS group's "R" is
  // or'ed in.
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_TABLE, "EMPLOYEE"), ADS_PERMISSION_INSERT);
  EXPECT_EQ(Permissions("anna", ADS_OBJECT_TABLE, "EMPLOYEE", "", 1),
            ADS_PERMISSION_INSERT | ADS_PERMISSION_READ);
  EXPECT_EQ(Permissions("READERS", ADS_OBJECT_TABLE, "EMPLOYEE"), ADS_PERMISSION_READ);
}

TEST_F(DictionaryUsers, OnlyTheAdministratorManagesUsersAndRights) {
  AddTable("EMPLOYEE", "employee.adt");
  CreateUser("anna", "x");
  const AdsHandle anna = Connect("anna", "x");
  EXPECT_EQ(AdsDDCreateUser(anna, "", "mallory", "m", ""), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(AdsDDSetObjectAccessRights(anna, "EMPLOYEE", "anna", "RWID"), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(
      AdsDDGrantPermission(anna, ADS_OBJECT_TABLE, "EMPLOYEE", "", "anna", ADS_PERMISSION_ALL),
      ADS_E_PERMISSION_DENIED);
  // The 77 is there so the check below proves the call wrote 0, not that bits kept an old value.
  uint32_t bits = 77;
  EXPECT_EQ(AdsDDGetPermissions(anna, "anna", ADS_OBJECT_TABLE, "EMPLOYEE", "", 0, &bits), ADS_OK);
  EXPECT_EQ(bits, 0u);
  // A user may read their own permissions but not the administrator's.
  EXPECT_EQ(AdsDDGetPermissions(anna, "ADSSYS", ADS_OBJECT_TABLE, "EMPLOYEE", "", 0, &bits),
            ADS_E_PERMISSION_DENIED);
}

}  // namespace
