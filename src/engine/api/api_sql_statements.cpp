// Entry points for SQL statements: creating, options, preparing, running, parameter lists and
// the kind of cursor a statement gave (sql/statement.h).
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/sql/result_cursor.h"
#include "engine/sql/sql_lexer.h"
#include "engine/sql/sql_session.h"
#include "engine/sql/statement.h"
#include "engine/sql/statement_parameters.h"

using engine::Fail;
using engine::FindStatement;
using engine::RequireArgument;
using engine::RunApiCall;
using engine::StatementOptions;

namespace {

// Sets one statement option after checking that it is one of the values allowed.
uint32_t SetOption(AdsHandle statement, uint16_t value, uint16_t lowest, uint16_t highest,
                   const char* what, uint16_t StatementOptions::*option) {
  // The statement handle is looked up before the value is checked, so an unknown handle fails
  // first even when the value is also out of range.
  return RunApiCall([&] {
    engine::SqlStatement& target = FindStatement(statement);
    // Both bounds are inclusive, so any code from lowest to highest passes. For
    // AdsStmtSetTableType that is every code from ADS_TABLE_NTX through ADS_TABLE_ADT.
    if (value < lowest || value > highest) {
      Fail(ADS_E_INVALID_ARGUMENT, std::string(what) + " " + std::to_string(value));
    }
    // The write goes through the member pointer, which lets this one function set whichever
    // StatementOptions field the caller names.
    target.Options().*option = value;
  });
}

// Shared by AdsExecuteSQL and AdsExecuteSQLDirect. The output is zeroed first, so a failure, or a
// statement that gives no cursor, leaves 0 in *cursor.
void Run(AdsHandle statement, AdsHandle* cursor) {
  if (cursor != nullptr) *cursor = 0;
  std::shared_ptr<engine::TableCursor> result = FindStatement(statement).Execute();
  // A null result means the statement gave no cursor. A null output means the caller wants none,
  // and the result is then dropped without getting a handle. A kept result is registered as an SQL
  // cursor whose parent is the statement handle.
  if (result != nullptr && cursor != nullptr) {
    *cursor =
        engine::HandleTable::Instance().Add(ADS_HANDLE_SQL_CURSOR, statement, std::move(result));
  }
}

}  // namespace

extern "C" {

uint32_t AdsCreateSQLStatement(AdsHandle connection, AdsHandle* statement) {
  return RunApiCall([&] {
    // The output is zeroed before the connection is looked up, so an unknown connection leaves 0
    // in *statement.
    RequireArgument(statement, "statement handle output");
    *statement = 0;
    // This call only checks the connection; the new statement stores the connection handle, not
    // the object found.
    engine::FindConnection(connection);
    *statement = engine::HandleTable::Instance().Add(
        ADS_HANDLE_STATEMENT, connection, std::make_shared<engine::SqlStatement>(connection));
  });
}

uint32_t AdsCloseSQLStatement(AdsHandle statement) {
  return RunApiCall([&] {
    // The connection handle is read while the statement is still registered, because FindStatement
    // cannot find it once Remove has run.
    const AdsHandle connection = FindStatement(statement).ConnectionHandle();
    engine::HandleTable::Instance().Remove(statement);
    // With the statement gone, the connection's SQL session releases its idle cursors.
    engine::SqlSession::Of(connection).ReleaseIdleCursors();
  });
}

uint32_t AdsStmtSetTableType(AdsHandle statement, uint16_t tableType) {
  // The default type of a statement's free tables is ADT.
  const uint16_t type = tableType == ADS_TABLE_DEFAULT ? uint16_t{ADS_TABLE_ADT} : tableType;
  // The default code is mapped before SetOption checks the range, so ADS_TABLE_DEFAULT is accepted
  // whatever its numeric value.
  return SetOption(statement, type, ADS_TABLE_NTX, ADS_TABLE_ADT, "table type",
                   &StatementOptions::tableType);
}

uint32_t AdsStmtSetTableCharType(AdsHandle statement, uint16_t charType) {
  return SetOption(statement, charType, ADS_CHARS_ANSI, ADS_CHARS_OEM, "character type",
                   &StatementOptions::charType);
}

uint32_t AdsStmtSetTableLockType(AdsHandle statement, uint16_t lockType) {
  return SetOption(statement, lockType, ADS_LOCKING_COMPATIBLE, ADS_LOCKING_PROPRIETARY,
                   "lock type", &StatementOptions::lockType);
}

uint32_t AdsStmtSetTableRights(AdsHandle statement, uint16_t checkRights) {
  return SetOption(statement, checkRights, ADS_RIGHTS_CHECK, ADS_RIGHTS_IGNORE, "rights checking",
                   &StatementOptions::rights);
}

uint32_t AdsStmtSetTableReadOnly(AdsHandle statement, uint16_t cursorKind) {
  return SetOption(statement, cursorKind, ADS_CURSOR_READ_ONLY, ADS_CURSOR_LIVE, "cursor kind",
                   &StatementOptions::cursorKind);
}

uint32_t AdsStmtConstrainUpdates(AdsHandle statement, uint16_t constrain) {
  return SetOption(statement, constrain, ADS_CONSTRAIN_UPDATES, ADS_UNCONSTRAINED_UPDATES,
                   "constrain option", &StatementOptions::constrain);
}

uint32_t AdsStmtReadAllColumns(AdsHandle statement, uint16_t columns) {
  return SetOption(statement, columns, ADS_READ_ALL_COLUMNS, ADS_READ_SELECTED_COLUMNS,
                   "columns option", &StatementOptions::columns);
}

uint32_t AdsPrepareSQL(AdsHandle statement, const char* sql) {
  return RunApiCall([&] {
    engine::SqlStatement& target = FindStatement(statement);
    // The statement is found before the SQL text is checked, so a bad handle is reported ahead of
    // missing text.
    RequireArgument(sql, "SQL text");
    target.Prepare(sql);
  });
}

uint32_t AdsExecuteSQL(AdsHandle statement, AdsHandle* cursor) {
  return RunApiCall([&] { Run(statement, cursor); });
}

uint32_t AdsExecuteSQLDirect(AdsHandle statement, const char* sql, AdsHandle* cursor) {
  return RunApiCall([&] {
    // The output is zeroed here as well as in Run, so a failure while finding or preparing the
    // statement also leaves 0 in *cursor.
    if (cursor != nullptr) *cursor = 0;
    engine::SqlStatement& target = FindStatement(statement);
    RequireArgument(sql, "SQL text");
    target.Prepare(sql);
    Run(statement, cursor);
  });
}

// Needs no statement or connection. It tokenizes the text and joins the marker names with ';',
// with no leading separator, so markers a and b give "a;b".
uint32_t AdsGetSQLStmtParams(const char* sql, char* names, uint16_t* length) {
  return RunApiCall([&] {
    RequireArgument(sql, "SQL text");
    std::string list;
    for (const std::string& name : engine::MarkerNames(engine::TokenizeSql(sql))) {
      list += (list.empty() ? "" : ";") + name;
    }
    // With both outputs null, the call returns after parsing and reports nothing.
    if (names == nullptr && length == nullptr) return;
    engine::CopyTextOut(list, names, length);
  });
}

uint32_t AdsSqlPeekStatement(AdsHandle cursor, uint8_t* live) {
  return RunApiCall([&] {
    const engine::TableCursor& target = engine::FindCursor(cursor);
    RequireArgument(live, "live output");
    *live = engine::IsStaticCursor(target) ? 0 : 1;
  });
}

}  // extern "C"
