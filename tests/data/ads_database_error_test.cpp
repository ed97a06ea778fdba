/*
 * Checks the error that CheckEngineResult raises when an engine call fails. Its code and text come
 * from the engine's last error rather than the result passed in, and the text is prefixed with the
 * raising dataset's name when it has one. The error also carries context read through
 * AdsDataSetContext (database name, resolved path, table name), a native number parsed from SQL
 * error texts, and a column name for some codes. RaiseFromEngine primes the last error with
 * AdsSetLastError and catches what is thrown. The last tests check that a failing context read
 * never replaces the error being built, and that ErrorInProgress is set only during a build, when
 * a nested error comes out empty.
 */
#include "data/adsdata/ads_database_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client_engine.h"
#include "data/adsdata/ads_dataset_context.h"
#include "framework/component.h"

namespace {

using data::CheckEngineResult;
using data::EADSDatabaseError;

// A component that reports a dataset's identity, as the dataset engine's datasets do.
class DataSetIdentity : public framework::TComponent, public data::AdsDataSetContext {
 public:
  using framework::TComponent::TComponent;

  std::string DatabaseName() const override { return "PAYROLL"; }
  // Returns a fixed path until FailPath is called. After that it first runs a quiet inner check
  // with the last error set to 5024 and then throws, so a build sees both a nested engine failure
  // and a std::exception while reading the path.
  std::string ResolvedDatabasePath() const override {
    if (failing_path_) {
      // As a real dataset would: an engine failure while resolving, reported through the
      // same routine, which must stay quiet while the outer error is built.
      CheckEngineResult(this, AdsSetLastError(5024, "inner failure"));
      // The outer error must survive this exception: the test below expects an empty DatabasePath
      // but its own code, text and other context kept.
      throw std::runtime_error("path cannot be resolved");
    }
    return "/data/pay";
  }
  std::string TableName() const override { return "EMPLOYEE"; }

  void FailPath() { failing_path_ = true; }

 private:
  bool failing_path_ = false;
};

// Raises through CheckEngineResult with the engine's last error set to (code, text).
EADSDatabaseError RaiseFromEngine(const framework::TComponent* dataSet, uint32_t code,
                                  const std::string& text) {
  try {
    // Whatever AdsSetLastError returns is handed over as the result, but the code and text of the
    // raised error follow the primed last error, so only code and text matter here.
    CheckEngineResult(dataSet, AdsSetLastError(code, text.c_str()));
  } catch (const EADSDatabaseError& error) {
    // Returned by value from the handler, which copies the caught error out of the catch block.
    return error;
  }
  // Reached only when nothing was thrown; the empty error returned keeps the calling test going so
  // its own expectations also report.
  ADD_FAILURE() << "nothing was raised for " << code;
  return EADSDatabaseError(nullptr, 0, "");
}

TEST(CheckEngineResult, ZeroRaisesNothing) {
  // Zero is success: nothing is thrown, even with no component to describe.
  EXPECT_NO_THROW(CheckEngineResult(nullptr, 0));
}

TEST(CheckEngineResult, CarriesTheEnginesCodeAndTextOfARealFailure) {
  AdsHandle handle = 0;
  // A real failure from the engine, whose own last-error text names the missing folder.
  const uint32_t result = AdsConnect("/no/such/folder", &handle);
  try {
    CheckEngineResult(nullptr, result);
    FAIL() << "nothing raised";
  } catch (const EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), result);
    EXPECT_NE(error.Message().find("/no/such/folder"), std::string::npos) << error.Message();
    // With a null component there is no dataset name and no prefix on the text.
    EXPECT_EQ(error.DataSetName(), "");
  }
}

TEST(CheckEngineResult, CodeIsTheEnginesLastErrorNotTheResult) {
  // The last error is primed with 5132 while 5004 is passed as the result; ErrorCode and Message
  // must follow 5132 and its text.
  AdsSetLastError(5132, "not in dictionary");
  try {
    CheckEngineResult(nullptr, 5004);
    FAIL() << "nothing raised";
  } catch (const EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), 5132u);
    EXPECT_EQ(error.Message(), "not in dictionary");
  }
}

TEST(EADSDatabaseError, NativeErrorCodeComesFromSqlErrorTexts) {
  const struct {
    const char* text;
    int32_t expected;
    const char* why;
  } cases[] = {
      {"Error 7200: AQE Error: State = 42000; NativeError = 2121; syntax", 2121, "the usual form"},
      {"error 7200: nativeerror = 17;", 17, "markers found without regard to case"},
      {"Error 7200: NativeError = 99", 99, "number running to the end"},
      {"Error 7200: no native number here", 0, "marker missing"},
      {"Error 7200: NativeError = abc;", 0, "letters in place of digits"},
      {"Error 7041: NativeError = 2121;", 0, "not a SQL error"},
  };
  // Every row is raised with code 7200, so the last row shows the native number also depends on
  // the text starting with the SQL error number. The number may end at a semicolon or at the end
  // of the text, and letters give 0. Message is always the text unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const EADSDatabaseError error = RaiseFromEngine(nullptr, 7200, c.text);
    EXPECT_EQ(error.NativeErrorCode(), c.expected);
    EXPECT_EQ(error.Message(), c.text);
  }
}

