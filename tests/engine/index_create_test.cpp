// Creating index tags and asking about them through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::Codes;
using enginetest::LastError;

// Fixture over IndexFixture; every test starts from the PEOPLE table opened as table_, with no
// tags yet.
class IndexCreate : public enginetest::IndexFixture {
 protected:
  void SetUp() override { CreatePeople(); }

  // Starting at 99 makes a call that never writes the count fail any expected value.
  uint32_t NumIndexes(AdsHandle table) {
    uint32_t count = 99;
    EXPECT_EQ(AdsGetNumIndexes(table, &count), ADS_OK) << LastError().text;
    return count;
  }

  // Works with any text getter taking a handle, a buffer and a length, such as AdsGetIndexName and
  // AdsGetIndexCondition. The returned length alone sets the string's size, so no terminator is
  // looked for.
  static std::string Text(uint32_t (*call)(AdsHandle, char*, uint16_t*), AdsHandle index) {
    char buffer[300];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(call(index, buffer, &length), ADS_OK) << LastError().text;
    return std::string(buffer, length);
  }

  static std::vector<std::string> SegmentFields(AdsHandle index) {
    uint32_t count = 0;
    EXPECT_EQ(AdsGetNumSegments(index, &count), ADS_OK);
    std::vector<std::string> fields;
    // Segments are asked for by position, from 0 to one less than the reported count.
    for (uint16_t i = 0; i < count; ++i) {
      char name[200];
      uint16_t length = sizeof name;
      EXPECT_EQ(AdsGetSegmentFieldname(index, i, name, &length), ADS_OK) << LastError().text;
      fields.emplace_back(name, length);
    }
    return fields;
  }
};

TEST_F(IndexCreate, TagsOrderRecordsByTheirKeys) {
  // A semicolon separates key segments, and a leading minus sorts that segment descending.
  // CITY;AMOUNT and CITY;-AMOUNT differ by swapping the pairs 5 and 9, 2 and 7, and 1 and 3, so
  // each pair shares a city and the minus reverses its amounts. The two conditions leave four and
  // five records.
  const struct {
    const char* expression;
    const char* condition;
    uint32_t options;
    std::vector<int> codes;
  } cases[] = {
      {"NAME", "", 0, {3, 7, 9, 5, 1, 2}},
      {"UPPER(NAME)", "", 0, {2, 3, 7, 9, 5, 1}},
      {"CITY", "", 0, {5, 9, 2, 7, 1, 3}},
      {"AMOUNT", "", 0, {2, 1, 7, 5, 3, 9}},
      {"BORN", "", 0, {1, 7, 2, 5, 9, 3}},
      {"CODE", "", ADS_INDEX_DESCENDING, {9, 7, 5, 3, 2, 1}},
      {"AMOUNT", "", ADS_INDEX_DESCENDING, {9, 3, 5, 7, 1, 2}},
      {"CITY;AMOUNT", "", 0, {5, 9, 2, 7, 1, 3}},
      {"CITY;-AMOUNT", "", 0, {9, 5, 7, 2, 3, 1}},
      {"DTOS(BORN)+NAME", "", 0, {1, 7, 2, 5, 9, 3}},
      {"STR(AMOUNT,8,2)", "", 0, {1, 7, 2, 5, 3, 9}},
      {"NAME", "AMOUNT > 0", 0, {3, 7, 9, 5}},
      {"CODE", ".NOT. EMPTY(BORN)", ADS_INDEX_DESCENDING, {9, 7, 5, 3, 2}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression + std::string(" / ") + c.condition);
    // Each case creates its own tag, named T1, T2 and so on. The engine must list the codes in key
    // order going forward and in exact reverse going backward.
    const std::string tag = "T" + std::to_string(++number);
    const AdsHandle index = CreateIndex(table_, tag, c.expression, c.condition, c.options);
    EXPECT_EQ(Codes(index), c.codes);
    std::vector<int> backward(c.codes.rbegin(), c.codes.rend());
    EXPECT_EQ(Codes(index, false), backward);
  }
  // Every case added one tag, so the table now has as many tags as there are cases.
  EXPECT_EQ(NumIndexes(table_), static_cast<uint32_t>(number));
}

