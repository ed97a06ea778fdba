/*
 * Sorts a SQLite message into a native SQL error kind by fixed prefixes and substrings, then
 * throws it through FailSql with the message unchanged. The checks run in order, the first match
 * decides, and any message that matches none is kSqlExecution.
 */
#include "engine/sql/sqlite_errors.h"

#include <string_view>

#include "engine/sql/sql_errors.h"

namespace engine {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Matching is case-sensitive. Syntax errors are matched anywhere in the text because SQLite puts
// the offending token first, e.g. "near \"FORM\": syntax error" gives kSqlSyntax.
SqlNativeError KindOf(std::string_view message) {
  if (StartsWith(message, "no such column") || Contains(message, "has no column named")) {
    return kSqlUnknownColumn;
  }
  if (StartsWith(message, "no such table")) return kSqlUnknownTable;
  if (Contains(message, "syntax error") || StartsWith(message, "incomplete input") ||
      StartsWith(message, "unrecognized token") || StartsWith(message, "no such function") ||
      Contains(message, "wrong number of arguments")) {
    return kSqlSyntax;
  }
  if (StartsWith(message, "not authorized") || Contains(message, "is prohibited")) {
    return kSqlNotAllowed;
  }
  if (StartsWith(message, "interrupted")) return kSqlStatementLimit;
  return kSqlExecution;
}

}  // namespace

void FailFromSqlite(const std::string& message) {
  FailSql(KindOf(message), message);
}

}  // namespace engine