TEST(EADSDatabaseError, ColumnNameOnlyForColumnValueCodes) {
  const std::string text = "Value too large for column \"SALARY\" in table";
  const struct {
    uint32_t code;
    const char* expected;
  } cases[] = {{5147, "SALARY"}, {5148, "SALARY"}, {5149, "SALARY"}, {5121, ""}, {5146, ""}};
  framework::TComponent owner(nullptr);
  DataSetIdentity dataSet(&owner);
  // Only 5147, 5148 and 5149 take the quoted name; 5121 and 5146 leave ColumnName empty for the
  // same text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(RaiseFromEngine(&dataSet, c.code, text).ColumnName(), c.expected);
  }
  // Text with no quote gives no name; an unclosed quote gives everything after it.
  EXPECT_EQ(RaiseFromEngine(&dataSet, 5148, "no column named").ColumnName(), "");
  EXPECT_EQ(RaiseFromEngine(&dataSet, 5148, "column \"OPEN").ColumnName(), "OPEN");
}

TEST(EADSDatabaseError, NamesTheDataSetAndItsContext) {
  framework::TComponent owner(nullptr);
  owner.SetName("Form1");
  DataSetIdentity dataSet(&owner);
  dataSet.SetName("Table1");
  const EADSDatabaseError error = RaiseFromEngine(&dataSet, 5004, "File not found");
  // A named dataset puts its name and a colon before the engine text, and its owner's name is kept
  // separately.
  EXPECT_EQ(error.Message(), "Table1: File not found");
  EXPECT_EQ(error.DataSetName(), "Table1");
  EXPECT_EQ(error.DataSetOwnerName(), "Form1");
  EXPECT_EQ(error.DatabaseName(), "PAYROLL");
  EXPECT_EQ(error.DatabasePath(), "/data/pay");
  EXPECT_EQ(error.TableName(), "EMPLOYEE");
}

TEST(EADSDatabaseError, UnnamedOrAbsentDataSetLeavesTheTextAlone) {
  DataSetIdentity unnamed(nullptr);
  // A dataset with no name and no owner adds no prefix and leaves the owner name empty, just as a
  // null component does.
  EXPECT_EQ(RaiseFromEngine(&unnamed, 5004, "File not found").Message(), "File not found");
  EXPECT_EQ(RaiseFromEngine(&unnamed, 5004, "x").DataSetOwnerName(), "");
  EXPECT_EQ(RaiseFromEngine(nullptr, 5004, "File not found").Message(), "File not found");
}

TEST(EADSDatabaseError, FailureWhileGatheringContextDoesNotReplaceTheError) {
  DataSetIdentity dataSet(nullptr);
  dataSet.SetName("Table1");
  dataSet.FailPath();
  const EADSDatabaseError error =
      RaiseFromEngine(&dataSet, 7200, "Error 7200: bad; NativeError = 5;");
  // Neither the inner 5024 nor the runtime_error replaces the outer error: the code, prefixed text
  // and parsed native number stay, the database name read before the failure is kept, and only the
  // path is empty.
  EXPECT_EQ(error.ErrorCode(), 7200u);
  EXPECT_EQ(error.Message(), "Table1: Error 7200: bad; NativeError = 5;");
  EXPECT_EQ(error.DatabaseName(), "PAYROLL");
  EXPECT_EQ(error.DatabasePath(), "");
  EXPECT_EQ(error.NativeErrorCode(), 5);
  // The in-progress flag is cleared even though a context read threw.
  EXPECT_FALSE(data::ErrorInProgress());
}

TEST(EADSDatabaseError, IsEmptyWhileAnotherIsBeingBuilt) {
  // Only observable from inside a build: the dataset's context is read during it.
  class Probe : public framework::TComponent, public data::AdsDataSetContext {
   public:
    using framework::TComponent::TComponent;
    std::string DatabaseName() const override {
      // Runs during the outer build: the flag is set, and an error constructed now comes out with
      // an empty message and code 0 instead of its own values.
      inner_in_progress = data::ErrorInProgress();
      const EADSDatabaseError inner(nullptr, 5022, "inner");
      inner_message = inner.Message();
      inner_code = inner.ErrorCode();
      return "DB";
    }
    std::string ResolvedDatabasePath() const override { return {}; }
    std::string TableName() const override { return {}; }
    // mutable because the context methods are const; these fields record what was seen inside the
    // build, with starting values that differ from the expected ones.
    mutable bool inner_in_progress = false;
    mutable std::string inner_message = "unset";
    mutable uint32_t inner_code = 1;
  } probe(nullptr);
  const EADSDatabaseError outer(&probe, 5004, "outer");
  EXPECT_TRUE(probe.inner_in_progress);
  EXPECT_EQ(probe.inner_message, "");
  EXPECT_EQ(probe.inner_code, 0u);
  // The unnamed probe adds no prefix, and the flag is cleared once the outer build ends.
  EXPECT_EQ(outer.Message(), "outer");
  EXPECT_FALSE(data::ErrorInProgress());
}

}  // namespace
