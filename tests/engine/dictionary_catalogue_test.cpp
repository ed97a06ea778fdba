// The dictionary catalogue: object searches by type and parent, names, renaming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using Names = std::vector<std::string>;

// Fixture whose Populate builds a dictionary with objects of every listed type, so each search can
// be checked against a known set; tests that need fewer objects create only their own.
class DictionaryCatalogue : public dicttest::DictionaryFixture {
 protected:
  // Two tables with a trigger each, a view, a rule, users in a group, a link, a publication
  // with an article and a subscription.
  void Populate() {
    // PAYROLL's field search later expects exactly ID and NAME, which are the columns the table
    // file is expected to have.
    AddTable("EMPLOYEE", "employee.adt");
    AddTable("PAYROLL", "payroll.adt");
    ASSERT_EQ(AdsDDAddView(admin_, "STAFF", "", "SELECT * FROM EMPLOYEE"), ADS_OK);
    // Both triggers are named AUDIT, which is allowed because trigger names only need to be unique
    // within their table. The plain trigger search therefore returns AUDIT twice, and only the
    // qualified form tells the two apart.
    for (const char* table : {"EMPLOYEE", "PAYROLL"}) {
      ASSERT_EQ(
          AdsDDCreateTrigger(admin_, "AUDIT", table, ADS_TRIGGER_AFTER, ADS_TRIGGER_ON_UPDATE,
                             ADS_TRIGGER_SQL_SCRIPT, "INSERT INTO LOG VALUES (1)", "", 1, "", 0),
          ADS_OK)
          << LastError().text;
    }
    ASSERT_EQ(AdsDDCreateUserGroup(admin_, "CLERKS", ""), ADS_OK);
    // anna joins CLERKS and bert joins no group. This is what lets the user search under the group
    // return anna alone.
    ASSERT_EQ(AdsDDCreateUser(admin_, "CLERKS", "anna", "a", ""), ADS_OK);
    ASSERT_EQ(AdsDDCreateUser(admin_, "", "bert", "b", ""), ADS_OK);
    // The link OTHER points at other.add. That file does not exist here;
    // TablesViewsAndLinkedObjectsAreListedTogether creates it before listing through the link.
    ASSERT_EQ(AdsDDCreateLink(admin_, "OTHER", "other.add", "ADSSYS", "", 0), ADS_OK);
    ASSERT_EQ(AdsDDCreatePublication(admin_, "PUB", "", 0), ADS_OK);
    // The article ties PUB to PAYROLL, so renaming PAYROLL must also rename the article, as
    // TablesAndViewsCanBeRenamed checks.
    ASSERT_EQ(AdsDDCreateArticle(admin_, "PUB", "PAYROLL", "ID", "", 0), ADS_OK);
    ASSERT_EQ(AdsDDCreateSubscription(admin_, "SUB", "PUB", "target.add", "ADSSYS", "", "QUEUE", 0,
                                      "", 0),
              ADS_OK);
  }
};

TEST_F(DictionaryCatalogue, EachTypeListsItsObjectsInOrderOfCreation) {
  Populate();
  // Each case is an object type, a parent name and the names expected in creation order. Parents
  // written in lower case ("clerks", "payroll") show that parent lookup ignores case. The user
  // list starts with ADSSYS because the dictionary holds that user before any user is created. The
  // last case shows that a table search ignores whatever parent it is given.
  const struct {
    uint16_t type;
    const char* parent;
    Names expected;
  } cases[] = {
      {ADS_OBJECT_TABLE, "", {"EMPLOYEE", "PAYROLL"}},
      {ADS_OBJECT_FIELD, "PAYROLL", {"ID", "NAME"}},
      {ADS_OBJECT_VIEW, "", {"STAFF"}},
      {ADS_OBJECT_USER, "", {"ADSSYS", "anna", "bert"}},
      {ADS_OBJECT_USER, "clerks", {"anna"}},
      {ADS_OBJECT_USER_GROUP, "", {"CLERKS"}},
      {ADS_OBJECT_LINK, "", {"OTHER"}},
      {ADS_OBJECT_TRIGGER, "", {"AUDIT", "AUDIT"}},
      {ADS_OBJECT_TRIGGER, "payroll", {"AUDIT"}},
      {ADS_OBJECT_QUALIFIED_TRIGGER, "", {"EMPLOYEE::AUDIT", "PAYROLL::AUDIT"}},
      {ADS_OBJECT_QUALIFIED_TRIGGER, "PAYROLL", {"PAYROLL::AUDIT"}},
      {ADS_OBJECT_PUBLICATION, "", {"PUB"}},
      {ADS_OBJECT_ARTICLE, "PUB", {"PAYROLL"}},
      {ADS_OBJECT_SUBSCRIPTION, "", {"SUB"}},
      {ADS_OBJECT_TABLE, "ignored for tables", {"EMPLOYEE", "PAYROLL"}},
  };
  for (const auto& c : cases) {
    // The same type appears in several cases, so failures are labelled with both the type and the
    // parent.
    SCOPED_TRACE(std::to_string(c.type) + " " + c.parent);
    EXPECT_EQ(ObjectNames(admin_, c.type, c.parent), c.expected);
  }
}

