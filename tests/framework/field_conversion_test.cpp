// Field classes: native forms, conversions, ranges and access errors, through a memory table
// with one field of each kind.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/blob_fields.h"
#include "framework/boolean_field.h"
#include "framework/format_settings.h"
#include "framework/index_defs.h"
#include "framework/numeric_fields.h"
#include "memory_dataset.h"

namespace testfixture {
namespace {

// Each test starts in Append on a table that has one field of each kind, and TearDown cancels that
// insert. A test that posts must call Append again so the table is left in insert state.
class FieldConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = new TMemoryDataSet(&form);
    table->SetName("T");
    table->FieldDefs().Add("S", ftString, 5);
    table->FieldDefs().Add("SMALL", ftSmallint);
    table->FieldDefs().Add("WORD", ftWord);
    table->FieldDefs().Add("FLAG", ftBoolean);
    table->FieldDefs().Add("DAY", ftDate);
    table->FieldDefs().Add("CLOCK", ftTime);
    table->FieldDefs().Add("STAMP", ftDateTime);
    // For ftBCD the size argument is the number of decimal places, 2 here.
    table->FieldDefs().Add("MONEY", ftBCD, 2);
    table->FieldDefs().Add("RAW", ftVarBytes, 4);
    table->FieldDefs().Add("NOTE", ftMemo);
    table->FieldDefs().Add("BIG", ftLargeint);
    table->Open();
    table->Append();
  }
  void TearDown() override { table->Cancel(); }

  // Reads the field's raw stored form through GetData into a T, and fails the test when the field
  // is null.
  template <class T>
  T Native(const char* name) {
    T value{};
    EXPECT_TRUE(table->FieldByName(name).GetData(&value));
    return value;
  }

  TComponent form{nullptr};
  TMemoryDataSet* table = nullptr;
};

TEST_F(FieldConversionTest, AutomaticFieldsHaveTheClassesOfTheirTypes) {
  EXPECT_EQ(table->FieldByName("S").ClassName(), "TStringField");
  EXPECT_EQ(table->FieldByName("SMALL").ClassName(), "TSmallintField");
  EXPECT_EQ(table->FieldByName("MONEY").ClassName(), "TBCDField");
  EXPECT_EQ(table->FieldByName("NOTE").ClassName(), "TMemoField");
  // Sizes include the extra bytes: RAW of size 4 takes 6 with its two-byte length, and S of size 5
  // takes 6 with its terminator.
  EXPECT_EQ(table->FieldByName("RAW").DataSize(), 6);
  EXPECT_EQ(table->FieldByName("S").DataSize(), 6);
  EXPECT_EQ(table->FieldByName("NOTE").Offset(), 0) << "first blob field";
}

TEST_F(FieldConversionTest, StringsAreCutToTheirSize) {
  TField& s = table->FieldByName("S");
  // S has size 5, so only the first five of the eight characters are kept.
  s.SetAsString("abcdefgh");
  EXPECT_EQ(s.AsString(), "abcde");
  s.SetAsInteger(42);
  EXPECT_EQ(s.AsInteger(), 42);
  s.SetAsString("x");
  // "x" is not a number, so reading it as an integer is a conversion error and not a field-access
  // error.
  EXPECT_THROW(s.AsInteger(), EConvertError);
  s.Clear();
  EXPECT_TRUE(s.IsNull());
  EXPECT_TRUE(s.AsVariant().IsNull());
}

TEST_F(FieldConversionTest, IntegerRangesAndTexts) {
  TField& small = table->FieldByName("SMALL");
  // -32768 is the smallest smallint and is accepted. 40000 is above 32767 and raises an
  // EDatabaseError that names the field and the range.
  small.SetAsString("-32768");
  EXPECT_EQ(Native<std::int16_t>("SMALL"), -32768);
  try {
    small.SetAsInteger(40000);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(),
              "40000 is not a valid value for field 'SMALL'. The allowed range is -32768 to 32767");
  }
  EXPECT_THROW(table->FieldByName("WORD").SetAsInteger(-1), EDatabaseError);
  table->FieldByName("WORD").SetAsInteger(65535);
  EXPECT_EQ(Native<std::uint16_t>("WORD"), 65535);
  EXPECT_THROW(small.SetAsString("1x"), EConvertError);
  // The float is not rounded up: 2.5 reads back as 2.
  small.SetAsFloat(2.5);
  EXPECT_EQ(small.AsInteger(), 2);
  table->FieldByName("BIG").SetAsString("9000000000");
  EXPECT_EQ(table->FieldByName("BIG").AsLargeInt(), 9000000000);
  // 9000000000 does not fit in 32 bits, so AsInteger raises instead of wrapping.
  EXPECT_THROW(table->FieldByName("BIG").AsInteger(), EDatabaseError);
}

TEST_F(FieldConversionTest, BooleansUseTheirDisplayValues) {
  auto& flag = static_cast<TBooleanField&>(table->FieldByName("FLAG"));
  flag.SetAsBoolean(true);
  // True is stored natively as the int16 value -1.
  EXPECT_EQ(Native<std::int16_t>("FLAG"), -1);
  EXPECT_EQ(flag.AsString(), "True");
  // After this, "n" is taken as false and false displays as "No". Text that matches neither value
  // raises.
  flag.SetDisplayValues("Yes;No");
  flag.SetAsString("n");
  EXPECT_FALSE(flag.AsBoolean());
  EXPECT_EQ(flag.AsString(), "No");
  try {
    flag.SetAsString("maybe");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "'maybe' is not a valid boolean value for field 'FLAG'");
  }
}

