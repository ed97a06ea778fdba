/*
 * Checks the fixed-point Currency type, which stores an amount as an integer scaled by 10000, and
 * its conversion to and from the packed-decimal TBcd record. Some tests build TBcd values by hand,
 * byte by byte, and read them with BCDToCurr. Others compare the digits that CurrToBCD writes, and
 * BcdToStr renders both kinds as text. Overflow in either direction is reported by a false result.
 * Text output follows the decimal separator of the current format settings.
 */
#include <gtest/gtest.h>

#include "framework/bcd.h"
#include "framework/currency.h"
#include "framework/exception.h"
#include "framework/format_settings.h"

namespace framework {
namespace {

TEST(CurrencyTest, HoldsFourDecimalPlacesExactly) {
  // Raw values are the amount times 10000, so 0.1 is 1000, and -1.23456 rounds at the fourth place
  // to -12346.
  EXPECT_EQ(Currency::FromDouble(0.1).Raw(), 1000);
  EXPECT_EQ(Currency::FromDouble(-1.23456).Raw(), -12346);
  EXPECT_EQ(Currency::FromRaw(125000).ToString(), "12.5");
  EXPECT_EQ(Currency::FromRaw(-1).ToString(), "-0.0001");
  EXPECT_EQ(Currency::FromRaw(0).ToString(), "0");
  EXPECT_EQ(Currency::TryParse("12.34")->Raw(), 123400);
  EXPECT_FALSE(Currency::TryParse("1e30").has_value());
  EXPECT_THROW(Currency::FromDouble(1e300), EConvertError);
}

TEST(BcdTest, CurrencyToBcdFillsThePrecisionWithDigits) {
  TBcd bcd;
  // -12.5 is raw -125000. With 4 places it fills the last four of the 20 digits with 5000, and the
  // sign byte becomes 0x84, just as 0x81 below is the sign with one place.
  ASSERT_TRUE(CurrToBCD(Currency::FromRaw(-125000), bcd, 20, 4));
  EXPECT_EQ(bcd.Precision, 20);
  EXPECT_EQ(bcd.SignSpecialPlaces, 0x84);
  std::string digits;
  for (int i = 0; i < 20; ++i)
    digits += static_cast<char>('0' + bcd.Digit(i));
  EXPECT_EQ(digits, "00000000000000125000");
  EXPECT_EQ(BcdToStr(bcd), "-12.5");
}

TEST(BcdTest, BcdToCurrencyReadsAnyPlaces) {
  // -12.5 as three digits with one place: 03 81 12 50.
  TBcd bcd;
  bcd.Precision = 3;
  bcd.SignSpecialPlaces = 0x81;
  bcd.Fraction[0] = 0x12;
  bcd.Fraction[1] = 0x50;
  Currency value;
  ASSERT_TRUE(BCDToCurr(bcd, value));
  EXPECT_EQ(value.Raw(), -125000);
  EXPECT_EQ(BcdToStr(bcd), "-12.5");

  TBcd six_places;
  six_places.Precision = 7;
  six_places.SignSpecialPlaces = 6;  // 0.123456 rounds to 0.1235
  // The seven digits 0123456 with six places read as 0.123456.
  six_places.Fraction = {0x01, 0x23, 0x45, 0x60};
  ASSERT_TRUE(BCDToCurr(six_places, value));
  EXPECT_EQ(value.Raw(), 1235);

  TBcd invalid;
  EXPECT_FALSE(BCDToCurr(invalid, value)) << "precision 0 is invalid";
  EXPECT_EQ(BcdToStr(invalid), "");
}

TEST(BcdTest, OverflowIsReported) {
  TBcd bcd;
  EXPECT_FALSE(CurrToBCD(Currency::FromRaw(1000000), bcd, 3, 4)) << "100 needs 7 digits";
  // The test expects thirty nines not to fit in a Currency.
  TBcd huge;
  huge.Precision = 30;
  for (int i = 0; i < 30; ++i)
    huge.SetDigit(i, 9);
  Currency value;
  EXPECT_FALSE(BCDToCurr(huge, value));
}

TEST(BcdTest, TextUsesTheLocaleSeparator) {
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  ScopedFormatSettings scoped(comma);
  TBcd bcd;
  // Raw 15000 is 1.5. With two places the digits are 00000150, and BcdToStr drops the trailing
  // zero.
  ASSERT_TRUE(CurrToBCD(Currency::FromRaw(15000), bcd, 8, 2));
  EXPECT_EQ(BcdToStr(bcd), "1,5");
}

}  // namespace
}  // namespace framework
