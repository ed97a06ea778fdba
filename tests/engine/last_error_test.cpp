/*
 * Checks the engine's per-thread last error through the C interface: a failed call records a code
 * and a text, a successful call clears both, and AdsGetLastError reports the text's length and
 * copies the text into the caller's buffer. A connect to a missing folder supplies a known error,
 * and AdsSetLastError sets one directly. The file also checks that AdsShowError writes to standard
 * error and that AdsGetVersion reports the engine's version.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "client_engine.h"
#include "engine_test_support.h"

namespace {

using enginetest::LastError;

// A failing call whose text is known to be long enough for the buffer tests.
uint32_t FailOnMissingFolder() {
  AdsHandle handle = 0;
  // The folder does not exist, so the connect fails with ADS_E_PATH_NOT_FOUND and a text naming
  // the path.
  return AdsConnect("/no/such/folder/for/the/engine/tests", &handle);
}

TEST(LastError, FailedCallRecordsItsCodeAndText) {
  ASSERT_EQ(FailOnMissingFolder(), ADS_E_PATH_NOT_FOUND);
  const auto error = LastError();
  EXPECT_EQ(error.code, static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
  EXPECT_NE(error.text.find("/no/such/folder"), std::string::npos) << error.text;
}

TEST(LastError, SuccessfulCallClearsIt) {
  ASSERT_NE(FailOnMissingFolder(), ADS_OK);
  uint32_t major = 0;
  uint32_t minor = 0;
  // The three null output pointers are accepted.
  ASSERT_EQ(AdsGetVersion(&major, &minor, nullptr, nullptr, nullptr), ADS_OK);
  EXPECT_EQ(LastError().code, 0u);
  EXPECT_EQ(LastError().text, "");
}

TEST(LastError, ReadingItTwiceGivesTheSameError) {
  ASSERT_NE(FailOnMissingFolder(), ADS_OK);
  const auto first = LastError();
  const auto second = LastError();
  EXPECT_EQ(first.code, second.code);
  EXPECT_EQ(first.text, second.text);
}

TEST(LastError, LengthIsCapacityInCharactersOut) {
  ASSERT_NE(FailOnMissingFolder(), ADS_OK);
  const std::string expected = LastError().text;
  uint32_t code = 0;
  char text[600];
  // length goes in as the buffer's capacity and comes back as the text's length without the
  // terminator, which is still written after it.
  uint16_t length = sizeof text;
  ASSERT_EQ(AdsGetLastError(&code, text, &length), ADS_OK);
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(text[length], '\0');
}

TEST(LastError, ShortBufferAnswersBufferTooSmallWithTheLengthNeeded) {
  ASSERT_NE(FailOnMissingFolder(), ADS_OK);
  const std::string expected = LastError().text;
  uint32_t code = 0;
  char text[8];
  uint16_t length = sizeof text;
  // The buffer gets the first 8 characters with no terminator, and length gets the full text
  // length.
  EXPECT_EQ(AdsGetLastError(&code, text, &length), ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(std::string(text, sizeof text), expected.substr(0, sizeof text));
  EXPECT_EQ(code, static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
  // The failed read does not replace the error it was reading.
  EXPECT_EQ(LastError().text, expected);
}

TEST(LastError, SizeProbeWithoutBuffer) {
  ASSERT_NE(FailOnMissingFolder(), ADS_OK);
  uint32_t code = 0;
  uint16_t length = 0;
  // A null buffer with length 0 only asks for the length.
  EXPECT_EQ(AdsGetLastError(&code, nullptr, &length), ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, LastError().text.size());
}

TEST(LastError, SetLastErrorReturnsItsCodeAndIsReadBack) {
  EXPECT_EQ(AdsSetLastError(5054, "no right to insert"), 5054u);
  const auto error = LastError();
  EXPECT_EQ(error.code, 5054u);
  EXPECT_EQ(error.text, "no right to insert");
  // Code 0 with a null text clears the error.
  EXPECT_EQ(AdsSetLastError(0, nullptr), 0u);
  EXPECT_EQ(LastError().text, "");
}

TEST(LastError, BelongsToTheThreadThatFailed) {
  AdsSetLastError(5022, "main thread");
  enginetest::ErrorInfo other{};
  // The worker's failure is recorded for the worker alone; the main thread keeps the error it set.
  std::thread worker([&] {
    FailOnMissingFolder();
    other = LastError();
  });
  worker.join();
  EXPECT_EQ(other.code, static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
  EXPECT_EQ(LastError().code, 5022u);
  EXPECT_EQ(LastError().text, "main thread");
}

TEST(LastError, ShowErrorWritesTitleCodeAndTextToStandardError) {
  AdsSetLastError(5132, "table not in dictionary");
  testing::internal::CaptureStderr();
  EXPECT_EQ(AdsShowError("Ads Exception Error"), ADS_OK);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Ads Exception Error"), std::string::npos) << shown;
  EXPECT_NE(shown.find("5132"), std::string::npos) << shown;
  EXPECT_NE(shown.find("table not in dictionary"), std::string::npos) << shown;
}

TEST(Version, IsTheEnginesOwnOnePointZero) {
  uint32_t major = 0;
  uint32_t minor = 99;
  char letter = 'x';
  char description[100];
  uint16_t length = sizeof description;
  // The letter comes back as a blank, and the description as a terminated string whose length is
  // returned.
  ASSERT_EQ(AdsGetVersion(&major, &minor, &letter, description, &length), ADS_OK);
  EXPECT_EQ(major, 1u);
  EXPECT_EQ(minor, 0u);
  EXPECT_EQ(letter, ' ');
  EXPECT_GT(length, 0);
  EXPECT_EQ(std::string(description).size(), length);
}

}  // namespace
