/*
 * Appends the native number to the caller's detail and hands that text to Fail as ADS_E_SQL.
 */
#include "engine/sql/sql_errors.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

void FailSql(SqlNativeError native, const std::string& detail) {
  Fail(ADS_E_SQL, detail + "; NativeError = " + std::to_string(static_cast<int>(native)) + ";");
}

}  // namespace engine
