// Views, procedures, links, triggers, publications, articles and subscriptions: stored,
// listed, changed and removed with their properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_links.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::ReadShort;
using dicttest::ReadText;
using Names = std::vector<std::string>;

// Each test starts with table EMPLOYEE registered from employee.adt. Triggers made through the
// helper always belong to that table.
class DictionaryObjects : public dicttest::DictionaryFixture {
 protected:
  DictionaryObjects() { AddTable("EMPLOYEE", "employee.adt"); }

  // Passes empty strings for the two remaining text arguments; priority defaults to 1 and options
  // to 0. The raw result code is returned so tests can expect errors.
  uint32_t Trigger(const char* name, uint32_t type, uint32_t event, uint32_t container,
                   const char* script, uint32_t priority = 1, uint32_t options = 0) {
    return AdsDDCreateTrigger(admin_, name, "EMPLOYEE", type, event, container, script, "",
                              priority, "", options);
  }
};

// The view is created as STAFF but read back as "staff", so lookup ignores case. A new SELECT
// statement is accepted. A DELETE statement, or a new view over DROP TABLE, is refused with
// ADS_E_SQL, and that error's text carries "NativeError = ". Removing the view a second time
// reports it missing.
TEST_F(DictionaryObjects, ViewsKeepTheirStatementAndComment) {
  ASSERT_EQ(AdsDDAddView(admin_, "STAFF", "everyone", "SELECT * FROM EMPLOYEE"), ADS_OK);
  // Reads one text property of STAFF by handing ReadText a callback that fills the buffer and
  // length it is given.
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetViewProperty(admin_, "staff", property, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_VIEW_STATEMENT), "SELECT * FROM EMPLOYEE");
  EXPECT_EQ(text(ADS_DD_COMMENT), "everyone");
  const std::string changed = "select NAME from EMPLOYEE";
  // The length passed is the string's size, without a terminator.
  ASSERT_EQ(AdsDDSetViewProperty(admin_, "STAFF", ADS_DD_VIEW_STATEMENT, changed.c_str(),
                                 static_cast<uint16_t>(changed.size())),
            ADS_OK);
  EXPECT_EQ(text(ADS_DD_VIEW_STATEMENT), changed);
  const std::string notAQuery = "DELETE FROM EMPLOYEE";
  EXPECT_EQ(AdsDDSetViewProperty(admin_, "STAFF", ADS_DD_VIEW_STATEMENT, notAQuery.c_str(),
                                 static_cast<uint16_t>(notAQuery.size())),
            ADS_E_SQL);
  EXPECT_EQ(AdsDDAddView(admin_, "BAD", "", "DROP TABLE EMPLOYEE"), ADS_E_SQL);
  EXPECT_NE(LastError().text.find("NativeError = "), std::string::npos);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_VIEW), Names{"STAFF"});
  ASSERT_EQ(AdsDDRemoveView(admin_, "STAFF"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveView(admin_, "STAFF"), ADS_E_NOT_IN_DICTIONARY);
}

// No procedure was ever created, so both reading and writing a property of sp_Any report it
// missing.
TEST_F(DictionaryObjects, ThereAreNoProceduresToReadOrChange) {
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(AdsDDGetProcedureProperty(admin_, "sp_Any", ADS_DD_COMMENT, buffer, &length),
            ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDSetProcedureProperty(admin_, "sp_Any", ADS_DD_COMMENT, "x", 1),
            ADS_E_NOT_IN_DICTIONARY);
}

// The link is modified through the lower-case name "other", which replaces its path, user,
// password and options. A duplicate name, an empty path and an option value of 8 are refused.
// Because the modify dropped ADS_LINK_FOR_ALL_USERS, the later drop with 0 succeeds; compare the
// next test.
TEST_F(DictionaryObjects, LinksAreStoredChangedAndDropped) {
  ASSERT_EQ(AdsDDCreateLink(admin_, "OTHER", "..\\other\\other.add", "clerk", "pw",
                            ADS_LINK_FOR_ALL_USERS),
            ADS_OK);
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetLinkProperty(admin_, "OTHER", property, buffer, length);
    });
  };
  // Reads the link's options as a 16-bit value.
  const auto options = [&] {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetLinkProperty(admin_, "OTHER", ADS_DD_LINK_OPTIONS, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_LINK_PATH), "..\\other\\other.add");
  EXPECT_EQ(text(ADS_DD_LINK_USER), "clerk");
  EXPECT_EQ(options(), ADS_LINK_FOR_ALL_USERS);
  ASSERT_EQ(AdsDDModifyLink(admin_, "other", "other.add", "boss", "pw2", ADS_LINK_FIXED_PATH),
            ADS_OK);
  EXPECT_EQ(text(ADS_DD_LINK_USER), "boss");
  EXPECT_EQ(options(), ADS_LINK_FIXED_PATH);
  EXPECT_EQ(AdsDDCreateLink(admin_, "OTHER", "x.add", "", "", 0), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDCreateLink(admin_, "NOPATH", "", "", "", 0), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDCreateLink(admin_, "BADOPT", "x.add", "", "", 8), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_LINK), Names{"OTHER"});
  ASSERT_EQ(AdsDDDropLink(admin_, "OTHER", 0), ADS_OK);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_LINK), Names{});
}

