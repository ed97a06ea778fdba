// Raw keys and seeks through the C interface: hard, soft and last seeks with raw and text keys,
// keys built from leading segments and shortened texts, within scopes and filters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::FieldText;
using enginetest::LastError;

// SetUp only builds the table; each test creates the indexes it seeks in.
class IndexSeek : public enginetest::IndexFixture {
 protected:
  void SetUp() override { CreatePeople(); }

  // Seeks and returns (found, CODE of the record reached, 0 at EOF).
  std::pair<int, int> SeekText(AdsHandle index, const std::string& key, uint16_t type) {
    // 9 is no valid answer, so a call that leaves found unwritten shows in the result.
    uint16_t found = 9;
    EXPECT_EQ(
        AdsSeek(index, key.data(), static_cast<uint32_t>(key.size()), ADS_KEY_TEXT, type, &found),
        ADS_OK)
        << LastError().text;
    // CurrentCode runs after the seek, so the pair reports where the cursor stands, EOF included.
    return {found, CurrentCode()};
  }

  std::pair<int, int> SeekRaw(AdsHandle index, const std::string& key, uint16_t type) {
    uint16_t found = 9;
    EXPECT_EQ(
        AdsSeek(index, key.data(), static_cast<uint32_t>(key.size()), ADS_KEY_RAW, type, &found),
        ADS_OK)
        << LastError().text;
    return {found, CurrentCode()};
  }

  // Reads CODE of the table's current record, which the index handle moves, or gives 0 at EOF.
  int CurrentCode() {
    uint16_t atEof = 0;
    EXPECT_EQ(AdsAtEOF(table_, &atEof), ADS_OK);
    return atEof != 0 ? 0 : std::stoi(FieldText(table_, "CODE", ADS_TRIM_BOTH));
  }

  // The returned string's length is the key's length, with any zero bytes kept.
  static std::string BuildKey(AdsHandle index) {
    uint8_t key[ADS_MAX_KEY_LENGTH];
    uint32_t length = sizeof key;
    EXPECT_EQ(AdsBuildRawKey(index, key, &length), ADS_OK) << LastError().text;
    return std::string(reinterpret_cast<char*>(key), length);
  }

  static void SetKeyField(AdsHandle index, const char* field, const std::string& text) {
    ASSERT_EQ(AdsSetField(index, field, text.data(), static_cast<uint32_t>(text.size())), ADS_OK)
        << LastError().text;
  }
};

using Result = std::pair<int, int>;
// Seek types combine with |, where kLast asks for the last matching key instead of the first.
constexpr uint16_t kHard = ADS_SEEK_HARD;
constexpr uint16_t kSoft = ADS_SEEK_SOFT;
constexpr uint16_t kLast = ADS_SEEK_LAST;

