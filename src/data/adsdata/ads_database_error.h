// EADSDatabaseError and CheckEngineResult: how engine failures reach the components' callers.
//
// CheckEngineResult turns a non-zero engine result into an EADSDatabaseError carrying the
// engine's last-error code and text and, when a dataset is given, the dataset's identity
// (name, owner name, database name and path, table name). Building an error may itself call
// the engine (to resolve the dataset's path); while it does, a per-thread ErrorInProgress
// flag makes nested CheckEngineResult calls return quietly and nested errors come out empty,
// so a failure while gathering context never replaces the error being reported.
//
// Threading: ErrorInProgress is per thread; errors built on different threads do not affect
// each other. The engine's last error is read on the calling thread right after the failure.
#pragma once

#include <cstdint>
#include <string>

#include "framework/component.h"
#include "framework/exception.h"

namespace data {

class EADSDatabaseError : public framework::EDatabaseError {
 public:
  // Builds the error for `dataSet` (may be null; a dataset that is not an AdsDataSetContext
  // contributes its names only) with `code` and the engine `text`. Left empty when another
  // error is being built on this thread.
  EADSDatabaseError(const framework::TComponent* dataSet, uint32_t code, const std::string& text);
  EADSDatabaseError(const EADSDatabaseError&) = default;
  EADSDatabaseError& operator=(const EADSDatabaseError&) = default;
  // Also clears ErrorInProgress on the destroying thread.
  ~EADSDatabaseError() override;

  uint32_t ErrorCode() const { return error_code_; }
  int32_t NativeErrorCode() const { return native_error_code_; }
  const std::string& DataSetName() const { return data_set_name_; }
  const std::string& DataSetOwnerName() const { return data_set_owner_name_; }
  const std::string& DatabaseName() const { return database_name_; }
  const std::string& DatabasePath() const { return database_path_; }
  const std::string& TableName() const { return table_name_; }
  // The column an engine text names for codes 5147 to 5149; empty otherwise.
  const std::string& ColumnName() const { return column_name_; }

 private:
  void CopyDataSetContext(const framework::TComponent& dataSet, const std::string& text);

  uint32_t error_code_ = 0;
  int32_t native_error_code_ = 0;
  std::string data_set_name_;
  std::string data_set_owner_name_;
  std::string database_name_;
  std::string database_path_;
  std::string table_name_;
  std::string column_name_;
};

// Returns when `result` is 0 or an error is already being built on this thread; otherwise
// raises EADSDatabaseError with the engine's last error (whose code replaces `result`).
void CheckEngineResult(const framework::TComponent* dataSet, uint32_t result);

// True while an EADSDatabaseError is being built on the calling thread.
bool ErrorInProgress();

// The number that follows "NATIVEERROR = " (up to the next ";") in a text holding
// "ERROR 7200:", both found without regard to case; 0 when absent or not a number.
int32_t ParseNativeErrorCode(const std::string& text);

// For codes 5147 to 5149: the text after `column "` up to the next double quote (at most
// 900 characters); empty for other codes or when the text names no column.
std::string ParseColumnName(uint32_t code, const std::string& text);

}  // namespace data