// While the link carries ADS_LINK_FOR_ALL_USERS, dropping with 0 is refused and dropping with 1
// succeeds.
TEST_F(DictionaryObjects, ALinkForAllUsersIsDroppedOnlyGlobally) {
  ASSERT_EQ(AdsDDCreateLink(admin_, "SHARED", "x.add", "", "", ADS_LINK_FOR_ALL_USERS), ADS_OK);
  EXPECT_EQ(AdsDDDropLink(admin_, "SHARED", 0), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDDropLink(admin_, "SHARED", 1), ADS_OK);
}

// The count is preset to 9 so that only a call that writes it can pass. With no active links,
// index 1 is refused. A plain folder connection also reports zero links.
TEST_F(DictionaryObjects, ConnectionsStartWithoutActiveLinks) {
  uint16_t count = 9;
  ASSERT_EQ(AdsGetNumActiveLinks(admin_, &count), ADS_OK);
  EXPECT_EQ(count, 0u);
  char info[664];
  uint16_t length = sizeof info;
  EXPECT_EQ(AdsGetActiveLinkInfo(admin_, 1, info, &length), ADS_E_INVALID_ARGUMENT);
  const AdsHandle folder = enginetest::Connect(folder_.Path());
  count = 9;
  EXPECT_EQ(AdsGetNumActiveLinks(folder, &count), ADS_OK);
  EXPECT_EQ(count, 0u);
  AdsDisconnect(folder);
}

// Statements open links through the engine's own interface (dictionary_links.h); the C
// interface reports the links a connection has opened.
TEST_F(DictionaryObjects, OpenedLinksLogInThereAndAreReportedAsActive) {
  // Builds a second dictionary, other.add, in the test folder with user linker/L1, and closes it
  // before linking. OTHER holds the right credentials; WRONG holds a bad password. Access rights
  // are then verified, so clerk needs an explicit grant to use a link.
  AdsHandle other = 0;
  ASSERT_EQ(AdsDDCreate(folder_.Join("other.add").c_str(), 0, "", &other), ADS_OK);
  ASSERT_EQ(AdsDDCreateUser(other, "", "linker", "L1", ""), ADS_OK);
  AdsDisconnect(other);
  ASSERT_EQ(AdsDDCreateLink(admin_, "OTHER", "other.add", "linker", "L1", 0), ADS_OK);
  ASSERT_EQ(AdsDDCreateLink(admin_, "WRONG", "other.add", "linker", "bad", 0), ADS_OK);
  CreateUser("clerk", "c");
  ASSERT_EQ(dicttest::SetDatabaseShort(admin_, ADS_DD_VERIFY_ACCESS_RIGHTS, 1), ADS_OK);
  const AdsHandle clerk = Connect("clerk", "c");
  // These are the engine-side connection objects behind the two C handles; OpenLink works on them
  // directly.
  auto adminConnection = engine::FindDictionaryConnection(admin_);
  auto clerkConnection = engine::FindDictionaryConnection(clerk);
  // WRONG fails even for admin_, because its stored password is refused at other.add. OTHER fails
  // for clerk until the ADS_PERMISSION_LINK_ACCESS grant below.
  EXPECT_THROW(engine::OpenLink(*adminConnection, "WRONG"), engine::EngineError);
  EXPECT_THROW(engine::OpenLink(*clerkConnection, "OTHER"), engine::EngineError)
      << "no link access";
  ASSERT_EQ(AdsDDGrantPermission(admin_, ADS_OBJECT_LINK, "OTHER", "", "clerk",
                                 ADS_PERMISSION_LINK_ACCESS),
            ADS_OK);
  // After the grant, the lower-case name opens the link and the session is logged in as the link's
  // user, linker. Opening OTHER a second time still leaves a count of 1.
  EXPECT_EQ(engine::OpenLink(*clerkConnection, "other")->User().name, "linker");
  engine::OpenLink(*clerkConnection, "OTHER");
  uint16_t count = 0;
  ASSERT_EQ(AdsGetNumActiveLinks(clerk, &count), ADS_OK);
  EXPECT_EQ(count, 1u) << "each link counts once";
  char info[664];
  uint16_t length = sizeof info;
  ASSERT_EQ(AdsGetActiveLinkInfo(clerk, 1, info, &length), ADS_OK);
  // The info is "name;path;user;". The link was stored with the relative path other.add, but it is
  // reported joined with the test folder.
  EXPECT_EQ(std::string(info, length), "OTHER;" + folder_.Join("other.add") + ";linker;");
  ASSERT_EQ(AdsGetNumActiveLinks(admin_, &count), ADS_OK);
  // admin_ only tried WRONG, which failed, so its count is still 0.
  EXPECT_EQ(count, 0u) << "per connection";
}

