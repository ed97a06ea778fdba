// Referential-integrity rules: creation with its checks, properties and removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"
#include "table_fixture.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::ReadShort;
using dicttest::ReadText;
using enginetest::AppendRecord;
using enginetest::SetField;
using Names = std::vector<std::string>;

// employee.adt gets a unique tag EMPLOYEE on ID plus a tag NAME, and empmisc.adt a non-unique tag
// EMPLOYEE on ID. Only EMPLOYEE gets a primary key, which is what makes EMPMISC fail as a parent
// in DefinitionsAreChecked.
class DictionaryIntegrity : public dicttest::DictionaryFixture {
 protected:
  DictionaryIntegrity() {
    CreateTableFile("employee.adt");
    CreateIndex("employee.adt", "EMPLOYEE", "ID", ADS_INDEX_UNIQUE);
    CreateIndex("employee.adt", "NAME", "NAME");
    CreateTableFile("empmisc.adt");
    CreateIndex("empmisc.adt", "EMPLOYEE", "ID");
    for (const char* table : {"EMPLOYEE", "EMPMISC"}) {
      const std::string file = std::string(table) + ".adt";
      EXPECT_EQ(AdsDDAddTable(admin_, table, file.c_str(), ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
                ADS_OK)
          << LastError().text;
    }
    const std::string key = "EMPLOYEE";
    // The length includes the terminator: "EMPLOYEE" is 8 characters, so 9 is passed.
    EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(),
                                    static_cast<uint16_t>(key.size() + 1), 0, ""),
              ADS_OK);
  }

  // Every rule made here has EMPMISC as child through its tag EMPLOYEE and FAIL_EMPMISC as fail
  // table. Tests vary only the parent, the parent tag and the two rule codes, which default to 1.
  uint32_t Create(const char* name, const char* parentIndex = "EMPLOYEE", uint16_t update = 1,
                  uint16_t remove = 1, const char* parent = "EMPLOYEE") {
    return AdsDDCreateRefIntegrity(admin_, name, "FAIL_EMPMISC", parent, parentIndex, "EMPMISC",
                                   "EMPLOYEE", update, remove);
  }
};

