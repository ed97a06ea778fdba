// The SQLite virtual-table module "engine_table": an engine table seen from SQL.
//
// A virtual table of this module is made by the session (sql_session.h) with
//   CREATE VIRTUAL TABLE temp."NAME" USING engine_table(<source id>)
// and reads and writes the engine table behind that table source (table_source.h) through the
// engine's own cursors, so everything a cursor enforces applies: the user's rights and the
// dictionary's rules, encryption, hidden deleted records, record locks.
//
// Columns are the table's fields, in order, declared with their SQL types (sql_types.h);
// CIString fields compare without regard to case. The rowid is the record number. Values
// travel as sql_field_values.h describes. A scan walks the table in record-number order; an
// equality on the rowid goes straight to that record. While the running statement changes no
// table, each table's cursors read through the session's snapshot (read_snapshot.h). Inserted rows
// take the table's default values for columns given as NULL; engine-maintained fields (AutoInc,
// RowVersion, ModTime) get their values from the engine. A failing callback hands its engine error
// to the session.
//
// Rows are written without a savepoint of their own: a change that fails fails the statement,
// and the statement's scope (transaction.h) undoes everything the statement changed.
//
// Threads: used under the API lock, within the session's SQLite connection.
#pragma once

#include <sqlite3.h>

namespace engine {

class SqlSession;

// The module's name in CREATE VIRTUAL TABLE.
inline constexpr const char* kEngineTableModule = "engine_table";

// Registers the module on db for `session`, which must outlive db's use of it.
void RegisterEngineTableModule(sqlite3* db, SqlSession& session);

}  // namespace engine