// Every property given at creation reads back. The trigger is found by the qualified name
// EMPLOYEE::AUDIT and also by the bare name in either case, since only one AUDIT exists. The
// comment may be changed, but the type is read-only.
TEST_F(DictionaryObjects, TriggersAreStoredWithTheirProperties) {
  ASSERT_EQ(Trigger("AUDIT", ADS_TRIGGER_AFTER, ADS_TRIGGER_ON_UPDATE, ADS_TRIGGER_SQL_SCRIPT,
                    "INSERT INTO LOG VALUES (1)", 7, ADS_TRIGGER_PASS_VALUES),
            ADS_OK)
      << LastError().text;
  // Reads one 16-bit property of the qualified trigger through ReadShort.
  const auto number = [&](uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetTriggerProperty(admin_, "EMPLOYEE::AUDIT", property, buffer, length);
    });
  };
  EXPECT_EQ(number(ADS_DD_TRIGGER_TYPE), ADS_TRIGGER_AFTER);
  EXPECT_EQ(number(ADS_DD_TRIGGER_EVENT), ADS_TRIGGER_ON_UPDATE);
  EXPECT_EQ(number(ADS_DD_TRIGGER_CONTAINER_TYPE), ADS_TRIGGER_SQL_SCRIPT);
  EXPECT_EQ(number(ADS_DD_TRIGGER_PRIORITY), 7u);
  EXPECT_EQ(number(ADS_DD_TRIGGER_OPTIONS), ADS_TRIGGER_PASS_VALUES);
  EXPECT_EQ(ReadText([&](char* buffer, uint16_t* length) {
              return AdsDDGetTriggerProperty(admin_, "audit", ADS_DD_TRIGGER_TABLE, buffer, length);
            }),
            "EMPLOYEE");
  EXPECT_EQ(ReadText([&](char* buffer, uint16_t* length) {
              return AdsDDGetTriggerProperty(admin_, "AUDIT", ADS_DD_TRIGGER_CONTAINER, buffer,
                                             length);
            }),
            "INSERT INTO LOG VALUES (1)");
  ASSERT_EQ(AdsDDSetTriggerProperty(admin_, "AUDIT", ADS_DD_COMMENT, "logs", 4), ADS_OK);
  // The length is 2, the size of the 16-bit type value.
  const uint16_t type = ADS_TRIGGER_BEFORE;
  EXPECT_EQ(AdsDDSetTriggerProperty(admin_, "AUDIT", ADS_DD_TRIGGER_TYPE, &type, 2),
            ADS_E_READ_ONLY_PROPERTY);
  ASSERT_EQ(AdsDDRemoveTrigger(admin_, "AUDIT"), ADS_OK);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TRIGGER), Names{});
}