TEST_F(IndexSeek, TextKeysSeekHardSoftAndLast) {
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  const AdsHandle byUpper = CreateIndex(table_, "ByUpper", "UPPER(NAME)");
  const AdsHandle byNameDown = CreateIndex(table_, "ByNameDown", "NAME", "", ADS_INDEX_DESCENDING);
  const AdsHandle byAmount = CreateIndex(table_, "ByAmount", "AMOUNT");
  const AdsHandle byBorn = CreateIndex(table_, "ByBorn", "BORN");
  // Keys match as prefixes unless padded: "Smith" hard finds Smith (5), and with kLast Smithson
  // (1), while "Smith " ends at Smith. A missed soft seek stops on the next key, Smith for "Bz"
  // and EOF for "zz", since adams sorts after every capital; a missed hard seek leaves EOF. An
  // empty key matches every record, UPPER makes Adams and adams equal, and descending order
  // reverses first and last. Numeric and date keys accept any text with the same value: "12.5"
  // equals "12.50", and "01/15/2000" equals "20000115".
  const struct {
    AdsHandle index;
    const char* key;
    uint16_t type;
    Result result;  // found, CODE reached (0: EOF)
  } cases[] = {
      {byName, "Smith", kHard, {1, 5}},
      {byName, "Smith", kHard | kLast, {1, 1}},
      {byName, "Smith ", kHard | kLast, {1, 5}},
      {byName, "Sm", kSoft, {1, 5}},
      {byName, "Bz", kHard, {0, 0}},
      {byName, "Bz", kSoft, {0, 5}},
      {byName, "Bz", kSoft | kLast, {0, 5}},
      {byName, "Bz", kHard | kLast, {0, 0}},
      {byName, "zz", kSoft, {0, 0}},
      {byName, "B", kHard | kLast, {1, 9}},
      {byName, "", kHard, {1, 3}},
      {byName, "", kHard | kLast, {1, 2}},
      {byName, "adams", kHard, {1, 2}},
      {byUpper, "ADAMS", kHard, {1, 2}},
      {byUpper, "ADAMS", kHard | kLast, {1, 3}},
      {byNameDown, "Smith", kHard, {1, 1}},
      {byNameDown, "Smith", kHard | kLast, {1, 5}},
      {byNameDown, "Bz", kSoft, {0, 9}},
      {byAmount, "12.5", kHard, {1, 5}},
      {byAmount, "12.50", kHard, {1, 5}},
      {byAmount, "13", kHard, {0, 0}},
      {byAmount, "13", kSoft, {0, 3}},
      {byAmount, "-3", kHard, {1, 2}},
      {byBorn, "20000115", kHard, {1, 9}},
      {byBorn, "01/15/2000", kHard, {1, 9}},
      {byBorn, "20000116", kSoft, {0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " type " + std::to_string(c.type));
    EXPECT_EQ(SeekText(c.index, c.key, c.type), c.result);
  }
}

TEST_F(IndexSeek, RawKeysAreBuiltFromLeadingSegments) {
  const AdsHandle byNameCity = CreateIndex(table_, "ByNameCity", "UPPER(NAME)+CITY");
  const AdsHandle byCityAmount = CreateIndex(table_, "ByCityAmount", "CITY;AMOUNT");
  const AdsHandle byCode = CreateIndex(table_, "ByCode", "CODE");
  const AdsHandle byBorn = CreateIndex(table_, "ByBorn", "BORN");

  // A shortened text in the last segment given makes a prefix.
  ASSERT_EQ(AdsInitRawKey(byNameCity), ADS_OK);
  // "smi" fills less than the field, so the key is only the three upper-cased bytes and matches
  // Smith and Smithson as a prefix.
  SetKeyField(byNameCity, "NAME", "smi");
  EXPECT_EQ(BuildKey(byNameCity), "SMI");
  EXPECT_EQ(SeekRaw(byNameCity, "SMI", kHard), Result(1, 5));
  EXPECT_EQ(SeekRaw(byNameCity, "SMI", kHard | kLast), Result(1, 1));

  // The whole field length makes the whole segment.
  SetKeyField(byNameCity, "NAME", "Smith       ");
  // Twelve characters fill the segment, so the key ends in blanks and a last seek stops at Smith
  // instead of Smithson.
  EXPECT_EQ(BuildKey(byNameCity), "SMITH       ");
  EXPECT_EQ(SeekRaw(byNameCity, BuildKey(byNameCity), kHard | kLast), Result(1, 5));

  // A later segment makes the earlier one whole.
  SetKeyField(byNameCity, "NAME", "Smith");
  // Setting CITY pads NAME's "Smith" to its full twelve characters before CITY follows.
  SetKeyField(byNameCity, "CITY", "berlin");
  EXPECT_EQ(BuildKey(byNameCity), "SMITH       BERLIN");
  EXPECT_EQ(SeekRaw(byNameCity, BuildKey(byNameCity), kHard), Result(1, 5));

  // Without the first segment the key is empty; AdsInitRawKey forgets every field.
  ASSERT_EQ(AdsInitRawKey(byNameCity), ADS_OK);
  // Without NAME no key is built, even though CITY is set.
  SetKeyField(byNameCity, "CITY", "Rome");
  EXPECT_EQ(BuildKey(byNameCity), "");

  ASSERT_EQ(AdsInitRawKey(byCityAmount), ADS_OK);
  SetKeyField(byCityAmount, "CITY", "Paris     ");
  // Only the 10-character CITY is set, so the 10-byte key matches as a prefix and reaches the
  // first record with that city, code 2.
  const std::string paris = BuildKey(byCityAmount);
  EXPECT_EQ(paris.size(), 10u);
  EXPECT_EQ(SeekRaw(byCityAmount, paris, kHard), Result(1, 2));
  SetKeyField(byCityAmount, "AMOUNT", "7.25");
  // Adding AMOUNT lengthens the key by 8 bytes to 18 and narrows the match to code 7.
  EXPECT_EQ(BuildKey(byCityAmount).size(), 18u);
  EXPECT_EQ(SeekRaw(byCityAmount, BuildKey(byCityAmount), kHard), Result(1, 7));

  ASSERT_EQ(AdsInitRawKey(byCode), ADS_OK);
  const int32_t seven = 7;
  // The raw value is the 4-byte integer itself; a 2-byte value is refused.
  ASSERT_EQ(AdsSetFieldRaw(byCode, "CODE", &seven, sizeof seven), ADS_OK) << LastError().text;
  EXPECT_EQ(SeekRaw(byCode, BuildKey(byCode), kHard), Result(1, 7));
  EXPECT_EQ(AdsSetFieldRaw(byCode, "CODE", &seven, 2),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));

  ASSERT_EQ(AdsInitRawKey(byBorn), ADS_OK);
  // A hard seek on the key of an empty BORN reaches code 1.
  ASSERT_EQ(AdsSetEmpty(byBorn, "BORN"), ADS_OK);
  EXPECT_EQ(SeekRaw(byBorn, BuildKey(byBorn), kHard), Result(1, 1));

  // Setting a key field leaves the table's records alone.
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  EXPECT_EQ(FieldText(table_, "NAME", ADS_TRIM_BOTH), "Smith");
  uint16_t visible = 0;
  EXPECT_EQ(AdsIsRecordVisible(table_, &visible), ADS_OK);
}

