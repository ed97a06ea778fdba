// Scopes, counts, key numbers, relative key positions and bookmarks of index handles through
// the C interface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::Codes;
using enginetest::Count;
using enginetest::FieldText;
using enginetest::LastError;

// The people in NAME order: Adams(3), Baker(7), Brown(9), Smith(5), Smithson(1), adams(2).
class IndexScope : public enginetest::IndexFixture {
 protected:
  // Six people and a NAME index over them; every expected CODE list below follows the key order
  // given above the class.
  void SetUp() override {
    CreatePeople();
    byName_ = CreateIndex(table_, "ByName", "NAME");
  }

  // Sets one end of a scope from a text key; a failed ASSERT returns only from this helper, so the
  // calling test goes on after a refused scope.
  void SetTextScope(AdsHandle index, uint16_t end, const std::string& text) {
    ASSERT_EQ(
        AdsSetScope(index, end, text.data(), static_cast<uint32_t>(text.size()), ADS_KEY_TEXT),
        ADS_OK)
        << LastError().text;
  }

  // Seeks NAME exactly, failing the test when it is not found.
  void GotoName(const std::string& name) {
    uint16_t found = 0;
    ASSERT_EQ(AdsSeek(byName_, name.data(), static_cast<uint32_t>(name.size()), ADS_KEY_TEXT,
                      ADS_SEEK_HARD, &found),
              ADS_OK);
    ASSERT_EQ(found, 1) << name;
  }

  // number starts at 0, and the caller gets that if the call writes nothing; the EXPECT reports
  // the failure.
  uint32_t KeyNumber(AdsHandle index, uint16_t option) {
    uint32_t number = 0;
    EXPECT_EQ(AdsGetKeyNum(index, option, &number), ADS_OK) << LastError().text;
    return number;
  }

  // Starts at -1 so an output the engine never writes cannot pass for any expected position
  // between 0.0 and 1.0.
  double RelativePosition(AdsHandle index) {
    double position = -1;
    EXPECT_EQ(AdsGetRelKeyPos(index, &position), ADS_OK) << LastError().text;
    return position;
  }

  // Handle of the NAME index made in SetUp, through which every test here scopes and seeks.
  AdsHandle byName_ = 0;
};

