// SQLite's failures as the engine reports them: every message SQLite gives for a statement
// becomes ADS_E_SQL with the native number of its kind (sql_errors.h). Pure functions; safe
// from any thread.
#pragma once

#include <string>

namespace engine {

// Throws ADS_E_SQL for SQLite's `message`: unknown columns and tables, syntax errors,
// refused statements and interrupted ones get their own native numbers, the rest
// kSqlExecution.
[[noreturn]] void FailFromSqlite(const std::string& message);

}  // namespace engine
