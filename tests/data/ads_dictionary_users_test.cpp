// The dictionary component's users, groups, rights and permissions, with the conversion of
// permission sets to and from the engine's bits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "data/adsdictionary/permissions.h"
#include "dictionary_fixture.h"
#include "engine_call_log.h"
#include "framework/strings.h"

namespace {

using data::TAdsPermissionTypes;
using datatest::ArgumentsOf;
using Arguments = std::vector<std::string>;
using Names = std::vector<std::string>;
using P = data::TAdsPermissionType;

// Members 0 to 10: every permission that has a bit of its own.
const TAdsPermissionTypes kEveryBit = {
    data::ptAdsRead,   data::ptAdsUpdate, data::ptAdsExecute,    data::ptAdsInherit,
    data::ptAdsInsert, data::ptAdsDelete, data::ptAdsLinkAccess, data::ptAdsDrop,
    data::ptAdsAlter,  data::ptAdsCreate, data::ptAdsWithGrant};

// The engine bits do not follow member order: Drop is 0x200, Alter 0x100 and Create 0x80, and
// WithGrant takes the top bit. Each single bit also decodes back to its one member.
TEST(Permissions, EachMemberHasItsEngineBit) {
  const struct {
    P member;
    uint32_t bit;
  } cases[] = {
      {data::ptAdsRead, 0x1},
      {data::ptAdsUpdate, 0x2},
      {data::ptAdsExecute, 0x4},
      {data::ptAdsInherit, 0x8},
      {data::ptAdsInsert, 0x10},
      {data::ptAdsDelete, 0x20},
      {data::ptAdsLinkAccess, 0x40},
      {data::ptAdsDrop, 0x200},
      {data::ptAdsAlter, 0x100},
      {data::ptAdsCreate, 0x80},
      {data::ptAdsWithGrant, 0x80000000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(data::EncodePermissions({c.member}), c.bit);
    EXPECT_EQ(data::DecodePermissions(c.bit), TAdsPermissionTypes{c.member});
  }
}

// ptAdsAll and ptAdsAllWithGrant encode as whole values, not as collections of bits. All alone is
// 0xFFFFFFFF and overrides any other member, while All with WithGrant equals AllWithGrant at
// 0x8FFFFFFF. Other sets OR their bits together: read 0x1 with insert 0x10 gives 0x11.
TEST(Permissions, WholeValuesAndCombinationsEncode) {
  const struct {
    const char* what;
    TAdsPermissionTypes permissions;
    uint32_t value;
  } cases[] = {
      {"all with the grant option", {data::ptAdsAll, data::ptAdsWithGrant}, 0x8FFFFFFFu},
      {"all", {data::ptAdsAll}, 0xFFFFFFFFu},
      {"all with grant", {data::ptAdsAllWithGrant}, 0x8FFFFFFFu},
      {"all beats the other members", {data::ptAdsAll, data::ptAdsRead}, 0xFFFFFFFFu},
      {"nothing", {}, 0},
      {"read, insert", {data::ptAdsRead, data::ptAdsInsert}, 0x11},
      {"drop and create", {data::ptAdsDrop, data::ptAdsCreate}, 0x280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(data::EncodePermissions(c.permissions), c.value);
  }
}

TEST(Permissions, EngineValuesDecodeToMembersZeroToTen) {
  // Decoding never yields ptAdsAll or ptAdsAllWithGrant. Both whole values turn into the eleven
  // single members, WithGrant included, since each has its bit set; 0x30 splits into insert 0x10
  // and delete 0x20.
  EXPECT_EQ(data::DecodePermissions(0xFFFFFFFFu), kEveryBit);
  EXPECT_EQ(data::DecodePermissions(0x8FFFFFFFu), kEveryBit);
  EXPECT_EQ(data::DecodePermissions(0), TAdsPermissionTypes{});
  EXPECT_EQ(data::DecodePermissions(0x30),
            (TAdsPermissionTypes{data::ptAdsInsert, data::ptAdsDelete}));
}

class DictionaryUsers : public datatest::DictionaryTest {
 protected:
  // Each test gets a new dictionary with EMPLOYEE registered, the table that every permission
  // below is granted on.
  void SetUp() override {
    CreateDictionary();
    AddTable("EMPLOYEE", "employee.adt");
  }

  TAdsPermissionTypes Held(const std::string& grantee, bool inherited = false) {
    // Reads the grantee's permissions on the EMPLOYEE table; inherited reaches the engine as "0"
    // or "1" and decides whether group permissions are included.
    return dictionary_->GetPermissions(grantee, ADS_OBJECT_TABLE, "EMPLOYEE", "", inherited);
  }

  // Runs a listing call on a fresh string list and returns its names as a vector.
  Names Listed(const std::function<void(framework::TStrings&)>& list) {
    framework::TStringList names;
    list(names);
    return names.ToVector();
  }
};

TEST_F(DictionaryUsers, GrantedSetsReachTheEngineEncodedAndComeBackDecoded) {
  dictionary_->CreateUser("", "clerk", "c", "");
  // A granted All is read back without WithGrant, so that case expects the eleven members minus
  // the grant option.
  const TAdsPermissionTypes withoutGrant = kEveryBit - TAdsPermissionTypes{data::ptAdsWithGrant};
  const struct {
    const char* what;
    TAdsPermissionTypes granted;
    uint32_t sent;
    TAdsPermissionTypes held;
  } cases[] = {
      {"drop", {data::ptAdsDrop}, 0x200, {data::ptAdsDrop}},
      {"create", {data::ptAdsCreate}, 0x80, {data::ptAdsCreate}},
      {"all", {data::ptAdsAll}, 0xFFFFFFFFu, withoutGrant},
      {"all with the grant option", {data::ptAdsAll, data::ptAdsWithGrant}, 0x8FFFFFFFu, kEveryBit},
      {"all with grant", {data::ptAdsAllWithGrant}, 0x8FFFFFFFu, kEveryBit},
      {"nothing", {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::EngineCallLog::Clear();
    dictionary_->GrantPermission(ADS_OBJECT_TABLE, "EMPLOYEE", "", "clerk", c.granted);
    // ADS_OBJECT_TABLE is logged as "1", and the permission set as its encoded value in decimal.
    EXPECT_EQ(ArgumentsOf("AdsDDGrantPermission"),
              (std::vector<Arguments>{
                  {HandleText(), "1", "EMPLOYEE", "", "clerk", std::to_string(c.sent)}}));
    EXPECT_EQ(Held("clerk"), c.held);
    // Revoking AllWithGrant sends 0x8FFFFFFF and clears every permission, so each case starts from
    // an empty set.
    dictionary_->RevokePermission(ADS_OBJECT_TABLE, "EMPLOYEE", "", "clerk",
                                  {data::ptAdsAllWithGrant});
    EXPECT_EQ(ArgumentsOf("AdsDDRevokePermission")[0].back(), std::to_string(0x8FFFFFFFu));
    EXPECT_EQ(Held("clerk"), TAdsPermissionTypes{});
  }
}

TEST_F(DictionaryUsers, RevokeTakesAwayOnlyTheGivenPermissions) {
  dictionary_->CreateUser("", "clerk", "c", "");
  dictionary_->GrantPermission(ADS_OBJECT_TABLE, "EMPLOYEE", "", "clerk",
                               {data::ptAdsRead, data::ptAdsUpdate, data::ptAdsDelete});
  // Only Update is revoked; Read and Delete stay.
  dictionary_->RevokePermission(ADS_OBJECT_TABLE, "EMPLOYEE", "", "clerk", {data::ptAdsUpdate});
  EXPECT_EQ(Held("clerk"), (TAdsPermissionTypes{data::ptAdsRead, data::ptAdsDelete}));
}

TEST_F(DictionaryUsers, AccessRightsLettersArePassedUnchanged) {
  const struct {
    const char* user;
    const char* rights;
    TAdsPermissionTypes held;
  } cases[] = {
      {"readuser", "RI", {data::ptAdsRead, data::ptAdsInsert}},
      {"OMKRUTXU7", "RWI", {data::ptAdsRead, data::ptAdsUpdate, data::ptAdsInsert}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    dictionary_->CreateUser("", c.user, "pw", "");
    testsupport::EngineCallLog::Clear();
    dictionary_->SetObjectAccessRights("EMPLOYEE", c.user, c.rights);
    EXPECT_EQ(ArgumentsOf("AdsDDSetObjectAccessRights"),
              (std::vector<Arguments>{{HandleText(), "EMPLOYEE", c.user, c.rights}}));
    EXPECT_EQ(Held(c.user), c.held);
  }
  EXPECT_THROW(dictionary_->SetObjectAccessRights("EMPLOYEE", "readuser", "RQ"),
               data::EADSDatabaseError);
}

TEST_F(DictionaryUsers, InheritedPermissionsComeFromTheUsersGroups) {
  dictionary_->CreateUserGroup("CLERKS", "");
  dictionary_->CreateUser("CLERKS", "anna", "a", "");
  dictionary_->GrantPermission(ADS_OBJECT_TABLE, "EMPLOYEE", "", "CLERKS", {data::ptAdsRead});
  testsupport::EngineCallLog::Clear();
  // anna holds nothing of her own; the read permission granted to CLERKS appears only when
  // inherited is set.
  EXPECT_EQ(Held("anna", false), TAdsPermissionTypes{});
  EXPECT_EQ(Held("anna", true), TAdsPermissionTypes{data::ptAdsRead});
  EXPECT_EQ(ArgumentsOf("AdsDDGetPermissions"),
            (std::vector<Arguments>{{HandleText(), "anna", "1", "EMPLOYEE", "", "0"},
                                    {HandleText(), "anna", "1", "EMPLOYEE", "", "1"}}));
}

TEST_F(DictionaryUsers, UsersAndGroupsAreCreatedJoinedAndDeleted) {
  dictionary_->CreateUserGroup("CLERKS", "the clerks");
  // CreateUser takes the group first, then name, password and comment; an empty group creates a
  // user outside any group.
  dictionary_->CreateUser("CLERKS", "anna", "a", "Anna");
  dictionary_->CreateUser("", "bert", "b", "Bert");
  EXPECT_EQ(ArgumentsOf("AdsDDCreateUser"),
            (std::vector<Arguments>{{HandleText(), "CLERKS", "anna", "a", "Anna"},
                                    {HandleText(), "", "bert", "b", "Bert"}}));
  const auto members = [&] {
    return Listed([&](framework::TStrings& l) { dictionary_->GetGroupUserNames("CLERKS", l); });
  };
  EXPECT_EQ(members(), Names{"anna"});
  // Adding and removing members changes the group's user list, and bert's groups property then
  // names CLERKS.
  dictionary_->AddUserToGroup("CLERKS", "bert");
  EXPECT_EQ(members(), (Names{"anna", "bert"}));
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetUserProperty("bert", ADS_DD_USER_GROUPS, buffer, length);
            }),
            "CLERKS");
  dictionary_->RemoveUserFromGroup("CLERKS", "anna");
  EXPECT_EQ(members(), Names{"bert"});

  // The length is 6, the characters of Albert without a terminator.
  dictionary_->SetUserProperty("bert", ADS_DD_COMMENT, "Albert", 6);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetUserProperty("bert", ADS_DD_COMMENT, buffer, length);
            }),
            "Albert");
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetUserGroupProperty("CLERKS", ADS_DD_COMMENT, buffer, length);
            }),
            "the clerks");
  dictionary_->SetUserGroupProperty("CLERKS", ADS_DD_COMMENT, "office", 6);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetUserGroupProperty("CLERKS", ADS_DD_COMMENT, buffer, length);
            }),
            "office");

  // Deleting the group leaves bert as a user. The user list also holds ADSSYS, which is in the
  // dictionary before this test adds its own users.
  dictionary_->DeleteUserGroup("CLERKS");
  dictionary_->DeleteUser("anna");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetUserNames(l); }),
            (Names{"ADSSYS", "bert"}));
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetUserGroupNames(l); }), Names{});
}