TEST_F(DictionaryIntegrity, RulesKeepTheirDefinition) {
  // The 62 variant also takes the no-parent and cascade-failure messages, which are read back
  // below.
  ASSERT_EQ(AdsDDCreateRefIntegrity62(admin_, "EMPMISC_RI1", "FAIL_EMPMISC", "EMPLOYEE", "EMPLOYEE",
                                      "EMPMISC", "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_RESTRICT,
                                      "no employee", "cascade failed"),
            ADS_OK)
      << LastError().text;
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
      // The rule is looked up as "empmisc_ri1" here and as "EMPMISC_RI1" below, so rule names
      // match ignoring case.
      return AdsDDGetRefIntegrityProperty(admin_, "empmisc_ri1", property, buffer, length);
    });
  };
  const auto number = [&](uint16_t property) {
    return ReadShort([&](void* buffer, uint16_t* length) {
      return AdsDDGetRefIntegrityProperty(admin_, "EMPMISC_RI1", property, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_RI_PARENT_TABLE), "EMPLOYEE");
  EXPECT_EQ(text(ADS_DD_RI_PARENT_INDEX), "EMPLOYEE");
  EXPECT_EQ(text(ADS_DD_RI_CHILD_TABLE), "EMPMISC");
  EXPECT_EQ(text(ADS_DD_RI_CHILD_INDEX), "EMPLOYEE");
  EXPECT_EQ(text(ADS_DD_RI_FAIL_TABLE), "FAIL_EMPMISC");
  EXPECT_EQ(text(ADS_DD_RI_NO_PARENT_MESSAGE), "no employee");
  EXPECT_EQ(text(ADS_DD_RI_CASCADE_MESSAGE), "cascade failed");
  EXPECT_EQ(number(ADS_DD_RI_UPDATE_RULE), ADS_RI_CASCADE);
  EXPECT_EQ(number(ADS_DD_RI_DELETE_RULE), ADS_RI_RESTRICT);
  // The rule stores its tables by identity, not by spelling: after EMPMISC is renamed, the
  // child-table property reports MISC.
  ASSERT_EQ(AdsDDRenameObject(admin_, "EMPMISC", "MISC", ADS_OBJECT_TABLE, 0), ADS_OK);
  EXPECT_EQ(text(ADS_DD_RI_CHILD_TABLE), "MISC") << "tables by their current names";
}

TEST_F(DictionaryIntegrity, RulesWithoutMessagesReportThemNotSet) {
  ASSERT_EQ(Create("R"), ADS_OK) << LastError().text;
  char buffer[40];
  uint16_t length = sizeof buffer;
  // A rule made without messages reports the message as not set rather than returning an empty
  // text.
  EXPECT_EQ(AdsDDGetRefIntegrityProperty(admin_, "R", ADS_DD_RI_NO_PARENT_MESSAGE, buffer, &length),
            ADS_E_PROPERTY_NOT_SET);
}

TEST_F(DictionaryIntegrity, DefinitionsAreChecked) {
  const struct {
    const char* what;
    const char* parentIndex;
    uint16_t update;
    uint16_t remove;
    const char* parent;
    uint32_t expected;
  } cases[] = {
      {"update rule 0", "EMPLOYEE", 0, 1, "EMPLOYEE", ADS_E_INVALID_ARGUMENT},
      {"delete rule 5", "EMPLOYEE", 1, 5, "EMPLOYEE", ADS_E_INVALID_ARGUMENT},
      {"not the primary key", "NAME", 1, 1, "EMPLOYEE", ADS_E_INVALID_ARGUMENT},
      {"unknown parent", "EMPLOYEE", 1, 1, "NOTABLE", ADS_E_NOT_IN_DICTIONARY},
      {"parent without primary key", "EMPLOYEE", 1, 1, "EMPMISC", ADS_E_INVALID_ARGUMENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Create("R", c.parentIndex, c.update, c.remove, c.parent), c.expected);
  }
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_RI_RULE), Names{});
  for (uint16_t rule : {ADS_RI_CASCADE, ADS_RI_RESTRICT, ADS_RI_SET_NULL, ADS_RI_SET_DEFAULT}) {
    const std::string name = "R" + std::to_string(rule);
    // The parent tag is given as "employee", so tag names also match ignoring case. Each rule code
    // is used for both update and delete, under the name R followed by its numeric value.
    EXPECT_EQ(Create(name.c_str(), "employee", rule, rule), ADS_OK) << LastError().text;
  }
  // "r1" is expected to clash with one of the names made in the loop, differing only in case.
  EXPECT_EQ(Create("r1"), ADS_E_NAME_EXISTS);
}

TEST_F(DictionaryIntegrity, RulesHoldTheirTablesUntilRemoved) {
  ASSERT_EQ(Create("EMPMISC_RI1"), ADS_OK);
  // A table used by a rule cannot be removed, whether it is the child or the parent, and the error
  // names the rule holding it.
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPMISC", 0), ADS_E_OBJECT_IN_USE);
  EXPECT_NE(LastError().text.find("EMPMISC_RI1"), std::string::npos) << LastError().text;
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPLOYEE", 0), ADS_E_OBJECT_IN_USE);
  ASSERT_EQ(AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI1"), ADS_OK);
  // A rule can be removed only once; the second removal finds nothing.
  EXPECT_EQ(AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI1"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPMISC", 0), ADS_OK);
}

}  // namespace