// Each row changes one argument of an otherwise valid definition. Bad type, event or container
// values and option 8 are refused, as is priority 70000. Shared-library and component containers
// are unsupported, and a blank script is an SQL error. Only the last row succeeds and creates T,
// which is why the next check finds the name taken.
TEST_F(DictionaryObjects, TriggerDefinitionsAreChecked) {
  const struct {
    uint32_t type;
    uint32_t event;
    uint32_t container;
    const char* script;
    uint32_t priority;
    uint32_t options;
    uint32_t expected;
  } cases[] = {
      {3, ADS_TRIGGER_ON_INSERT, ADS_TRIGGER_SQL_SCRIPT, "x", 1, 0, ADS_E_INVALID_ARGUMENT},
      {ADS_TRIGGER_BEFORE, 4, ADS_TRIGGER_SQL_SCRIPT, "x", 1, 0, ADS_E_INVALID_ARGUMENT},
      {ADS_TRIGGER_BEFORE, 1, 4, "x", 1, 0, ADS_E_INVALID_ARGUMENT},
      {ADS_TRIGGER_BEFORE, 1, ADS_TRIGGER_SHARED_LIBRARY, "lib.so", 1, 0, ADS_E_UNSUPPORTED},
      {ADS_TRIGGER_BEFORE, 1, ADS_TRIGGER_COMPONENT_OBJECT, "x", 1, 0, ADS_E_UNSUPPORTED},
      {ADS_TRIGGER_BEFORE, 1, ADS_TRIGGER_SQL_SCRIPT, "  ", 1, 0, ADS_E_SQL},
      {ADS_TRIGGER_BEFORE, 1, ADS_TRIGGER_SQL_SCRIPT, "x", 70000, 0, ADS_E_INVALID_ARGUMENT},
      {ADS_TRIGGER_BEFORE, 1, ADS_TRIGGER_SQL_SCRIPT, "x", 1, 8, ADS_E_INVALID_ARGUMENT},
      {ADS_TRIGGER_ON_CONFLICT, 3, ADS_TRIGGER_SQL_SCRIPT, "x", 1, 7, ADS_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.event << "/" << c.container);
    EXPECT_EQ(Trigger("T", c.type, c.event, c.container, c.script, c.priority, c.options),
              c.expected);
  }
  EXPECT_EQ(Trigger("T", 1, 1, 1, "x"), ADS_E_NAME_EXISTS);
  // A trigger on a table the dictionary does not hold is reported missing.
  EXPECT_EQ(AdsDDCreateTrigger(admin_, "T", "NOTABLE", 1, 1, 1, "x", "", 1, "", 0),
            ADS_E_NOT_IN_DICTIONARY);
}

// AUDIT now exists on both EMPLOYEE and PAYROLL, so the bare name is ambiguous and refused. Once
// PAYROLL::AUDIT is gone, the bare name resolves to EMPLOYEE's trigger, and a third removal finds
// nothing.
TEST_F(DictionaryObjects, ABareTriggerNameMustBeUnambiguous) {
  AddTable("PAYROLL", "payroll.adt");
  ASSERT_EQ(Trigger("AUDIT", 1, 1, 1, "x"), ADS_OK);
  ASSERT_EQ(AdsDDCreateTrigger(admin_, "AUDIT", "PAYROLL", 1, 1, 1, "x", "", 1, "", 0), ADS_OK);
  EXPECT_EQ(AdsDDRemoveTrigger(admin_, "AUDIT"), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDRemoveTrigger(admin_, "PAYROLL::AUDIT"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveTrigger(admin_, "AUDIT"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveTrigger(admin_, "AUDIT"), ADS_E_NOT_IN_DICTIONARY);
}

// Removing the table leaves no triggers listed, so its trigger went with it.
TEST_F(DictionaryObjects, TriggersGoWithTheirTable) {
  ASSERT_EQ(Trigger("AUDIT", 1, 1, 1, "x"), ADS_OK);
  ASSERT_EQ(AdsDDRemoveTable(admin_, "EMPLOYEE", 0), ADS_OK);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TRIGGER), Names{});
}

// Publication creation with a last argument of 1 is refused. An article's table is given in lower
// case and its columns must exist. The same table twice, an unknown table and an unknown field are
// each refused. A view may also be an article. A table used by an article cannot be removed until
// the article is deleted.
TEST_F(DictionaryObjects, PublicationsHoldArticlesOfTablesAndViews) {
  ASSERT_EQ(AdsDDAddView(admin_, "STAFF", "", "SELECT * FROM EMPLOYEE"), ADS_OK);
  ASSERT_EQ(AdsDDCreatePublication(admin_, "PUB", "nightly", 0), ADS_OK);
  EXPECT_EQ(AdsDDCreatePublication(admin_, "PUB2", "", 1), ADS_E_INVALID_ARGUMENT);
  ASSERT_EQ(AdsDDCreateArticle(admin_, "PUB", "employee", "ID;NAME", "ID > 10",
                               ADS_ARTICLE_INCLUDE_NEW_COLUMNS),
            ADS_OK)
      << LastError().text;
  EXPECT_EQ(AdsDDCreateArticle(admin_, "PUB", "EMPLOYEE", "", "", 0), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDCreateArticle(admin_, "PUB", "NONE", "", "", 0), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDCreateArticle(admin_, "PUB", "EMPLOYEE", "NOFIELD", "", 0), ADS_E_FIELD_NOT_FOUND);
  ASSERT_EQ(AdsDDCreateArticle(admin_, "PUB", "STAFF", "", "", 0), ADS_OK);
  // The extra parentheses keep the comma in the braced list from splitting the macro arguments.
  // The article given as "employee" is listed as EMPLOYEE.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_ARTICLE, "PUB"), (Names{"EMPLOYEE", "STAFF"}));
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetArticleProperty(admin_, "PUB", "EMPLOYEE", property, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_ARTICLE_ID_COLUMNS), "ID;NAME");
  EXPECT_EQ(text(ADS_DD_ARTICLE_FILTER), "ID > 10");
  ASSERT_EQ(AdsDDSetArticleProperty(admin_, "PUB", "EMPLOYEE", ADS_DD_COMMENT, "c", 1), ADS_OK);
  EXPECT_EQ(text(ADS_DD_COMMENT), "c");
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPLOYEE", 0), ADS_E_OBJECT_IN_USE);
  ASSERT_EQ(AdsDDDeleteArticle(admin_, "PUB", "EMPLOYEE"), ADS_OK);
  EXPECT_EQ(AdsDDDeleteArticle(admin_, "PUB", "EMPLOYEE"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPLOYEE", 0), ADS_OK);
  ASSERT_EQ(AdsDDDeletePublication(admin_, "PUB"), ADS_OK);
  // Listing articles without a publication name shows none are left after the publication is
  // deleted.
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_ARTICLE), Names{});
}

