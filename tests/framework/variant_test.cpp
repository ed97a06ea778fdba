/*
 * Tests the variant value type: the kind chosen for each constructor, numeric and text
 * conversions, Null handling, locale-dependent string forms, BCD and byte conversions, and
 * equality across kinds.
 */
#include "framework/variant.h"

#include <gtest/gtest.h>

#include "framework/exception.h"
#include "framework/format_settings.h"

namespace framework {
namespace {

TEST(VariantTest, KindsAreKeptAndNamed) {
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
  // Null counts as clear as well as null.
  EXPECT_TRUE(Variant::Null().IsClear());
  EXPECT_EQ(Variant(std::int16_t{3}).Type(), VarType::SmallInt);
  EXPECT_EQ(Variant(3).Type(), VarType::Integer);
  EXPECT_EQ(Variant(std::int64_t{3}).Type(), VarType::Int64);
  EXPECT_EQ(Variant("x").Type(), VarType::String);
  EXPECT_EQ(Variant::FromDateTime(1.0).Type(), VarType::DateTime);
  EXPECT_EQ(Variant::ArrayOf({1, "a"}).Items().size(), 2u);
  EXPECT_EQ(Variant::Null().TypeName(), "Null");
}

TEST(VariantTest, NumbersConvertAmongThemselves) {
  // Doubles are rounded half to even: 2.5 gives 2, 3.5 gives 4.
  EXPECT_EQ(Variant(2.5).AsInteger(), 2) << "ties go to even";
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  // True converts to the integer -1.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  // Currency keeps four decimal places in its raw value: 125000 raw is 12.5.
  EXPECT_EQ(Variant(Currency::FromRaw(125000)).AsDouble(), 12.5);
  EXPECT_EQ(Variant(12.5).AsCurrency().Raw(), 125000);
  EXPECT_EQ(Variant("42").AsInt64(), 42);
  EXPECT_EQ(Variant("2.5").AsDouble(), 2.5);
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant(0).AsBoolean());
  // 2^40 does not fit the 32-bit integer target, so the conversion raises.
  EXPECT_THROW(Variant(std::int64_t{1} << 40).AsInteger(), EVariantError);
  EXPECT_THROW(Variant("abc").AsInteger(), EVariantError);
}

TEST(VariantTest, NullDoesNotTurnIntoAValue) {
  // Null refuses conversion, while VarToStr maps it to "" and an Empty variant converts to "".
  EXPECT_THROW(Variant::Null().AsInteger(), EVariantError);
  EXPECT_THROW(Variant::Null().AsString(), EVariantError);
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_EQ(Variant().AsString(), "");
  try {
    Variant::Null().AsDouble();
    FAIL();
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Double)");
  }
}

TEST(VariantTest, StringFormsFollowTheLocale) {
  EXPECT_EQ(Variant(true).AsString(), "True");
  EXPECT_EQ(Variant(-5).AsString(), "-5");
  EXPECT_EQ(Variant(Currency::FromRaw(-125000)).AsString(), "-12.5");
  // Dates convert to text as year-month-day.
  EXPECT_EQ(Variant::FromDateTime(EncodeDate(2004, 2, 29)).AsString(), "2004-02-29");
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  ScopedFormatSettings scoped(comma);
  EXPECT_EQ(Variant(1.25).AsString(), "1,25");
  EXPECT_EQ(Variant("1,25").AsDouble(), 1.25);
}

TEST(VariantTest, BcdAndBytes) {
  const TBcd bcd = Variant(Currency::FromRaw(-125000)).AsBcd();
  // Currency to BCD and back keeps the raw value exactly.
  EXPECT_EQ(Variant(bcd).AsCurrency().Raw(), -125000);
  EXPECT_EQ(Variant(bcd).AsString(), "-12.5");
  EXPECT_EQ(Variant(TBytes{'a', 'b'}).AsString(), "ab");
  EXPECT_EQ(Variant("ab").AsBytes(), (TBytes{'a', 'b'}));
  EXPECT_THROW(Variant(1).AsBytes(), EVariantError);
}

TEST(VariantTest, Equality) {
  struct Case {
    Variant a, b;
    bool equal;
  };
  // Numbers of different kinds compare by value, and a numeric string equals its number. String
  // comparison is case-sensitive, Empty and Null differ, and arrays compare item by item.
  const Case cases[] = {
      {Variant::Null(), Variant::Null(), true},
      {Variant::Null(), Variant(0), false},
      {Variant(), Variant::Null(), false},
      {Variant(1), Variant(1.0), true},
      {Variant(std::int16_t{7}), Variant(std::int64_t{7}), true},
      {Variant("7"), Variant(7), true},
      {Variant("x"), Variant(7), false},
      {Variant("a"), Variant("A"), false},
      {Variant(Currency::FromRaw(15000)), Variant(1.5), true},
      {Variant::ArrayOf({1, "a"}), Variant::ArrayOf({1, "a"}), true},
      {Variant::ArrayOf({1, "a"}), Variant::ArrayOf({1, "b"}), false},
  };
  for (const Case& c : cases) {
    // Arrays are shown as an empty variant in the failure message; other values are printed with
    // VarToStr.
    EXPECT_EQ(c.a == c.b, c.equal) << VarToStr(c.a.IsArray() ? Variant() : c.a) << " vs "
                                   << VarToStr(c.b.IsArray() ? Variant() : c.b);
  }
}

}  // namespace
}  // namespace framework