namespace {

// Rules enforced on writes: EMPLOYEE (ID 1 "Ann", ID 2 "Bob") is the parent of EMPMISC (ID 1
// twice, ID 2 once) through the unique tag EMPLOYEE and EMPMISC's tag EMPLOYEE, both on ID.
class DictionaryIntegrityEnforced : public DictionaryIntegrity {
 protected:
  // This runs after the base constructor, so both tables are already in the dictionary. No rule
  // exists yet, so these appends are not checked: EMPLOYEE gets IDs 1 and 2, and EMPMISC gets 1, 1
  // and 2.
  DictionaryIntegrityEnforced() {
    const AdsHandle employees = Open("EMPLOYEE");
    AppendRecord(employees, {{"ID", "1"}, {"NAME", "Ann"}});
    AppendRecord(employees, {{"ID", "2"}, {"NAME", "Bob"}});
    AdsCloseTable(employees);
    const AdsHandle misc = Open("EMPMISC");
    AppendRecord(misc, {{"ID", "1"}, {"NAME", "a"}});
    AppendRecord(misc, {{"ID", "1"}, {"NAME", "b"}});
    AppendRecord(misc, {{"ID", "2"}, {"NAME", "c"}});
    AdsCloseTable(misc);
  }

  AdsHandle Open(const char* table) {
    AdsHandle cursor = 0;
    EXPECT_EQ(AdsOpenTable(admin_, table, nullptr, 0, 0, 0, 0, 0, &cursor), ADS_OK)
        << LastError().text;
    return cursor;
  }

  // The rule is always named EMPMISC_RI. Tests that need a second rule with this name remove the
  // first one before creating it.
  uint32_t CreateRule(uint16_t update, uint16_t remove, const char* failTable = "") {
    return AdsDDCreateRefIntegrity(admin_, "EMPMISC_RI", failTable, "EMPLOYEE", "EMPLOYEE",
                                   "EMPMISC", "EMPLOYEE", update, remove);
  }

  // The IDs of the live records of a dictionary table, in record order.
  Names IdsOf(const char* table) {
    const AdsHandle cursor = Open(table);
    Names ids;
    // ScanForward yields record numbers, and each record is visited before its ID is read.
    for (uint32_t recno : enginetest::ScanForward(cursor)) {
      EXPECT_EQ(AdsGotoRecord(cursor, recno), ADS_OK);
      ids.push_back(enginetest::FieldText(cursor, "ID", ADS_TRIM_BOTH));
    }
    AdsCloseTable(cursor);
    return ids;
  }

  // Creates a tag on a dictionary table through the dictionary, which records it.
  void CreateRecordedIndex(const char* table, const char* tag, const char* expression,
                           uint32_t options) {
    AdsHandle cursor = 0;
    // The table is opened exclusively through the dictionary, so the new tag becomes known to it.
    // A tag made on the file alone stays unknown (see KeysMustBeAlikeAndKnownToTheDictionary).
    ASSERT_EQ(AdsOpenTable(admin_, table, nullptr, 0, 0, 0, 0, ADS_OPEN_EXCLUSIVE, &cursor),
              ADS_OK);
    ASSERT_EQ(AdsCreateIndex(cursor, "", tag, expression, "", options, nullptr), ADS_OK)
        << LastError().text;
    AdsCloseTable(cursor);
  }