// Before any scope is set, reading or clearing an end answers ADS_E_NO_SCOPE.
TEST_F(IndexScope, ScopesLimitMovesAndCounts) {
  uint8_t key[20];
  uint32_t length = sizeof key;
  EXPECT_EQ(AdsGetScope(byName_, ADS_SCOPE_TOP, key, &length),
            static_cast<uint32_t>(ADS_E_NO_SCOPE));
  EXPECT_EQ(AdsClearScope(byName_, ADS_SCOPE_BOTTOM), static_cast<uint32_t>(ADS_E_NO_SCOPE));

  // Each case sets the given ends (nullptr leaves that end open) and lists the CODEs the scope
  // yields in key order. Ends compare as prefixes: "B".."S" keeps Baker through Smithson, while
  // "Smith " with its trailing blank stops before Smithson, whose 'o' sorts above the blank. "Bro"
  // with no bottom reaches lower-case adams, which sorts after every capital, and "C".."R" holds
  // no key.
  const struct {
    const char* top;
    const char* bottom;
    std::vector<int> codes;
  } cases[] = {
      {"B", "S", {7, 9, 5, 1}},
      {"B", "Smith ", {7, 9, 5}},
      {"Bro", nullptr, {9, 5, 1, 2}},
      {nullptr, "Baker", {3, 7}},
      {"C", "R", {}},
      {"Smith", "Smith", {5, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.top ? c.top : "-") + ".." + (c.bottom ? c.bottom : "-"));
    // Clears both ends so the previous case's scope does not carry over.
    ASSERT_EQ(AdsClearAllScopes(table_), ADS_OK);
    if (c.top) SetTextScope(byName_, ADS_SCOPE_TOP, c.top);
    if (c.bottom) SetTextScope(byName_, ADS_SCOPE_BOTTOM, c.bottom);
    EXPECT_EQ(Codes(byName_), c.codes);
    // Walking backwards yields the same records in reverse.
    EXPECT_EQ(Codes(byName_, false), std::vector<int>(c.codes.rbegin(), c.codes.rend()));
    // Counts that respect scopes or filters both see only the scoped keys, while ignoring filters
    // counts all six.
    EXPECT_EQ(Count(byName_, ADS_RESPECT_SCOPES), c.codes.size());
    EXPECT_EQ(Count(byName_, ADS_RESPECT_FILTERS | ADS_FRESH_COUNT), c.codes.size());
    EXPECT_EQ(Count(byName_, ADS_IGNORE_FILTERS), 6u);
    EXPECT_EQ(Count(table_, ADS_RESPECT_SCOPES), 6u) << "record-number order has no scope";
  }

  ASSERT_EQ(AdsClearAllScopes(table_), ADS_OK);
  SetTextScope(byName_, ADS_SCOPE_TOP, "Br");
  length = sizeof key;
  ASSERT_EQ(AdsGetScope(byName_, ADS_SCOPE_TOP, key, &length), ADS_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), length), "Br");
  // "Br" needs 2 bytes, so a 1-byte buffer is refused and length is set to the 2 bytes needed.
  length = 1;
  EXPECT_EQ(AdsGetScope(byName_, ADS_SCOPE_TOP, key, &length),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(AdsGetScope(byName_, ADS_SCOPE_BOTTOM, key, &length),
            static_cast<uint32_t>(ADS_E_NO_SCOPE));
  ASSERT_EQ(AdsClearScope(byName_, ADS_SCOPE_TOP), ADS_OK);
  // Clearing an end that is already clear is an error, not a no-op.
  EXPECT_EQ(AdsClearScope(byName_, ADS_SCOPE_TOP), static_cast<uint32_t>(ADS_E_NO_SCOPE));
  EXPECT_EQ(Codes(byName_), (std::vector<int>{3, 7, 9, 5, 1, 2}));

  // 3 names neither scope end and is refused.
  EXPECT_EQ(AdsSetScope(byName_, 3, "A", 1, ADS_KEY_TEXT),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  // Thirteen raw bytes are longer than the NAME key, so the scope is refused and the top end stays
  // unset.
  const std::string thirteen(13, 'A');
  EXPECT_EQ(AdsSetScope(byName_, ADS_SCOPE_TOP, thirteen.data(), 13, ADS_KEY_RAW),
            static_cast<uint32_t>(ADS_E_KEY_TOO_LONG));
  EXPECT_EQ(AdsGetScope(byName_, ADS_SCOPE_TOP, key, &length),
            static_cast<uint32_t>(ADS_E_NO_SCOPE))
      << "a refused scope sets nothing";
}

// A raw key built from the leading CITY segment alone serves as both ends, so the scope holds each
// record whose CITY matches it, whatever its AMOUNT: codes 2 and 7.
TEST_F(IndexScope, RawAndDescendingScopes) {
  const AdsHandle byCityAmount = CreateIndex(table_, "ByCityAmount", "CITY;AMOUNT");
  ASSERT_EQ(AdsInitRawKey(byCityAmount), ADS_OK);
  ASSERT_EQ(AdsSetField(byCityAmount, "CITY", "paris     ", 10), ADS_OK);
  uint8_t key[40];
  uint32_t length = sizeof key;
  ASSERT_EQ(AdsBuildRawKey(byCityAmount, key, &length), ADS_OK);
  ASSERT_EQ(AdsSetScope(byCityAmount, ADS_SCOPE_TOP, key, length, ADS_KEY_RAW), ADS_OK);
  ASSERT_EQ(AdsSetScope(byCityAmount, ADS_SCOPE_BOTTOM, key, length, ADS_KEY_RAW), ADS_OK);
  EXPECT_EQ(Codes(byCityAmount), (std::vector<int>{2, 7}));

  // In a descending index the top end is the larger key, so "7".."3" runs 7, 5, 3.
  const AdsHandle byCodeDown = CreateIndex(table_, "ByCodeDown", "CODE", "", ADS_INDEX_DESCENDING);
  SetTextScope(byCodeDown, ADS_SCOPE_TOP, "7");
  SetTextScope(byCodeDown, ADS_SCOPE_BOTTOM, "3");
  EXPECT_EQ(Codes(byCodeDown), (std::vector<int>{7, 5, 3}));
}

TEST_F(IndexScope, CountsRespectFiltersWhenAsked) {
  // The AOF passes 4 of the 6 records.
  ASSERT_EQ(AdsSetAOF(table_, "AMOUNT > 0", ADS_AOF_RESOLVE_IMMEDIATE), ADS_OK);
  EXPECT_EQ(Count(table_, ADS_RESPECT_FILTERS), 4u);
  EXPECT_EQ(Count(table_, ADS_IGNORE_FILTERS), 6u);
  EXPECT_EQ(Count(table_, ADS_RESPECT_SCOPES), 6u);
  SetTextScope(byName_, ADS_SCOPE_TOP, "B");
  SetTextScope(byName_, ADS_SCOPE_BOTTOM, "S");
  // The B..S scope holds codes 7, 9, 5 and 1; respecting filters counts those that also pass
  // AMOUNT > 0, here 3, while respecting scopes alone gives 4.
  EXPECT_EQ(Count(byName_, ADS_RESPECT_FILTERS), 3u);
  EXPECT_EQ(Count(byName_, ADS_RESPECT_SCOPES), 4u);
  EXPECT_EQ(Count(byName_, ADS_IGNORE_FILTERS), 6u);
  // A null count pointer and an option of 8 are both refused.
  EXPECT_EQ(AdsGetRecordCount(table_, 0, nullptr), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  uint32_t count = 0;
  EXPECT_EQ(AdsGetRecordCount(table_, 8, &count), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));

  ASSERT_EQ(AdsGotoRecord(table_, 3), ADS_OK);
  uint32_t place = 0;
  // With filters respected, the record number is the record's place among the passing records,
  // counting up to and including it.
  ASSERT_EQ(AdsGetRecordNum(table_, ADS_RESPECT_FILTERS, &place), ADS_OK);
  EXPECT_EQ(place, 2u) << "records 1 and 3 pass the filter up to here";
}

TEST_F(IndexScope, KeyNumbersAndRelativePositions) {
  GotoName("Brown");
  // Six keys give relative positions (n − 1) / 5: Brown is key 3, so (3 − 1) / 5 = 0.4.
  EXPECT_EQ(KeyNumber(byName_, ADS_IGNORE_FILTERS), 3u);
  EXPECT_NEAR(RelativePosition(byName_), 0.4, 1e-12);
  // The top end "B" drops Adams and leaves five keys, Baker through adams, so Brown becomes scoped
  // key 2 at (2 − 1) / 4 = 0.25, while its unscoped key number stays 3.
  SetTextScope(byName_, ADS_SCOPE_TOP, "B");
  EXPECT_EQ(KeyNumber(byName_, ADS_IGNORE_FILTERS), 3u);
  EXPECT_EQ(KeyNumber(byName_, ADS_RESPECT_SCOPES), 2u);
  EXPECT_NEAR(RelativePosition(byName_), 0.25, 1e-12);
  // Filtering out Baker (code 7) makes Brown the first key that passes both scope and filter: key
  // 1 and position 0.0. The scoped number without the filter is still 2.
  ASSERT_EQ(AdsSetFilter(table_, "CODE <> 7"), ADS_OK);
  EXPECT_EQ(KeyNumber(byName_, ADS_RESPECT_FILTERS), 1u);
  EXPECT_EQ(KeyNumber(byName_, ADS_RESPECT_SCOPES), 2u);
  EXPECT_NEAR(RelativePosition(byName_), 0.0, 1e-12);
  ASSERT_EQ(AdsClearFilter(table_), ADS_OK);
  ASSERT_EQ(AdsClearAllScopes(table_), ADS_OK);

  // Before the first key the position is 0.0 but no record is current to number; past the last key
  // the position is 1.0.
  ASSERT_EQ(AdsGotoBOF(byName_), ADS_OK);
  EXPECT_EQ(RelativePosition(byName_), 0.0);
  uint32_t number = 0;
  EXPECT_EQ(AdsGetKeyNum(byName_, ADS_IGNORE_FILTERS, &number),
            static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  ASSERT_EQ(AdsGotoBottom(byName_), ADS_OK);
  ASSERT_EQ(AdsSkip(byName_, 1), ADS_OK);
  EXPECT_EQ(RelativePosition(byName_), 1.0);

  // Six keys sit 0.2 apart, so 0.39 reaches Brown at 0.4 and the test expects 0.5 to reach Smith
  // at 0.6; positions above 1.0 or below 0.0 land on the last or first key.
  const struct {
    double position;
    int code;
  } moves[] = {{0.0, 3}, {0.5, 5}, {0.39, 9}, {1.0, 2}, {7.5, 2}, {-2.0, 3}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.position);
    ASSERT_EQ(AdsSetRelKeyPos(byName_, move.position), ADS_OK) << LastError().text;
    EXPECT_EQ(std::stoi(FieldText(table_, "CODE", ADS_TRIM_BOTH)), move.code);
  }
  // The last move left Adams, the first key, current, so one skip forward lands on Baker, not at
  // EOF.
  ASSERT_EQ(AdsSkip(byName_, 1), ADS_OK);
  uint16_t atEof = 0;
  ASSERT_EQ(AdsAtEOF(table_, &atEof), ADS_OK);
  EXPECT_EQ(atEof, 0) << "moves go on in key order from a relative position";

  double position = 0;
  // A table handle has no key order, and "X".."X" scopes no key, so reading and setting a position
  // both fail there.
  EXPECT_EQ(AdsGetRelKeyPos(table_, &position), static_cast<uint32_t>(ADS_E_NO_KEY_POSITION));
  EXPECT_EQ(AdsSetRelKeyPos(table_, 0.5), static_cast<uint32_t>(ADS_E_NO_KEY_POSITION));
  SetTextScope(byName_, ADS_SCOPE_TOP, "X");
  SetTextScope(byName_, ADS_SCOPE_BOTTOM, "X");
  EXPECT_EQ(AdsGetRelKeyPos(byName_, &position), static_cast<uint32_t>(ADS_E_NO_KEY_POSITION));
  EXPECT_EQ(AdsSetRelKeyPos(byName_, 0.5), static_cast<uint32_t>(ADS_E_NO_KEY_POSITION));
}

TEST_F(IndexScope, BookmarksOfAnIndexCompareInKeyOrder) {
  uint32_t length = 0;
  // An index bookmark takes 8 bytes plus 12 more for the index; a table bookmark takes the 8
  // alone.
  ASSERT_EQ(AdsGetBookmarkLength(byName_, &length), ADS_OK);
  EXPECT_EQ(length, 8u + 12u);
  ASSERT_EQ(AdsGetBookmarkLength(table_, &length), ADS_OK);
  EXPECT_EQ(length, 8u);

  GotoName("Smith");
  std::vector<uint8_t> smith(20);
  length = 20;
  ASSERT_EQ(AdsGetBookmark60(byName_, smith.data(), &length), ADS_OK);
  uint32_t recno = 0;
  // The record number is read in host byte order from the bookmark's start.
  std::memcpy(&recno, smith.data(), 4);
  EXPECT_EQ(recno, 1u) << "the first four bytes are the record number";
  GotoName("Baker");
  std::vector<uint8_t> baker(20);
  length = 20;
  ASSERT_EQ(AdsGetBookmark60(byName_, baker.data(), &length), ADS_OK);
  int32_t result = 9;
  // Comparison goes by key, not by record number: Smith is record 1 yet sorts after Baker.
  ASSERT_EQ(AdsCompareBookmarks(smith.data(), baker.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_AFTER) << "Smith comes after Baker although its number is lower";
  ASSERT_EQ(AdsCompareBookmarks(baker.data(), smith.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_BEFORE);
  ASSERT_EQ(AdsCompareBookmarks(baker.data(), baker.data(), &result), ADS_OK);
  EXPECT_EQ(result, ADS_BOOKMARK_EQUAL);

  std::vector<uint8_t> natural(8);
  length = 8;
  ASSERT_EQ(AdsGetBookmark60(table_, natural.data(), &length), ADS_OK);
  // A table bookmark and an index bookmark cannot be compared.
  EXPECT_EQ(AdsCompareBookmarks(natural.data(), baker.data(), &result),
            static_cast<uint32_t>(ADS_E_BOOKMARK_MISMATCH));
  // A 10-byte buffer is refused, and length reports the 20 bytes needed.
  length = 10;
  EXPECT_EQ(AdsGetBookmark60(byName_, baker.data(), &length),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(length, 20u);
}

}  // namespace
