// Filters through the C interface: AOFs of every kind and plain filters, with and without
// indexes an AOF can use, over every filter text shape the dataset components generate
// (locate, lookup and Filter texts with quotes, Chr(34), ctod, ctot, ctots, .TRUE., empty()
// and UPPER()); the answers must always be those of evaluating the expression.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client_engine.h"
#include "filter_text_people.h"
#include "index_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::Count;
using enginetest::LastError;
using enginetest::RecordNumber;
using enginetest::ScanForward;
using enginetest::SetField;
using Records = std::vector<uint32_t>;

// Works on table F, which holds the filter-text people and their fields from the shared data
// header. Evaluated reads records 1 to 4, and the tests below expect exactly those four records.
class IndexFilter : public enginetest::IndexFixture {
 protected:
  void SetUp() override {
    Create("F", enginetest::kFilterTextPeopleFields);
    table_ = Open("F");
    enginetest::AppendFilterTextPeople(table_);
  }

  // Indexes an AOF can use for the shapes below.
  void CreateUsableIndexes() {
    // One tag per expression is created, named I1 to I10 in this order, so I1 is the NAME tag that
    // ExpectFilterGives looks up.
    const char* expressions[] = {"NAME",  "UPPER(NAME)", "CINAME", "UPPER(CINAME)", "AMOUNT",
                                 "PRICE", "MONEY",       "BORN",   "WAKE",          "STAMP"};
    int number = 0;
    for (const char* expression : expressions)
      CreateIndex(table_, "I" + std::to_string(++number), expression);
    CreateIndex(table_, "Down", "NAME", "", ADS_INDEX_DESCENDING);
  }

  // The records the cursor visits in record-number order, and (sorted) through `order`.
  static Records Visible(AdsHandle order) {
    Records records = ScanForward(order);
    // ScanForward gives the order's own sequence, so sorting lets a walk through an index be
    // compared with a walk in record order.
    std::sort(records.begin(), records.end());
    return records;
  }

  // The records for which AdsEvalLogicalExpr holds, with no filter set.
  Records Evaluated(const std::string& expression) {
    Records records;
    for (uint32_t recno = 1; recno <= 4; ++recno) {
      EXPECT_EQ(AdsGotoRecord(table_, recno), ADS_OK);
      // Preset to 9 so that a call which never writes the result can pass as neither true (1) nor
      // false (0).
      uint16_t result = 9;
      EXPECT_EQ(AdsEvalLogicalExpr(table_, expression.c_str(), &result), ADS_OK)
          << LastError().text;
      if (result == 1) records.push_back(recno);
    }
    return records;
  }

  // Applies `expression` in each way a filter can be set and checks the records visited.
  void ExpectFilterGives(const std::string& expression, const Records& expected) {
    EXPECT_EQ(Evaluated(expression), expected) << "evaluation";
    AdsHandle byName = 0;
    // The return code is ignored on purpose. Without CreateUsableIndexes the handle stays 0, and
    // the check through an index below is skipped.
    AdsGetIndexHandle(table_, "I1", &byName);
    const struct {
      const char* name;
      uint16_t aofOptions;
      bool plain;
    } ways[] = {{"dynamic AOF", ADS_AOF_RESOLVE_DYNAMIC, false},
                {"immediate AOF", ADS_AOF_DYNAMIC | ADS_AOF_RESOLVE_IMMEDIATE, false},
                {"keyset AOF", ADS_AOF_KEYSET | ADS_AOF_RESOLVE_IMMEDIATE, false},
                {"fixed AOF", ADS_AOF_FIXED, false},
                {"plain filter", 0, true}};
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      // Sets either an AOF with the way's options or a plain filter. The matching clear at the end
      // of the loop leaves the table with no filter for the next way.
      ASSERT_EQ(way.plain ? AdsSetFilter(table_, expression.c_str())
                          : AdsSetAOF(table_, expression.c_str(), way.aofOptions),
                ADS_OK)
          << LastError().text;
      EXPECT_EQ(Visible(table_), expected);
      if (byName != 0) {
        EXPECT_EQ(Visible(byName), expected) << "through an index";
      }
      // The count that respects filters must agree with the records a walk visits, under every
      // kind of filter.
      EXPECT_EQ(Count(table_, ADS_RESPECT_FILTERS), expected.size());
      ASSERT_EQ(way.plain ? AdsClearFilter(table_) : AdsClearAOF(table_), ADS_OK);
    }
  }

  void CheckEveryShape() {
    for (const auto& c : enginetest::FilterTextCases()) {
      SCOPED_TRACE(c.filter);
      // Each case has two answers because exact matching changes how a string comparison treats a
      // shorter right side, so both settings are checked.
      ASSERT_EQ(AdsSetExact22(table_, 1), ADS_OK);
      ExpectFilterGives(c.filter, c.exact);
      ASSERT_EQ(AdsSetExact22(table_, 0), ADS_OK);
      ExpectFilterGives(c.filter, c.inexact);
    }
  }
};