// RATES lives in the linked dictionary and is listed after the local tables and views as
// ":OTHER::RATES", that is, the link name followed by the object name.
TEST_F(DictionaryCatalogue, TablesViewsAndLinkedObjectsAreListedTogether) {
  Populate();
  AdsHandle other = 0;
  ASSERT_EQ(AdsDDCreate(folder_.Join("other.add").c_str(), 0, "", &other), ADS_OK);
  CreateTableFile("rates.adt");
  ASSERT_EQ(AdsDDAddTable(other, "RATES", "rates.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
            ADS_OK);
  AdsDisconnect(other);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE_VIEW_LINK),
            (Names{"EMPLOYEE", "PAYROLL", "STAFF", ":OTHER::RATES"}));
}

// search starts at 77 so the test can see the call reset it to 0. An empty result returns no
// handle, so there is nothing to close.
TEST_F(DictionaryCatalogue, AnEmptyListEndsAtOnceWithoutHandle) {
  char name[ADS_MAX_OBJECT_NAME + 1];
  uint16_t length = ADS_MAX_OBJECT_NAME;
  AdsHandle search = 77;
  EXPECT_EQ(AdsDDFindFirstObject(admin_, ADS_OBJECT_RI_RULE, "", name, &length, &search),
            ADS_E_NO_MORE_OBJECTS);
  EXPECT_EQ(search, 0u);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_PROCEDURE), Names{});
}

// A missing parent table or group is NOT_IN_DICTIONARY, while an unusable type code is
// INVALID_ARGUMENT.
TEST_F(DictionaryCatalogue, UnknownParentsAndTypesAreErrors) {
  char name[ADS_MAX_OBJECT_NAME + 1];
  uint16_t length = ADS_MAX_OBJECT_NAME;
  AdsHandle search = 0;
  EXPECT_EQ(AdsDDFindFirstObject(admin_, ADS_OBJECT_FIELD, "NOTABLE", name, &length, &search),
            ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDFindFirstObject(admin_, ADS_OBJECT_USER, "NOGROUP", name, &length, &search),
            ADS_E_NOT_IN_DICTIONARY);
  for (uint16_t type : {0, 7, 11, 18, 19, 21}) {
    // length is in/out and a failed call may overwrite it, so it is reset before each type.
    length = ADS_MAX_OBJECT_NAME;
    EXPECT_EQ(AdsDDFindFirstObject(admin_, type, "", name, &length, &search),
              ADS_E_INVALID_ARGUMENT)
        << type;
  }
}

// The limit is 200 characters: 200 are accepted and returned whole, while 201, an empty name and a
// null name are all rejected. The final listing shows the rejected calls added nothing.
TEST_F(DictionaryCatalogue, NamesUpTo200CharactersAreKeptWhole) {
  const std::string longest(200, 'N');
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, longest.c_str(), ""), ADS_OK) << LastError().text;
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_USER_GROUP), Names{longest});
  const std::string tooLong(201, 'N');
  EXPECT_EQ(AdsDDCreateUserGroup(admin_, tooLong.c_str(), ""), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDCreateUserGroup(admin_, "", ""), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDCreateUserGroup(admin_, nullptr, ""), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_USER_GROUP), Names{longest});
}

