// Referential-integrity rules: creation with its checks, properties and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using dicttest::ReadShort;
using dicttest::ReadText;
using Names = std::vector<std::string>;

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
    EXPECT_EQ(AdsDDSetTableProperty(admin_, "EMPLOYEE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(),
                                    static_cast<uint16_t>(key.size() + 1), 0, ""),
              ADS_OK);
  }

  uint32_t Create(const char* name, const char* parentIndex = "EMPLOYEE", uint16_t update = 1,
                  uint16_t remove = 1, const char* parent = "EMPLOYEE") {
    return AdsDDCreateRefIntegrity(admin_, name, "FAIL_EMPMISC", parent, parentIndex, "EMPMISC",
                                   "EMPLOYEE", update, remove);
  }
};

TEST_F(DictionaryIntegrity, RulesKeepTheirDefinition) {
  ASSERT_EQ(AdsDDCreateRefIntegrity62(admin_, "EMPMISC_RI1", "FAIL_EMPMISC", "EMPLOYEE", "EMPLOYEE",
                                      "EMPMISC", "EMPLOYEE", ADS_RI_CASCADE, ADS_RI_RESTRICT,
                                      "no employee", "cascade failed"),
            ADS_OK)
      << LastError().text;
  const auto text = [&](uint16_t property) {
    return ReadText([&](char* buffer, uint16_t* length) {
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
  ASSERT_EQ(AdsDDRenameObject(admin_, "EMPMISC", "MISC", ADS_OBJECT_TABLE, 0), ADS_OK);
  EXPECT_EQ(text(ADS_DD_RI_CHILD_TABLE), "MISC") << "tables by their current names";
}

TEST_F(DictionaryIntegrity, RulesWithoutMessagesReportThemNotSet) {
  ASSERT_EQ(Create("R"), ADS_OK) << LastError().text;
  char buffer[40];
  uint16_t length = sizeof buffer;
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
    EXPECT_EQ(Create(name.c_str(), "employee", rule, rule), ADS_OK) << LastError().text;
  }
  EXPECT_EQ(Create("r1"), ADS_E_NAME_EXISTS);
}

TEST_F(DictionaryIntegrity, RulesHoldTheirTablesUntilRemoved) {
  ASSERT_EQ(Create("EMPMISC_RI1"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPMISC", 0), ADS_E_OBJECT_IN_USE);
  EXPECT_NE(LastError().text.find("EMPMISC_RI1"), std::string::npos) << LastError().text;
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPLOYEE", 0), ADS_E_OBJECT_IN_USE);
  ASSERT_EQ(AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI1"), ADS_OK);
  EXPECT_EQ(AdsDDRemoveRefIntegrity(admin_, "EMPMISC_RI1"), ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(AdsDDRemoveTable(admin_, "EMPMISC", 0), ADS_OK);
}

}  // namespace