TEST_F(IndexFilter, EveryGeneratedShapeWithoutIndexes) {
  CheckEveryShape();
}

TEST_F(IndexFilter, EveryGeneratedShapeWithIndexesAnAofCanUse) {
  CreateUsableIndexes();
  CheckEveryShape();
}

TEST_F(IndexFilter, AofAndFilterAtOnceAndTheirTexts) {
  ASSERT_EQ(AdsSetAOF(table_, "AMOUNT >= 0", ADS_AOF_RESOLVE_DYNAMIC), ADS_OK);
  ASSERT_EQ(AdsSetFilter(table_, "NAME <> \"Smith\""), ADS_OK);
  // Both filters apply at once. Record 1 is the Smith and record 2 has a negative AMOUNT, which
  // leaves 3 and 4.
  EXPECT_EQ(Visible(table_), (Records{3, 4}));

  uint16_t length = 0;
  // With no buffer, the call reports the needed length: "AMOUNT >= 0" is 11 characters, and no
  // terminator is counted.
  EXPECT_EQ(AdsGetAOF(table_, nullptr, &length), static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(length, 11);
  char text[40];
  length = sizeof text;
  ASSERT_EQ(AdsGetAOF(table_, text, &length), ADS_OK);
  EXPECT_EQ(std::string(text, length), "AMOUNT >= 0");
  length = sizeof text;
  ASSERT_EQ(AdsGetFilter(table_, text, &length), ADS_OK);
  EXPECT_EQ(std::string(text, length), "NAME <> \"Smith\"");

  // A refused filter leaves the one set in place.
  EXPECT_EQ(AdsSetAOF(table_, "AMOUNT >=", 2), static_cast<uint32_t>(ADS_E_EXPRESSION_SYNTAX));
  // The syntax error text must name the column where parsing failed.
  EXPECT_NE(LastError().text.find("column"), std::string::npos) << LastError().text;
  EXPECT_EQ(AdsSetAOF(table_, "AMOUNT", 2), static_cast<uint32_t>(ADS_E_EXPRESSION_TYPE));
  EXPECT_EQ(AdsSetAOF(table_, "NOSUCH = 1", 2), static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
  // Each of these option values is refused as an invalid argument, while 2 is accepted elsewhere
  // in these tests.
  for (uint16_t options : {3, 12, 16}) {
    EXPECT_EQ(AdsSetAOF(table_, "AMOUNT > 1", options),
              static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT))
        << options;
  }
  EXPECT_EQ(AdsSetFilter(table_, "NAME = "), static_cast<uint32_t>(ADS_E_EXPRESSION_SYNTAX));
  // None of the refused calls replaced or dropped the AOF or the filter set earlier.
  EXPECT_EQ(Visible(table_), (Records{3, 4}));

  ASSERT_EQ(AdsClearAOF(table_), ADS_OK);
  // Clearing a second time reports that no filter is set, and so does reading the AOF's text
  // afterwards.
  EXPECT_EQ(AdsClearAOF(table_), static_cast<uint32_t>(ADS_E_NO_FILTER));
  length = 0;
  EXPECT_EQ(AdsGetAOF(table_, nullptr, &length), static_cast<uint32_t>(ADS_E_NO_FILTER));
  EXPECT_EQ(Visible(table_), (Records{2, 3, 4}));
  ASSERT_EQ(AdsClearFilter(table_), ADS_OK);
  EXPECT_EQ(AdsClearFilter(table_), static_cast<uint32_t>(ADS_E_NO_FILTER));
  EXPECT_EQ(AdsGetFilter(table_, nullptr, &length), static_cast<uint32_t>(ADS_E_NO_FILTER));
  EXPECT_EQ(Visible(table_), (Records{1, 2, 3, 4}));

  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  EXPECT_EQ(AdsSetAOF(table_, "AMOUNT > 1", 2), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  EXPECT_EQ(AdsSetFilter(table_, "AMOUNT > 1"), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  // Zeroed so that TearDown does not close the handle a second time.
  table_ = 0;
}

TEST_F(IndexFilter, VisibilityAndPositionUnderFilters) {
  ASSERT_EQ(AdsGotoRecord(table_, 2), ADS_OK);
  ASSERT_EQ(AdsSetAOF(table_, "AMOUNT >= 0", 2), ADS_OK);
  // Record 2 fails the AOF, yet the cursor stays on it and reports it as not visible.
  EXPECT_EQ(RecordNumber(table_), 2u) << "setting a filter leaves the position alone";
  uint16_t visible = 9;
  ASSERT_EQ(AdsIsRecordVisible(table_, &visible), ADS_OK);
  EXPECT_EQ(visible, 0);
  ASSERT_EQ(AdsSkip(table_, 1), ADS_OK);
  EXPECT_EQ(RecordNumber(table_), 3u);
  ASSERT_EQ(AdsIsRecordVisible(table_, &visible), ADS_OK);
  EXPECT_EQ(visible, 1);
  ASSERT_EQ(AdsSkip(table_, -1), ADS_OK);
  // Skipping back from record 3 passes over the hidden record 2 and lands on record 1.
  EXPECT_EQ(RecordNumber(table_), 1u);

  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  // A top scope of "S" with a key length of 1 makes records whose NAME sorts before S fall outside
  // byName's range, while the table cursor is unaffected.
  ASSERT_EQ(AdsSetScope(byName, ADS_SCOPE_TOP, "S", 1, ADS_KEY_TEXT), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(table_, 4), ADS_OK);
  ASSERT_EQ(AdsIsRecordVisible(table_, &visible), ADS_OK);
  EXPECT_EQ(visible, 1);
  ASSERT_EQ(AdsIsRecordVisible(byName, &visible), ADS_OK);
  EXPECT_EQ(visible, 0) << "record 4 lies outside the index's scope";

  ASSERT_EQ(AdsGotoBottom(table_), ADS_OK);
  ASSERT_EQ(AdsSkip(table_, 1), ADS_OK);
  // Past the last record there is no current record; the call fails yet still sets visible to 0.
  EXPECT_EQ(AdsIsRecordVisible(table_, &visible), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  EXPECT_EQ(visible, 0);
}

TEST_F(IndexFilter, DynamicKeysetAndFixedAofsMeetChangesDifferently) {
  CreateUsableIndexes();
  const struct {
    uint16_t options;
    Records afterChanges;
  } cases[] = {
      {ADS_AOF_RESOLVE_DYNAMIC, {3, 5}},
      {ADS_AOF_KEYSET | ADS_AOF_RESOLVE_IMMEDIATE, {3}},
      {ADS_AOF_FIXED | ADS_AOF_RESOLVE_IMMEDIATE, {1, 3}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // Exact matching is off, so "Smi" matches any NAME starting with Smi, including the appended
    // Smit0, Smit1 and Smit2.
    ASSERT_EQ(AdsSetExact22(table_, 0), ADS_OK);
    ASSERT_EQ(AdsSetAOF(table_, "NAME = \"Smi\"", c.options), ADS_OK);
    EXPECT_EQ(Visible(table_), (Records{1, 3}));
    // Record 1 stops matching, a new record 5 matches.
    ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
    SetField(table_, "NAME", "Jones");
    ASSERT_EQ(AdsWriteRecord(table_), ADS_OK);
    const uint32_t added = AppendRecord(table_, {{"NAME", "Smit" + std::to_string(round)}});
    // Deleted records keep their numbers, so each round's append lands one higher: 5, then 6, then
    // 7.
    ASSERT_EQ(added, 5u + static_cast<uint32_t>(round));
    Records expected = c.afterChanges;
    for (uint32_t& recno : expected) {
      // The expected lists use 5 as a placeholder for the record appended in this round.
      if (recno == 5) recno = added;
    }
    EXPECT_EQ(Visible(table_), expected);
    // Undo for the next round.
    ASSERT_EQ(AdsClearAOF(table_), ADS_OK);
    ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
    SetField(table_, "NAME", "Smith");
    ASSERT_EQ(AdsWriteRecord(table_), ADS_OK);
    ASSERT_EQ(AdsGotoRecord(table_, added), ADS_OK);
    ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK);
    ++round;
  }
}

TEST_F(IndexFilter, EvaluatingAnExpression) {
  const AdsHandle byName = CreateIndex(table_, "ByName", "NAME");
  ASSERT_EQ(AdsGotoRecord(table_, 2), ADS_OK);
  uint16_t result = 9;
  // The expression is evaluated on the current record, even when it is given through an index
  // handle, so RECNO() is 2 here.
  ASSERT_EQ(AdsEvalLogicalExpr(byName, "AMOUNT < 0 .AND. RECNO() = 2", &result), ADS_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(AdsEvalLogicalExpr(table_, "AMOUNT <", &result),
            static_cast<uint32_t>(ADS_E_EXPRESSION_SYNTAX));
  EXPECT_EQ(AdsEvalLogicalExpr(table_, "AMOUNT", &result),
            static_cast<uint32_t>(ADS_E_EXPRESSION_TYPE));
  ASSERT_EQ(AdsGotoBOF(table_), ADS_OK);
  // At BOF there is no record to evaluate the expression on.
  EXPECT_EQ(AdsEvalLogicalExpr(table_, "AMOUNT < 0", &result),
            static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
}

}  // namespace
