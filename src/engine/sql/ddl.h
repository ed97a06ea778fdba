// Table and index definitions in SQL: CREATE TABLE, ALTER TABLE, DROP TABLE, CREATE [UNIQUE]
// INDEX, DROP INDEX.
//
// Tables are named as in queries: on a data dictionary connection a dictionary table by its
// name, otherwise a table file relative to the connection's folder (the statement's table
// type gives a name without extension its extension). A table created on a dictionary
// connection joins the dictionary, as AdsCreateTable does.
//
// ALTER TABLE rebuilds the table's file with the new fields: added fields come last and start
// empty, dropped fields go with their values, every other field keeps its values, record
// numbers and deleted records stay as they were, and index tags over a dropped field are
// dropped. The table must not be open anywhere (ADS_E_TABLE_IN_USE); an encrypted table needs
// its password, which only a dictionary supplies (ADS_E_ENCRYPTION_NOT_ENABLED otherwise).
// The new file is built beside the old one and takes its place in one rename, so a crash
// leaves the old table or the new one. DROP TABLE removes the file (on a dictionary
// connection the table's entry and its files).
//
// CREATE INDEX makes a tag of the table's structural index whose key is the columns in order
// (a key of several segments); all columns descending make a descending tag, a mix of
// directions is refused. DROP INDEX removes a tag of the table's structural index while nobody
// has the table open (on a dictionary connection as AdsDDDeleteIndex does, which also knows
// the dictionary's index files).
//
// Table definitions count a structure change of the file (structure_generations.h), so statements
// prepared over the old structure must be prepared again. Threads: used under the API lock.
#pragma once

#include "engine/sql/engine_statement.h"
#include "engine/sql/statement_context.h"

namespace engine {

void RunCreateTable(const StatementContext& context, const CreateTableStatement& statement);
void RunAlterTable(const StatementContext& context, const AlterTableStatement& statement);
void RunDropTable(const StatementContext& context, const DropTableStatement& statement);
void RunCreateIndex(const StatementContext& context, const CreateIndexStatement& statement);
void RunDropIndex(const StatementContext& context, const DropIndexStatement& statement);

}  // namespace engine
