/*
 * Checks that data::AdsError takes its Message from the engine's last error text, not from the
 * code it is given, and that it cuts the text to 600 characters.
 */
#include "data/adscnnct/ads_error.h"

#include <gtest/gtest.h>

#include <string>

#include "client_engine.h"

namespace {

TEST(AdsError, MessageIsTheEnginesLastErrorText) {
  const uint32_t result = AdsDisconnect(123456);
  ASSERT_EQ(result, ADS_E_INVALID_CONNECTION);
  const data::AdsError error(result);
  EXPECT_NE(error.Message().find("connection"), std::string::npos) << error.Message();
}

TEST(AdsError, CodeGivenIsNotUsedForTheText) {
  AdsSetLastError(5132, "table not found in the dictionary");
  EXPECT_EQ(data::AdsError(5059).Message(), "table not found in the dictionary");
}

TEST(AdsError, LongEngineTextIsCutToTheBuffer) {
  const std::string text(700, 'x');
  AdsSetLastError(7200, text.c_str());
  // A 700-character text comes back as its first 600.
  EXPECT_EQ(data::AdsError(7200).Message(), std::string(600, 'x'));
}

}  // namespace
