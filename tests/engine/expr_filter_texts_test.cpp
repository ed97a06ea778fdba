// The filter texts the dataset components generate for locate, lookup and Filter, evaluated
// over the records of a real table, with the exactness set on its cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/api/cursor_arguments.h"
#include "engine/expr/cursor_exactness.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"
#include "filter_text_people.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using enginetest::RecordImage;

class ExprFilterTexts : public enginetest::TableFixture {
 protected:
  void SetUp() override {
    Create("PEOPLE", enginetest::kFilterTextPeopleFields);
    table_ = Open("PEOPLE");
    enginetest::AppendFilterTextPeople(table_);
  }

  void TearDown() override { AdsCloseTable(table_); }

  // The numbers of the records for which `filter` holds, with the cursor's exactness.
  std::vector<uint32_t> Matching(const std::string& filter) {
    engine::TableCursor& cursor = engine::FindCursor(table_);
    engine::Expression expression = engine::Expression::CompileLogical(
        filter, engine::SchemaOfLayout(cursor.Layout(), {cursor.Alias()}));
    engine::ImageRecordAccessor record(cursor.Layout(), engine::kAnsiChars, nullptr);
    std::vector<uint32_t> matching;
    for (uint32_t recno = 1; recno <= 4; ++recno) {
      EXPECT_EQ(AdsGotoRecord(table_, recno), ADS_OK) << LastError().text;
      const std::vector<uint8_t> image = RecordImage(table_);
      record.Bind(image.data(), recno, false);
      if (expression.IsTrue(record, engine::CursorExactness(table_))) matching.push_back(recno);
    }
    return matching;
  }

  AdsHandle table_ = 0;
};

using Records = std::vector<uint32_t>;

TEST_F(ExprFilterTexts, EveryGeneratedShapeSelectsItsRecords) {
  const struct {
    const char* filter;
    Records exact;
    Records inexact;
  } cases[] = {
      {"(NAME=\"Smith\")", {1}, {1, 3}},
      {"(NAME=\"Smi\")", {}, {1, 3}},
      {"(NAME=\"\")", {4}, {1, 2, 3, 4}},
      {"(name=\"Smith\")", {1}, {1, 3}},
      {"(UPPER(NAME)=UPPER(\"smith\"))", {1}, {1, 3}},
      {"(NAME=\"O\"+ Chr(34) + \"Brien\")", {2}, {2}},
      {"(NAME=\"O\"+ Chr(34) + \"\")", {}, {2}},
      {"(CINAME=\"mixed\")", {1}, {1}},
      {"(UPPER(CINAME)=UPPER(\"MIXED\"))", {1}, {1}},
      {"(ACTIVE=.TRUE.)", {1}, {1}},
      {"(ACTIVE=.FALSE.)", {2, 3, 4}, {2, 3, 4}},
      {"(AMOUNT=12.5)", {1}, {1}},
      {"(AMOUNT=-3)", {2}, {2}},
      {"(PRICE=-0.25)", {1}, {1}},
      {"(PRICE=1E20)", {2}, {2}},
      {"(CUR=1E-5)", {1}, {1}},
      {"(MONEY=19.99)", {1}, {1}},
      {"(BORN=ctod(\"02/29/2000\"))", {1}, {1}},
      {"(BORN=ctod(\"2000-02-29\"))", {1}, {1}},
      {"(BORN=ctod(\"29.02.2000\"))", {1}, {1}},
      {"(BORN=ctod(\"2023/12/31\"))", {2}, {2}},
      {"(WAKE=ctot(\"06:30:00\"))", {1}, {1}},
      {"(WAKE=ctot(\"23:59:59.5\"))", {2}, {2}},
      {"(STAMP=ctots(\"12/31/1999 23:59:59\"))", {1}, {1}},
      {"(STAMP=ctots(\"2000-01-01\"))", {2}, {2}},
      {"(empty(NAME))", {4}, {4}},
      {"(empty(BORN))", {3, 4}, {3, 4}},
      {"(empty(AMOUNT))", {3, 4}, {3, 4}},
      {"(NAME=\"Smith\") AND (AMOUNT=12.5)", {1}, {1}},
      {"(NAME=\"Smith\") AND (empty(BORN))", {}, {3}},
      {"(NAME=\"Smith\") and (ACTIVE=.TRUE.) AND (BORN=ctod(\"02/29/2000\"))", {1}, {1}},
      {"NAME = \"Smi\" .OR. AMOUNT < 0", {2}, {1, 2, 3}},
      {"CONTAINS(NAME, 'Smi*')", {1, 3}, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    ASSERT_EQ(AdsSetExact22(table_, 1), ADS_OK);
    EXPECT_EQ(Matching(c.filter), c.exact);
    ASSERT_EQ(AdsSetExact22(table_, 0), ADS_OK);
    EXPECT_EQ(Matching(c.filter), c.inexact);
  }
}

}  // namespace