TEST_F(IndexCreate, TagsDescribeThemselves) {
  const AdsHandle plain = CreateIndex(table_, "ByName", "UPPER(NAME)+CITY");
  const AdsHandle special =
      CreateIndex(table_, "Special", "CODE", "AMOUNT > 0", ADS_INDEX_UNIQUE | ADS_INDEX_DESCENDING);
  EXPECT_EQ(Text(AdsGetIndexName, plain), "ByName");
  EXPECT_EQ(Text(AdsGetIndexCondition, plain), "");
  EXPECT_EQ(Text(AdsGetIndexCondition, special), "AMOUNT > 0");

  const struct {
    AdsHandle index;
    uint32_t flags;
    uint32_t keyLength;
  } cases[] = {{plain, 0, 22}, {special, ADS_INDEX_UNIQUE | ADS_INDEX_DESCENDING, 8}};
  for (const auto& c : cases) {
    uint32_t flags = 99;
    EXPECT_EQ(AdsGetIndexFlags(c.index, &flags), ADS_OK);
    EXPECT_EQ(flags, c.flags);
    uint32_t length = 0;
    EXPECT_EQ(AdsGetKeyLength(c.index, &length), ADS_OK);
    EXPECT_EQ(length, c.keyLength);
    uint16_t answer = 9;
    EXPECT_EQ(AdsIsIndexUnique(c.index, &answer), ADS_OK);
    EXPECT_EQ(answer, (c.flags & ADS_INDEX_UNIQUE) != 0 ? 1 : 0);
    EXPECT_EQ(AdsIsIndexDescending(c.index, &answer), ADS_OK);
    EXPECT_EQ(answer, (c.flags & ADS_INDEX_DESCENDING) != 0 ? 1 : 0);
    EXPECT_EQ(AdsIsIndexCustom(c.index, &answer), ADS_OK);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(AdsIsIndexPrimaryKey(c.index, &answer), ADS_OK);
    EXPECT_EQ(answer, 0) << "a folder connection has no primary keys";
    uint32_t pageSize = 0;
    EXPECT_EQ(AdsGetIndexPageSize(c.index, &pageSize), ADS_OK);
    // Page sizes are only checked to be at least 512 bytes.
    EXPECT_GE(pageSize, 512u);
  }

  // A short condition buffer is refused with the length needed.
  char small[5];
  uint16_t length = sizeof small;
  EXPECT_EQ(AdsGetIndexCondition(special, small, &length),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  // "AMOUNT > 0" is 10 characters, so the length needed counts no terminator.
  EXPECT_EQ(length, 10);
}

TEST_F(IndexCreate, SegmentsNameTheFieldsOfTheKey) {
  // Each field named in the expression gives one segment in order of appearance, even inside
  // functions, parentheses and arithmetic, and a lowercase name is reported in upper case. Key
  // lengths add up from the parts. NAME is 12, so DTOS(BORN)+NAME is 8 plus 12.
  // (NAME+CITY)+STR(CODE,5) is 12, plus CITY's 10, plus 5, giving 27.
  const struct {
    const char* expression;
    std::vector<std::string> fields;
    uint32_t keyLength;
  } cases[] = {
      {"NAME", {"NAME"}, 12},
      {"UPPER(NAME)+CITY", {"NAME", "CITY"}, 22},
      {"DTOS(BORN)+NAME", {"BORN", "NAME"}, 20},
      {"CITY;AMOUNT", {"CITY", "AMOUNT"}, 18},
      {"(NAME+CITY)+STR(CODE,5)", {"NAME", "CITY", "CODE"}, 27},
      {"AMOUNT*2", {"AMOUNT"}, 8},
      {"name", {"NAME"}, 12},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const AdsHandle index = CreateIndex(table_, "S" + std::to_string(++number), c.expression);
    EXPECT_EQ(SegmentFields(index), c.fields);
    uint32_t length = 0;
    EXPECT_EQ(AdsGetKeyLength(index, &length), ADS_OK);
    EXPECT_EQ(length, c.keyLength);
    char name[20];
    uint16_t nameLength = sizeof name;
    // Asking for the segment at a position equal to the count, one past the last, is refused.
    EXPECT_EQ(
        AdsGetSegmentFieldname(index, static_cast<uint16_t>(c.fields.size()), name, &nameLength),
        static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  }
}

TEST_F(IndexCreate, BadDefinitionsAreRefusedAndCreateNothing) {
  CreateIndex(table_, "Existing", "NAME");
  // Each definition must fail with its code, reset the output handle from 77 to 0, and leave only
  // the Existing tag. "existing" clashes with "Existing", so tag names are compared without regard
  // to case. Bad8 fails because two records share the same UPPER(NAME).
  const struct {
    const char* tag;
    const char* expression;
    const char* condition;
    uint32_t options;
    uint32_t code;
  } cases[] = {
      {"Bad1", "NAME +", "", 0, ADS_E_EXPRESSION_SYNTAX},
      {"Bad2", "NOSUCHFIELD", "", 0, ADS_E_FIELD_NOT_FOUND},
      {"Bad3", "AMOUNT > 0", "", 0, ADS_E_EXPRESSION_TYPE},
      {"Bad4", "NAME", "AMOUNT", 0, ADS_E_EXPRESSION_TYPE},
      {"Bad5", "NAME", "AMOUNT >", 0, ADS_E_EXPRESSION_SYNTAX},
      {"existing", "CODE", "", 0, ADS_E_NAME_EXISTS},
      {"Bad6", "NAME", "", 0x10, ADS_E_INVALID_ARGUMENT},
      {"", "NAME", "", 0, ADS_E_INVALID_ARGUMENT},
      {"Bad7", "", "", 0, ADS_E_INVALID_ARGUMENT},
      {"Bad8", "UPPER(NAME)", "", ADS_INDEX_UNIQUE, ADS_E_DUPLICATE_KEY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + ": " + c.expression);
    AdsHandle index = 77;
    EXPECT_EQ(AdsCreateIndex(table_, nullptr, c.tag, c.expression, c.condition, c.options, &index),
              c.code)
        << LastError().text;
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(NumIndexes(table_), 1u);
  }
  // Seventeen STR(CODE,250) terms make a 4250-character key, which is refused and adds no tag.
  std::string longKey = "STR(CODE,250)";
  for (int i = 0; i < 16; ++i)
    longKey += "+STR(CODE,250)";
  EXPECT_EQ(AdsCreateIndex(table_, nullptr, "Long", longKey.c_str(), nullptr, 0, nullptr),
            static_cast<uint32_t>(ADS_E_KEY_TOO_LONG));
  EXPECT_EQ(NumIndexes(table_), 1u);
}

TEST_F(IndexCreate, StructuralTagsOpenWithTheTableAndAreFoundByName) {
  CreateIndex(table_, "ByName", "NAME");
  CreateIndex(table_, "ByCode", "CODE");
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  table_ = Open("PEOPLE");
  EXPECT_EQ(NumIndexes(table_), 2u);

  AdsHandle handles[2] = {0, 0};
  // A buffer with room for only one of the two tags is refused, and count is set to the 2 needed.
  uint32_t count = 1;
  EXPECT_EQ(AdsGetAllIndexes(table_, handles, &count),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(count, 2u);
  EXPECT_NE(handles[0], 0u) << "the first handle is filled before the 5005 answer";
  EXPECT_EQ(Text(AdsGetIndexName, handles[0]), "ByName");
  count = 2;
  ASSERT_EQ(AdsGetAllIndexes(table_, handles, &count), ADS_OK);
  EXPECT_EQ(Text(AdsGetIndexName, handles[1]), "ByCode");

  AdsHandle found = 0;
  // Tag names are looked up without regard to case.
  ASSERT_EQ(AdsGetIndexHandle(table_, "bycode", &found), ADS_OK);
  EXPECT_EQ(found, handles[1]) << "a tag keeps its handle";
  uint16_t type = 0;
  ASSERT_EQ(AdsGetHandleType(found, &type), ADS_OK);
  EXPECT_EQ(type, ADS_HANDLE_INDEX);
  EXPECT_EQ(AdsGetIndexHandle(table_, "NoSuchTag", &found),
            static_cast<uint32_t>(ADS_E_INDEX_NOT_FOUND));

  // The empty name gives the tag the cursor was last positioned through.
  ASSERT_EQ(AdsGetIndexHandle(table_, "", &found), ADS_OK);
  // Before any positioning through a tag, the answer is 0.
  EXPECT_EQ(found, 0u);
  ASSERT_EQ(AdsGotoTop(handles[1]), ADS_OK);
  // A null name acts like the empty one.
  ASSERT_EQ(AdsGetIndexHandle(table_, nullptr, &found), ADS_OK);
  EXPECT_EQ(found, handles[1]);
  // Skipping through the table handle itself leaves no tag as the last one used, so the answer
  // goes back to 0.
  ASSERT_EQ(AdsSkip(table_, 1), ADS_OK);
  ASSERT_EQ(AdsGetIndexHandle(table_, "", &found), ADS_OK);
  EXPECT_EQ(found, 0u);

  char name[300];
  uint16_t length = sizeof name;
  ASSERT_EQ(AdsGetIndexFilename(handles[0], ADS_INDEX_FILE_NAME, name, &length), ADS_OK);
  EXPECT_EQ(std::string(name, length), "PEOPLE.adt") << "the structural index is the table's";

  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  EXPECT_EQ(AdsGetIndexName(handles[0], name, &length), static_cast<uint32_t>(ADS_E_INVALID_HANDLE))
      << "closing the table closes its index handles";
  // Cleared because the handle it held is now closed.
  table_ = 0;
}

TEST_F(IndexCreate, ReadOnlyCursorsCreateNoTags) {
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  table_ = Open("PEOPLE", ADS_OPEN_READ_ONLY);
  // A read-only open refuses tag creation, and the table keeps its zero tags.
  EXPECT_EQ(AdsCreateIndex(table_, nullptr, "T", "NAME", nullptr, 0, nullptr),
            static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  EXPECT_EQ(NumIndexes(table_), 0u);
}

}  // namespace