TEST_F(DictionaryUsers, ANewPasswordIsTheOneThatLogsIn) {
  dictionary_->CreateUser("", "clerk", "old", "");
  const std::string password = "new";
  // The length passed is 3, the characters of new without a terminator.
  dictionary_->SetUserProperty("clerk", ADS_DD_USER_PASSWORD, password.c_str(),
                               static_cast<uint16_t>(password.size()));
  AdsHandle clerk = 0;
  // After the change the old password is refused with ADS_E_LOGIN_FAILED, and only the new one
  // connects.
  EXPECT_EQ(AdsConnect60(path_.c_str(), 0, "clerk", "old", 0, &clerk), ADS_E_LOGIN_FAILED);
  ASSERT_EQ(AdsConnect60(path_.c_str(), 0, "clerk", "new", 0, &clerk), ADS_OK);
  AdsDisconnect(clerk);
}

TEST_F(DictionaryUsers, EngineRefusalsAreRaisedWithTheirCodes) {
  dictionary_->CreateUser("", "clerk", "c", "");
  const struct {
    const char* what;
    std::function<void()> action;
    uint32_t code;
  } cases[] = {
      {"user exists", [&] { dictionary_->CreateUser("", "CLERK", "c", ""); }, ADS_E_NAME_EXISTS},
      {"unknown group", [&] { dictionary_->CreateUser("NOGROUP", "x", "c", ""); },
       ADS_E_NOT_IN_DICTIONARY},
      {"unknown user", [&] { dictionary_->DeleteUser("nobody"); }, ADS_E_NOT_IN_DICTIONARY},
      {"not a member", [&] { dictionary_->RemoveUserFromGroup("NOGROUP", "clerk"); },
       ADS_E_NOT_IN_DICTIONARY},
  };
  // Unlike RaisedCode, this loop fails a case that raises nothing through ADD_FAILURE, and it
  // shows the error's message when the code differs. CLERK collides with clerk, so user names
  // match regardless of case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "no error raised";
    } catch (const data::EADSDatabaseError& error) {
      EXPECT_EQ(error.ErrorCode(), c.code) << error.Message();
    }
  }
}

}  // namespace
