// The statements the engine runs itself, as its parser gives them (engine_statement_parser.h):
// system procedure calls, table and index definitions, and transaction control. Everything
// else a caller sends (queries and data changes) runs in SQLite over the engine's tables.
// Plain values; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/sql/sql_value.h"
#include "engine/storage/field_descriptor.h"

namespace engine {

// A procedure argument: a literal value, or the statement's parameter marker number
// `parameter` (0-based, counted within the statement).
struct ProcedureArgument {
  bool isParameter = false;
  SqlValue value;
  size_t parameter = 0;
};

// EXECUTE PROCEDURE name(arguments)
struct ExecuteProcedure {
  std::string name;
  std::vector<ProcedureArgument> arguments;
};

// CREATE TABLE table (column type[(length[, decimals])], ...)
struct CreateTableStatement {
  std::string table;
  std::vector<FieldDescriptor> columns;  // lengths as written (0 when not given)
};

// ALTER TABLE table ADD [COLUMN] column type | DROP [COLUMN] column, ...
struct AlterTableAction {
  bool add = false;
  FieldDescriptor column;  // an added column, or only the name of a dropped one
};

struct AlterTableStatement {
  std::string table;
  std::vector<AlterTableAction> actions;
};

// DROP TABLE table
struct DropTableStatement {
  std::string table;
};

// CREATE [UNIQUE] INDEX index ON table (column [ASC | DESC], ...)
struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct CreateIndexStatement {
  bool unique = false;
  std::string index;
  std::string table;
  std::vector<IndexColumn> columns;
};

// DROP INDEX table.index, or DROP INDEX index ON table
struct DropIndexStatement {
  std::string table;
  std::string index;
};

// BEGIN TRANSACTION, COMMIT, ROLLBACK, SAVEPOINT name, ROLLBACK TO [SAVEPOINT] name
struct TransactionStatement {
  enum Kind { kBegin, kCommit, kRollback, kSavepoint, kRollbackToSavepoint };
  Kind kind = kBegin;
  std::string savepoint;
};

using EngineStatement =
    std::variant<ExecuteProcedure, CreateTableStatement, AlterTableStatement, DropTableStatement,
                 CreateIndexStatement, DropIndexStatement, TransactionStatement>;

}  // namespace engine