TEST_F(FieldConversionTest, DateAndTimeNativeForms) {
  const TDateTime leap_day = EncodeDate(2004, 2, 29);
  table->FieldByName("DAY").SetAsDateTime(leap_day + 0.5);
  // Worked number: 2004-02-29 is day 731640 when 0001-01-01 is day 1. The half day is dropped.
  EXPECT_EQ(Native<std::int32_t>("DAY"), 731640) << "day number from 0001-01-01";
  EXPECT_EQ(table->FieldByName("DAY").AsDateTime(), leap_day) << "a date keeps no time";
  table->FieldByName("CLOCK").SetAsString("12:00:00");
  // Times are stored as milliseconds since midnight, so 12 hours is 43200000.
  EXPECT_EQ(Native<std::int32_t>("CLOCK"), 43200000);
  table->FieldByName("STAMP").SetAsDateTime(leap_day + 0.25);
  // DateTime stores the day number times 86400000 plus the milliseconds of the day, and a quarter
  // day is 21600000.
  EXPECT_EQ(Native<double>("STAMP"), 731640.0 * 86400000 + 21600000);
  EXPECT_EQ(table->FieldByName("STAMP").AsString(), "2004-02-29 06:00:00");
  EXPECT_EQ(table->FieldByName("DAY").AsString(), "2004-02-29");
  EXPECT_THROW(table->FieldByName("DAY").SetAsString("2004-02-30"), EConvertError);
}

TEST_F(FieldConversionTest, BcdFieldsHoldCurrencyAmounts) {
  TField& money = table->FieldByName("MONEY");
  // 12.345 is kept to two places as 12.35. A currency raw value of 123500 is 12.35 with four
  // implied decimals.
  money.SetAsString("12.345");
  const TBcd bcd = Native<TBcd>("MONEY");
  EXPECT_EQ(bcd.Places(), 2) << "the field's size is its places";
  EXPECT_EQ(money.AsCurrency().Raw(), 123500);
  EXPECT_EQ(money.AsString(), "12.35");
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  // AsString follows the current decimal separator.
  ScopedFormatSettings scoped(comma);
  EXPECT_EQ(money.AsString(), "12,35");
  EXPECT_EQ(money.AsVariant().Type(), VarType::Currency);
}

TEST_F(FieldConversionTest, VarBytesAndMemos) {
  // Six bytes written into a VarBytes of size 4 keep the first four.
  table->FieldByName("RAW").SetAsBytes({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(table->FieldByName("RAW").AsBytes(), (TBytes{1, 2, 3, 4}));
  auto& note = static_cast<TBlobField&>(table->FieldByName("NOTE"));
  EXPECT_TRUE(note.IsNull());
  note.SetAsString("a long text");
  EXPECT_TRUE(note.Modified());
  EXPECT_EQ(note.AsString(), "a long text");
  EXPECT_EQ(note.BlobSize(), 11);
  table->FieldByName("S").SetAsString("k");
  table->Post();
  EXPECT_FALSE(note.Modified()) << "posting closes the blob";
  EXPECT_EQ(note.AsString(), "a long text");
  // Re-enters insert state so TearDown's Cancel has an insert to drop.
  table->Append();
}

TEST_F(FieldConversionTest, AccessErrorsNameTheFieldAndType) {
  try {
    table->FieldByName("NOTE").AsInteger();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Cannot access field 'NOTE' as type Integer");
  }
  EXPECT_THROW(table->FieldByName("FLAG").AsDateTime(), EDatabaseError);
}

TEST(IndexDefsTest, IndexForAFieldList) {
  TMemoryDataSet table(nullptr);
  TIndexDefs defs(&table);
  // Index names and field names compare without case: "company_code" finds BY_CODE, and adding
  // "by_code" below fails as a duplicate.
  defs.Add("BY_NAME_DESC", "NAME", {ixDescending});
  defs.Add("BY_CODE", "COMPANY_CODE", {ixPrimary, ixUnique});
  defs.Add("BY_NAME_CITY", "NAME;CITY", {});
  defs.Add("BY_NAME_CI", "NAME", {ixCaseInsensitive});
  EXPECT_EQ(defs.GetIndexForFields("company_code", false)->Name(), "BY_CODE");
  EXPECT_EQ(defs.GetIndexForFields("NAME", false)->Name(), "BY_NAME_CI")
      << "exact field list first; descending indexes never";
  EXPECT_EQ(defs.GetIndexForFields("NAME", true)->Name(), "BY_NAME_CI");
  EXPECT_EQ(defs.GetIndexForFields("CITY", false), nullptr);
  // Deleting index 3, BY_NAME_CI, leaves only the descending index and BY_NAME_CITY to cover NAME.
  defs.Delete(3);
  EXPECT_EQ(defs.GetIndexForFields("NAME", false)->Name(), "BY_NAME_CITY") << "leading part";
  try {
    // FindIndexForFields raises in the case where GetIndexForFields returns nullptr.
    defs.FindIndexForFields("CITY");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "No index for fields 'CITY'");
  }
  EXPECT_THROW(defs.Add("by_code", "X", {}), EDatabaseError);
}

}  // namespace
}  // namespace testfixture
