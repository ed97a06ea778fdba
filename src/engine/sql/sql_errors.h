// The errors of SQL statements.
//
// Every failure that belongs to the SQL text itself -- a statement that does not parse, an
// unknown table, column or procedure, a parameter without value, a runtime failure of the
// query -- is ADS_E_SQL (7200). Its text holds the reason and "NativeError = n;", where n is
// one of the native numbers below, so that a caller can tell the kinds apart. Failures of the
// engine beneath (permissions, record locks, values that do not fit a field) keep their own
// codes. Pure functions; safe from any thread.
#pragma once

#include <string>

namespace engine {

// The native numbers of ADS_E_SQL errors.
enum SqlNativeError : int {
  kSqlSyntax = 2101,              // the text does not parse
  kSqlUnknownTable = 2102,        // no table or view of that name
  kSqlUnknownColumn = 2103,       // no column of that name
  kSqlParameter = 2104,           // a parameter without value, or of an unusable kind
  kSqlUnknownProcedure = 2105,    // no system procedure of that name
  kSqlProcedureArguments = 2106,  // wrong number or kind of procedure arguments
  kSqlNotAllowed = 2107,          // a statement this engine does not run (or not now)
  kSqlExecution = 2108,           // a failure while the statement ran
  kSqlStatementLimit = 2109       // the statement ran longer than the connection allows
};

// Throws EngineError ADS_E_SQL with "<detail>; NativeError = <native>;".
[[noreturn]] void FailSql(SqlNativeError native, const std::string& detail);

}  // namespace engine