// The two ORed option flags read back as 5. The password is write-only, options of 16 are refused
// and the publication is read-only. The queue length 3 counts the terminator yet reads back as
// "Q2". A subscription to an unknown publication is refused, and a publication stays in use until
// its subscription is deleted.
TEST_F(DictionaryObjects, SubscriptionsNameTheirPublication) {
  ASSERT_EQ(AdsDDCreatePublication(admin_, "PUB", "", 0), ADS_OK);
  // The escaped literal is the UNC-style path \\server\db\target.add, which must read back
  // unchanged.
  ASSERT_EQ(AdsDDCreateSubscription(admin_, "SUB", "PUB", "\\\\server\\db\\target.add", "repl",
                                    "Repl!9", "QUEUE", 1, "to head office",
                                    ADS_SUBSCRIPTION_ENABLED | ADS_SUBSCRIPTION_ENCRYPT),
            ADS_OK)
      << LastError().text;
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      return AdsDDGetSubscriptionProperty(admin_, "SUB", property, buffer, length);
    });
  };
  const auto number = [&](uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetSubscriptionProperty(admin_, "SUB", property, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_SUBSCRIPTION_PUBLICATION), "PUB");
  EXPECT_EQ(text(ADS_DD_SUBSCRIPTION_TARGET), "\\\\server\\db\\target.add");
  EXPECT_EQ(text(ADS_DD_SUBSCRIPTION_USER), "repl");
  EXPECT_EQ(text(ADS_DD_SUBSCRIPTION_QUEUE), "QUEUE");
  EXPECT_EQ(text(ADS_DD_COMMENT), "to head office");
  EXPECT_EQ(number(ADS_DD_SUBSCRIPTION_FORWARD), 1u);
  EXPECT_EQ(number(ADS_DD_SUBSCRIPTION_OPTIONS), 5u);
  char buffer[40];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(
      AdsDDGetSubscriptionProperty(admin_, "SUB", ADS_DD_SUBSCRIPTION_PASSWORD, buffer, &length),
      ADS_E_WRITE_ONLY_PROPERTY);
  const uint16_t badOptions = 16;
  EXPECT_EQ(
      AdsDDSetSubscriptionProperty(admin_, "SUB", ADS_DD_SUBSCRIPTION_OPTIONS, &badOptions, 2),
      ADS_E_INVALID_ARGUMENT);
  ASSERT_EQ(AdsDDSetSubscriptionProperty(admin_, "SUB", ADS_DD_SUBSCRIPTION_QUEUE, "Q2", 3),
            ADS_OK);
  EXPECT_EQ(text(ADS_DD_SUBSCRIPTION_QUEUE), "Q2");
  EXPECT_EQ(AdsDDSetSubscriptionProperty(admin_, "SUB", ADS_DD_SUBSCRIPTION_PUBLICATION, "P", 1),
            ADS_E_READ_ONLY_PROPERTY);
  EXPECT_EQ(AdsDDCreateSubscription(admin_, "SUB2", "NOPUB", "t.add", "", "", "", 0, "", 0),
            ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDDeletePublication(admin_, "PUB"), ADS_E_OBJECT_IN_USE);
  ASSERT_EQ(AdsDDDeleteSubscription(admin_, "SUB"), ADS_OK);
  EXPECT_EQ(AdsDDDeletePublication(admin_, "PUB"), ADS_OK);
}

}  // namespace