// With a 4-byte buffer the call fails and writes back the length needed. For "ACCOUNTING" that is
// 10, the characters without the terminator.
TEST_F(DictionaryCatalogue, AShortNameBufferGetsTheLengthNeeded) {
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "ACCOUNTING", ""), ADS_OK);
  char name[4];
  uint16_t length = sizeof name;
  AdsHandle search = 0;
  EXPECT_EQ(AdsDDFindFirstObject(admin_, ADS_OBJECT_USER_GROUP, "", name, &length, &search),
            ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 10u);
}

// A search handle works only on the connection that opened it. The second connection can neither
// advance nor close it, and once its owner closes it the handle is invalid there too.
TEST_F(DictionaryCatalogue, SearchesBelongToTheirConnection) {
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "A", ""), ADS_OK);
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "B", ""), ADS_OK);
  const AdsHandle second = Connect("ADSSYS", "");
  char name[ADS_MAX_OBJECT_NAME + 1];
  uint16_t length = ADS_MAX_OBJECT_NAME;
  AdsHandle search = 0;
  ASSERT_EQ(AdsDDFindFirstObject(admin_, ADS_OBJECT_USER_GROUP, "", name, &length, &search),
            ADS_OK);
  EXPECT_EQ(AdsDDFindNextObject(second, search, name, &length), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsDDFindClose(second, search), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsDDFindClose(admin_, search), ADS_OK);
  EXPECT_EQ(AdsDDFindNextObject(admin_, search, name, &length), ADS_E_INVALID_HANDLE);
}

// Tables and views share one namespace and users and groups share another, and both compare names
// ignoring case. "adssys" therefore clashes with the built-in ADSSYS user, while a publication may
// reuse a table name.
TEST_F(DictionaryCatalogue, NamesAreUniqueWithoutRegardToCaseAcrossSharedNamespaces) {
  AddTable("EMPLOYEE", "employee.adt");
  ASSERT_EQ(AdsDDCreateUserGroup(admin_, "CLERKS", ""), ADS_OK);
  EXPECT_EQ(AdsDDAddView(admin_, "employee", "", "SELECT 1 FROM EMPLOYEE"), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDCreateUser(admin_, "", "Clerks", "x", ""), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDCreateUserGroup(admin_, "adssys", ""), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDCreatePublication(admin_, "EMPLOYEE", "", 0), ADS_OK) << "another namespace";
}

// The old name is matched ignoring case ("payroll"). After the rename, articles and qualified
// triggers report the new table name. A table cannot take a view's name, users cannot be renamed
// through this call, and a nonzero last argument is rejected.
TEST_F(DictionaryCatalogue, TablesAndViewsCanBeRenamed) {
  Populate();
  ASSERT_EQ(AdsDDRenameObject(admin_, "payroll", "WAGES", ADS_OBJECT_TABLE, 0), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsDDRenameObject(admin_, "STAFF", "PEOPLE", ADS_OBJECT_VIEW, 0), ADS_OK);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), (Names{"EMPLOYEE", "WAGES"}));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_VIEW), Names{"PEOPLE"});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_ARTICLE, "PUB"), Names{"WAGES"});
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_QUALIFIED_TRIGGER, "WAGES"), Names{"WAGES::AUDIT"});
  EXPECT_EQ(AdsDDRenameObject(admin_, "WAGES", "PEOPLE", ADS_OBJECT_TABLE, 0), ADS_E_NAME_EXISTS);
  EXPECT_EQ(AdsDDRenameObject(admin_, "NONE", "X", ADS_OBJECT_TABLE, 0), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDRenameObject(admin_, "anna", "anne", ADS_OBJECT_USER, 0), ADS_E_INVALID_ARGUMENT);
  EXPECT_EQ(AdsDDRenameObject(admin_, "WAGES", "W2", ADS_OBJECT_TABLE, 1), ADS_E_INVALID_ARGUMENT);
}

// bert is an ordinary user created by Populate. Its connection can list objects, but renaming and
// creating are refused.
TEST_F(DictionaryCatalogue, UserConnectionsReadButDoNotChange) {
  Populate();
  const AdsHandle bert = Connect("bert", "b");
  EXPECT_EQ(ObjectNames(bert, ADS_OBJECT_TABLE), (Names{"EMPLOYEE", "PAYROLL"}));
  EXPECT_EQ(AdsDDRenameObject(bert, "PAYROLL", "WAGES", ADS_OBJECT_TABLE, 0),
            ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(AdsDDCreateUserGroup(bert, "MINE", ""), ADS_E_PERMISSION_DENIED);
}

}  // namespace
