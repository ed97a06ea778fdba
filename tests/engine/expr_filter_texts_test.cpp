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

TEST_F(ExprFilterTexts, EveryGeneratedShapeSelectsItsRecords) {
  for (const auto& c : enginetest::FilterTextCases()) {
    SCOPED_TRACE(c.filter);
    ASSERT_EQ(AdsSetExact22(table_, 1), ADS_OK);
    EXPECT_EQ(Matching(c.filter), c.exact);
    ASSERT_EQ(AdsSetExact22(table_, 0), ADS_OK);
    EXPECT_EQ(Matching(c.filter), c.inexact);
  }
}

}  // namespace
