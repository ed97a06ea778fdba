/*
 * Builds engine errors and parses the values they carry. CheckEngineResult reads the thread's last
 * engine error and throws EADSDatabaseError. The constructor copies the dataset's names and
 * context, parses the native code and the column name, and prefixes the message with the dataset
 * name. A thread_local flag, set while a constructor runs, makes nested errors empty and nested
 * checks silent; the destructor also clears it.
 */
#include "data/adsdata/ads_database_error.h"

#include <algorithm>

#include "data/adsdata/ads_dataset_context.h"
#include "data/adsdata/engine_text.h"
#include "framework/text.h"

namespace data {

namespace {

thread_local bool error_in_progress = false;

constexpr size_t kMaxColumnNameLength = 900;

// Example: dataset "Orders" and text "bad key" give "Orders: bad key"; an empty name leaves the
// text as it is.
std::string MessageFor(const std::string& dataSetName, const std::string& text) {
  return dataSetName.empty() ? text : dataSetName + ": " + text;
}

}  // namespace

bool ErrorInProgress() {
  return error_in_progress;
}

int32_t ParseNativeErrorCode(const std::string& text) {
  static constexpr std::string_view kMarker = "NATIVEERROR = ";
  // Only the markers are searched in the upper-cased copy; the number is cut from the original
  // text at the offset found there.
  const std::string upper = framework::UpperCase(text);
  if (upper.find("ERROR 7200:") == std::string::npos) return 0;
  const size_t marker = upper.find(kMarker);
  if (marker == std::string::npos) return 0;
  const size_t start = marker + kMarker.size();
  // Without a ';' the number runs to the end of the text.
  const size_t end = text.find(';', start);
  const std::optional<int64_t> number = framework::TryStrToInt64(
      std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
  // A text that is not a number, or a value outside the int32 range, gives 0, the same as a
  // missing marker.
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return 0;
  return static_cast<int32_t>(*number);
}

std::string ParseColumnName(uint32_t code, const std::string& text) {
  static constexpr std::string_view kMarker = "column \"";
  // Any code outside 5147 to 5149 gives an empty name without looking at the text.
  if (code < 5147 || code > 5149) return {};
  const size_t marker = text.find(kMarker);
  if (marker == std::string::npos) return {};
  const std::string_view rest =
      std::string_view(text).substr(marker + kMarker.size(), kMaxColumnNameLength);
  return std::string(rest.substr(0, rest.find('"')));
}

EADSDatabaseError::EADSDatabaseError(const framework::TComponent* dataSet, uint32_t code,
                                     const std::string& text)
    : framework::EDatabaseError(std::string()) {
  // A nested error stays empty, with code 0 and an empty message, and it leaves the flag set for
  // the outer error still being built.
  if (error_in_progress) return;
  error_in_progress = true;
  // Stored before the context copy, which reads it to decide whether to parse a column name.
  error_code_ = code;
  try {
    // Gathering context may call the engine through ResolvedDatabasePath; the flag set above makes
    // such nested checks return quietly.
    if (dataSet != nullptr) CopyDataSetContext(*dataSet, text);
  } catch (...) {
    // Context that cannot be read stays as far as it got; the error itself must get out.
  }
  native_error_code_ = ParseNativeErrorCode(text);
  SetMessage(MessageFor(data_set_name_, text));
  error_in_progress = false;
}

EADSDatabaseError::~EADSDatabaseError() {
  error_in_progress = false;
}

void EADSDatabaseError::CopyDataSetContext(const framework::TComponent& dataSet,
                                           const std::string& text) {
  data_set_name_ = dataSet.Name();
  if (dataSet.Owner() != nullptr) data_set_owner_name_ = dataSet.Owner()->Name();
  // Only datasets implementing AdsDataSetContext supply database and table names; other datasets
  // contribute their own name and their owner's name.
  if (const auto* context = dynamic_cast<const AdsDataSetContext*>(&dataSet)) {
    database_name_ = context->DatabaseName();
    database_path_ = context->ResolvedDatabasePath();
    table_name_ = context->TableName();
  }
  column_name_ = ParseColumnName(error_code_, text);
}

void CheckEngineResult(const framework::TComponent* dataSet, uint32_t result) {
  if (result == 0 || error_in_progress) return;
  const std::optional<EngineError> last = ReadEngineLastError();
  // When the engine cannot report its last error, the raw result becomes the code and the text is
  // empty.
  if (!last) throw EADSDatabaseError(dataSet, result, std::string());
  throw EADSDatabaseError(dataSet, last->code, last->text);
}

}  // namespace data