TEST_F(IndexSeek, BadKeysAreRefused) {
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  const AdsHandle byAmount = CreateIndex(table_, "ByAmount", "AMOUNT");
  uint16_t found = 9;
  const std::string thirteen(13, 'A');
  // Thirteen raw bytes overrun the NAME key, and a text longer than ADS_MAX_KEY_LENGTH is too long
  // for any index.
  EXPECT_EQ(AdsSeek(byName, thirteen.data(), 13, ADS_KEY_RAW, kHard, &found),
            static_cast<uint32_t>(ADS_E_KEY_TOO_LONG));
  const std::string huge(ADS_MAX_KEY_LENGTH + 1, 'A');
  EXPECT_EQ(
      AdsSeek(byName, huge.data(), static_cast<uint32_t>(huge.size()), ADS_KEY_TEXT, kHard, &found),
      static_cast<uint32_t>(ADS_E_KEY_TOO_LONG));
  // 3 is refused both as a key type and as a seek type.
  EXPECT_EQ(AdsSeek(byName, "A", 1, 3, kHard, &found),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(AdsSeek(byName, "A", 1, ADS_KEY_TEXT, 3, &found),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  // A text that is no number cannot make an AMOUNT key.
  EXPECT_EQ(AdsSeek(byAmount, "twelve", 6, ADS_KEY_TEXT, kHard, &found),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(AdsSeek(table_, "A", 1, ADS_KEY_TEXT, kHard, &found),
            static_cast<uint32_t>(ADS_E_INVALID_HANDLE))
      << "a cursor handle is no index";
  EXPECT_EQ(AdsSetField(byName, "NOSUCH", "A", 1), static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
  uint8_t small[2];
  uint32_t length = sizeof small;
  ASSERT_EQ(AdsInitRawKey(byName), ADS_OK);
  ASSERT_EQ(AdsSetField(byName, "NAME", "Smith", 5), ADS_OK);
  // The 2-byte buffer is refused, and length is set to 5, the bytes "Smith" needs.
  EXPECT_EQ(AdsBuildRawKey(byName, small, &length), static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(length, 5u);
}

TEST_F(IndexSeek, SeeksStayWithinScopesAndFilters) {
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  ASSERT_EQ(AdsSetScope(byName, ADS_SCOPE_TOP, "B", 1, ADS_KEY_TEXT), ADS_OK);
  ASSERT_EQ(AdsSetScope(byName, ADS_SCOPE_BOTTOM, "Br", 2, ADS_KEY_TEXT), ADS_OK);
  // Scope B..Br holds only Baker and Brown: a hard seek outside it ends at EOF, and a soft seek
  // from "A" stops on Baker, the first scoped key, with found 0.
  EXPECT_EQ(SeekText(byName, "Smith", kHard), Result(0, 0));
  EXPECT_EQ(SeekText(byName, "A", kSoft), Result(0, 7));
  EXPECT_EQ(SeekText(byName, "Brown", kHard), Result(1, 9));
  ASSERT_EQ(AdsClearAllScopes(table_), ADS_OK);

  ASSERT_EQ(AdsSetAOF(table_, "CODE <> 5", ADS_AOF_RESOLVE_DYNAMIC), ADS_OK);
  // With Smith (code 5) hidden by the AOF, the prefix "Smith" finds Smithson instead.
  EXPECT_EQ(SeekText(byName, "Smith", kHard), Result(1, 1)) << "Smith is filtered out";
  ASSERT_EQ(AdsSetFilter(table_, "CODE <> 1"), ADS_OK);
  // AOF and filter now both apply and hide Smithson too, so the hard seek fails and the soft one
  // moves on to adams.
  EXPECT_EQ(SeekText(byName, "Smith", kHard), Result(0, 0));
  EXPECT_EQ(SeekText(byName, "Smith", kSoft), Result(0, 2));
}

TEST_F(IndexSeek, MovesContinueFromTheRecordASeekFound) {
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  EXPECT_EQ(SeekText(byName, "Brown", kHard), Result(1, 9));
  ASSERT_EQ(AdsSkip(byName, 1), ADS_OK);
  EXPECT_EQ(CurrentCode(), 5);
  // Skips follow key order from the sought record: Brown, then Smith, then two back to Baker.
  ASSERT_EQ(AdsSkip(byName, -2), ADS_OK);
  EXPECT_EQ(CurrentCode(), 7);
  // The last "Smith" key is Smithson; after it come adams and then EOF.
  EXPECT_EQ(SeekText(byName, "Smith", kHard | kLast), Result(1, 1));
  ASSERT_EQ(AdsSkip(byName, 1), ADS_OK);
  EXPECT_EQ(CurrentCode(), 2);
  ASSERT_EQ(AdsSkip(byName, 1), ADS_OK);
  EXPECT_EQ(CurrentCode(), 0);
}

}  // namespace