  // Moves the cursor to the first record whose ID is `id`.
  static void GotoId(AdsHandle cursor, const std::string& id) {
    for (uint32_t recno : enginetest::ScanForward(cursor)) {
      ASSERT_EQ(AdsGotoRecord(cursor, recno), ADS_OK);
      if (enginetest::FieldText(cursor, "ID", ADS_TRIM_BOTH) == id) return;
    }
    FAIL() << "no record with ID " << id;
  }
};

TEST_F(DictionaryIntegrityEnforced, AChildNeedsItsParent) {
  ASSERT_EQ(CreateRule(ADS_RI_CASCADE, ADS_RI_CASCADE), ADS_OK) << LastError().text;
  const AdsHandle misc = Open("EMPMISC");
  // Trace: an ID 3 child has no parent and is refused. Changed to 2, the same record is written,
  // so EMPMISC holds 1, 1, 2, 2.
  ASSERT_EQ(AdsAppendRecord(misc), ADS_OK);
  SetField(misc, "ID", "3");
  EXPECT_EQ(AdsWriteRecord(misc), ADS_E_RI_VIOLATION);
  EXPECT_NE(LastError().text.find("EMPMISC_RI"), std::string::npos) << LastError().text;
  SetField(misc, "ID", "2");
  EXPECT_EQ(AdsWriteRecord(misc), ADS_OK) << LastError().text;
  // A child whose ID is left empty is written without a parent check, which gives the trailing ""
  // in the final list.
  ASSERT_EQ(AdsAppendRecord(misc), ADS_OK);
  SetField(misc, "NAME", "no key at all");
  EXPECT_EQ(AdsWriteRecord(misc), ADS_OK) << "a child with an empty key needs no parent";
  // Changing an existing child's key from 1 to 7 is checked like an insert. After it is refused
  // the edit is cancelled, so the record keeps ID 1.
  GotoId(misc, "1");
  SetField(misc, "ID", "7");
  EXPECT_EQ(AdsWriteRecord(misc), ADS_E_RI_VIOLATION) << "a changed key needs its parent too";
  ASSERT_EQ(AdsCancelUpdate(misc), ADS_OK);
  AdsCloseTable(misc);
  EXPECT_EQ(IdsOf("EMPMISC"), (Names{"1", "1", "2", "2", ""}));
}

TEST_F(DictionaryIntegrityEnforced, RejectedChildrenGoToTheFailTable) {
  ASSERT_EQ(AdsDDCreateRefIntegrity62(admin_, "EMPMISC_RI", "FAIL_EMPMISC", "EMPLOYEE", "EMPLOYEE",
                                      "EMPMISC", "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_CASCADE,
                                      "Unknown employee", ""),
            ADS_OK)
      << LastError().text;
  const AdsHandle misc = Open("EMPMISC");
  ASSERT_EQ(AdsAppendRecord(misc), ADS_OK);
  SetField(misc, "ID", "9");
  SetField(misc, "NAME", "stray");
  // Besides the refusal, the rejected record is copied into FAIL_EMPMISC and the rule's no-parent
  // message appears in the error.
  EXPECT_EQ(AdsWriteRecord(misc), ADS_E_RI_VIOLATION);
  EXPECT_NE(LastError().text.find("Unknown employee"), std::string::npos) << LastError().text;
  AdsCancelUpdate(misc);
  AdsCloseTable(misc);
  // FAIL_EMPMISC is not a dictionary table, so it is opened as a free table through a folder
  // connection.
  const AdsHandle folder = enginetest::Connect(folder_.Path());
  AdsHandle fail = 0;
  ASSERT_EQ(AdsOpenTable(folder, "FAIL_EMPMISC", nullptr, 0, 0, 0, 0, 0, &fail), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsGotoTop(fail), ADS_OK);
  EXPECT_EQ(enginetest::FieldText(fail, "ID", ADS_TRIM_BOTH), "9");
  EXPECT_EQ(enginetest::FieldText(fail, "NAME", ADS_TRIM_RIGHT), "stray");
  AdsCloseTable(fail);
  AdsDisconnect(folder);
  EXPECT_EQ(IdsOf("EMPMISC"), (Names{"1", "1", "2"}));
}

TEST_F(DictionaryIntegrityEnforced, DeletingAParentFollowsTheDeleteRule) {
  const std::string fallback = "2";
  // The default text "2" is passed with length 1, its one character and no terminator.
  ASSERT_EQ(AdsDDSetFieldProperty(admin_, "EMPMISC", "ID", ADS_DD_FIELD_DEFAULT, fallback.c_str(),
                                  1, 0, ""),
            ADS_OK);
  const struct {
    uint16_t rule;
    uint32_t expected;
    Names employees;
    Names misc;
  } cases[] = {
      {ADS_RI_RESTRICT, ADS_E_RI_VIOLATION, {"1", "2"}, {"1", "1", "2"}},
      {ADS_RI_SET_NULL, ADS_OK, {"2"}, {"", "", "2"}},
      {ADS_RI_SET_DEFAULT, ADS_OK, {"2"}, {"2", "2", "2"}},
      {ADS_RI_CASCADE, ADS_OK, {"2"}, {"2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // Start each case from the fixture's records.
    AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI");
    // Every record is deleted and the fixture's IDs are appended again. Rule creation follows the
    // appends, so the appends themselves are not checked.
    for (const char* table : {"EMPMISC", "EMPLOYEE"}) {
      const AdsHandle cursor = Open(table);
      for (uint32_t recno : enginetest::ScanForward(cursor)) {
        AdsGotoRecord(cursor, recno);
        AdsDeleteRecord(cursor);
      }
      AdsCloseTable(cursor);
    }
    const AdsHandle employees = Open("EMPLOYEE");
    AppendRecord(employees, {{"ID", "1"}});
    AppendRecord(employees, {{"ID", "2"}});
    const AdsHandle misc = Open("EMPMISC");
    AppendRecord(misc, {{"ID", "1"}});
    AppendRecord(misc, {{"ID", "1"}});
    AppendRecord(misc, {{"ID", "2"}});
    AdsCloseTable(misc);
    ASSERT_EQ(CreateRule(ADS_RI_RESTRICT, c.rule), ADS_OK) << LastError().text;
    GotoId(employees, "1");
    // Deleting employee 1: RESTRICT refuses while children 1, 1 exist; SET_NULL blanks their IDs;
    // SET_DEFAULT sets them to "2"; CASCADE removes them. Child 2 is untouched in every case.
    EXPECT_EQ(AdsDeleteRecord(employees), c.expected) << LastError().text;
    AdsCloseTable(employees);
    EXPECT_EQ(IdsOf("EMPLOYEE"), c.employees);
    EXPECT_EQ(IdsOf("EMPMISC"), c.misc);
  }
}

TEST_F(DictionaryIntegrityEnforced, ChangingAParentKeyFollowsTheUpdateRule) {
  ASSERT_EQ(CreateRule(ADS_RI_CASCADE, ADS_RI_RESTRICT), ADS_OK);
  const AdsHandle employees = Open("EMPLOYEE");
  GotoId(employees, "1");
  SetField(employees, "ID", "5");
  // The update rule is CASCADE, so changing employee 1 to 5 rewrites both of its children to 5.
  ASSERT_EQ(AdsWriteRecord(employees), ADS_OK) << LastError().text;
  EXPECT_EQ(IdsOf("EMPMISC"), (Names{"5", "5", "2"}));
  GotoId(employees, "2");
  SetField(employees, "NAME", "Robert");
  // Editing a non-key field of a parent with children does not trigger the update rule.
  EXPECT_EQ(AdsWriteRecord(employees), ADS_OK) << "the key stays";
  AdsCloseTable(employees);
  ASSERT_EQ(AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI"), ADS_OK);
  ASSERT_EQ(CreateRule(ADS_RI_RESTRICT, ADS_RI_RESTRICT), ADS_OK);
  const AdsHandle again = Open("EMPLOYEE");
  GotoId(again, "2");
  SetField(again, "ID", "6");
  // Under RESTRICT, changing employee 2 to 6 is refused because child 2 exists, so EMPLOYEE stays
  // 5, 2.
  EXPECT_EQ(AdsWriteRecord(again), ADS_E_RI_VIOLATION);
  AdsCancelUpdate(again);
  AdsCloseTable(again);
  EXPECT_EQ(IdsOf("EMPLOYEE"), (Names{"5", "2"}));
}

TEST_F(DictionaryIntegrityEnforced, CascadesReachGrandchildren) {
  // BYNAME is unique on NAME, and the names a, b and c allow that. It becomes EMPMISC's primary
  // key, so EMPMISC can be a parent; 7 is "BYNAME" plus its terminator.
  CreateRecordedIndex("EMPMISC", "BYNAME", "NAME", ADS_INDEX_UNIQUE);
  const std::string key = "BYNAME";
  ASSERT_EQ(
      AdsDDSetTableProperty(admin_, "EMPMISC", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(), 7, 0, ""),
      ADS_OK)
      << LastError().text;
  CreateTableFile("empnote.adt", "ID,Integer;MISC,Character,20");
  CreateIndex("empnote.adt", "MISC", "MISC");
  ASSERT_EQ(AdsDDAddTable(admin_, "EMPNOTE", "empnote.adt", ADS_TABLE_ADT, ADS_CHARS_ANSI, "", ""),
            ADS_OK);
  const AdsHandle notes = Open("EMPNOTE");
  // Each note points at an EMPMISC record by NAME; the ID 7 plays no part in the rule.
  for (const char* misc : {"a", "b", "c"})
    AppendRecord(notes, {{"ID", "7"}, {"MISC", misc}});
  AdsCloseTable(notes);
  ASSERT_EQ(CreateRule(ADS_RI_CASCADE, ADS_RI_CASCADE), ADS_OK);
  ASSERT_EQ(AdsDDCreateRefIntegrity(admin_, "EMPNOTE_RI", "", "EMPMISC", "BYNAME", "EMPNOTE",
                                    "MISC", ADS_RI_CASCADE, ADS_RI_CASCADE),
            ADS_OK)
      << LastError().text;
  const AdsHandle employees = Open("EMPLOYEE");
  GotoId(employees, "1");
  // Deleting employee 1 cascades to EMPMISC records a and b, and from them to the notes a and b.
  // Note c survives because its parent has ID 2.
  ASSERT_EQ(AdsDeleteRecord(employees), ADS_OK) << LastError().text;
  AdsCloseTable(employees);
  EXPECT_EQ(IdsOf("EMPMISC"), Names{"2"});
  const AdsHandle left = Open("EMPNOTE");
  EXPECT_EQ(enginetest::ScanForward(left).size(), 1u);
  ASSERT_EQ(AdsGotoTop(left), ADS_OK);
  EXPECT_EQ(enginetest::FieldText(left, "MISC", ADS_TRIM_RIGHT), "c");
  AdsCloseTable(left);
}

TEST_F(DictionaryIntegrityEnforced, ExistingOrphansStopTheRuleOrMoveToTheFailTable) {
  const AdsHandle employees = Open("EMPLOYEE");
  GotoId(employees, "2");
  ASSERT_EQ(AdsDeleteRecord(employees), ADS_OK);
  AdsCloseTable(employees);
  // Once employee 2 is deleted, EMPMISC's ID 2 record is an orphan, so without a fail table the
  // rule is refused and nothing changes.
  EXPECT_EQ(CreateRule(ADS_RI_CASCADE, ADS_RI_CASCADE), ADS_E_RI_VIOLATION);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_RI_RULE), Names{});
  EXPECT_EQ(IdsOf("EMPMISC"), (Names{"1", "1", "2"}));
  // With a fail table the orphan is moved out and the rule is created, and the fail table is
  // written as ORPHANS.adt in the dictionary folder.
  ASSERT_EQ(CreateRule(ADS_RI_CASCADE, ADS_RI_CASCADE, "ORPHANS"), ADS_OK) << LastError().text;
  EXPECT_EQ(IdsOf("EMPMISC"), (Names{"1", "1"}));
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("ORPHANS.adt")));
}

TEST_F(DictionaryIntegrityEnforced, KeysMustBeAlikeAndKnownToTheDictionary) {
  CreateRecordedIndex("EMPMISC", "BYNAME", "NAME", 0);
  EXPECT_EQ(
      AdsDDCreateRefIntegrity(admin_, "R", "", "EMPLOYEE", "EMPLOYEE", "EMPMISC", "BYNAME", 1, 1),
      ADS_E_INVALID_ARGUMENT)
      << "a numeric key against a character key";
  // This tag is made on the file directly, bypassing the dictionary.
  CreateIndex("empmisc.adt", "UNRECORDED", "ID");
  EXPECT_EQ(AdsDDCreateRefIntegrity(admin_, "R", "", "EMPLOYEE", "EMPLOYEE", "EMPMISC",
                                    "UNRECORDED", 1, 1),
            ADS_E_NOT_IN_DICTIONARY)
      << "a tag made on the free table is not the dictionary's";
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_RI_RULE), Names{});
}

}  // namespace
