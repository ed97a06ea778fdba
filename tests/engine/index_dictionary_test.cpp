// Indexes of dictionary tables through the C interface: tags created on a dictionary table are
// listed by the dictionary, their extra index files open with the table, and the table's
// primary key answers AdsIsIndexPrimaryKey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::LastError;
using dicttest::ObjectNames;
using Names = std::vector<std::string>;

// Fixture over the dictionary fixture; admin_ is the dictionary connection that the tables open
// through.
class IndexDictionary : public dicttest::DictionaryFixture {
 protected:
  AdsHandle OpenPeople() {
    AdsHandle table = 0;
    // Opens PEOPLE by its dictionary name with ADS_TABLE_DEFAULT as the type and rights checked.
    EXPECT_EQ(AdsOpenTable(admin_, "PEOPLE", nullptr, ADS_TABLE_DEFAULT, 0, 0, ADS_RIGHTS_CHECK, 0,
                           &table),
              ADS_OK)
        << LastError().text;
    return table;
  }

  static AdsHandle Tag(AdsHandle table, const char* name) {
    AdsHandle index = 0;
    EXPECT_EQ(AdsGetIndexHandle(table, name, &index), ADS_OK) << LastError().text;
    return index;
  }

  static uint16_t IsPrimaryKey(AdsHandle index) {
    // Starting at 9 makes an answer the call never writes fail both the 0 check and the 1 check.
    uint16_t answer = 9;
    EXPECT_EQ(AdsIsIndexPrimaryKey(index, &answer), ADS_OK) << LastError().text;
    return answer;
  }
};

TEST_F(IndexDictionary, TagsOfADictionaryTableAreRecordedAndOpenWithIt) {
  AddTable("PEOPLE", "people.adt");
  AdsHandle table = OpenPeople();
  // A null index file puts ByName in the table's structural file. The two tags given "extra" share
  // one extra file, which the dictionary lists as extra.adi. All three tags are listed in creation
  // order.
  ASSERT_EQ(AdsCreateIndex(table, nullptr, "ByName", "NAME", nullptr, 0, nullptr), ADS_OK)
      << LastError().text;
  ASSERT_EQ(AdsCreateIndex(table, "extra", "ById", "ID", nullptr, ADS_INDEX_UNIQUE, nullptr),
            ADS_OK)
      << LastError().text;
  ASSERT_EQ(
      AdsCreateIndex(table, "extra", "ByIdDown", "ID", nullptr, ADS_INDEX_DESCENDING, nullptr),
      ADS_OK)
      << LastError().text;
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX, "PEOPLE"), (Names{"ByName", "ById", "ByIdDown"}));
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_INDEX_FILE, "PEOPLE"), (Names{"extra.adi"}));
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);

  table = OpenPeople();
  // Reopening opens the recorded extra file too, so all three tags count. No tag is a primary key
  // until one is set.
  uint32_t count = 0;
  ASSERT_EQ(AdsGetNumIndexes(table, &count), ADS_OK);
  EXPECT_EQ(count, 3u) << "the recorded index file opens with the table";
  EXPECT_EQ(IsPrimaryKey(Tag(table, "ById")), 0);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);

  const std::string key = "ById";
  // The primary key is named by tag, and its length counts the terminating null.
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "PEOPLE", ADS_DD_TABLE_PRIMARY_KEY, key.c_str(),
                                  static_cast<uint16_t>(key.size() + 1), 0, ""),
            ADS_OK)
      << LastError().text;
  table = OpenPeople();
  // After reopening, only the named tag answers as primary key.
  EXPECT_EQ(IsPrimaryKey(Tag(table, "ById")), 1);
  EXPECT_EQ(IsPrimaryKey(Tag(table, "ByName")), 0);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
}

TEST_F(IndexDictionary, AFreeTableThroughADictionaryConnectionRecordsNothing) {
  CreateTableFile("free.adt");
  AdsHandle table = 0;
  const std::string path = folder_.Path() + "/free.adt";
  // A free table is opened by its path through the same connection. The tag it gets is not a
  // primary key, and the dictionary records no table for it.
  ASSERT_EQ(
      AdsOpenTable(admin_, path.c_str(), nullptr, ADS_TABLE_ADT, 0, 0, ADS_RIGHTS_CHECK, 0, &table),
      ADS_OK)
      << LastError().text;
  AdsHandle index = 0;
  ASSERT_EQ(AdsCreateIndex(table, nullptr, "ByName", "NAME", nullptr, 0, &index), ADS_OK)
      << LastError().text;
  EXPECT_EQ(IsPrimaryKey(index), 0);
  EXPECT_EQ(ObjectNames(admin_, ADS_OBJECT_TABLE), Names{});
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
}

}  // namespace
