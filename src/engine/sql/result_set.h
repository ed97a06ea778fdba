// The rows a statement returns, held in memory until they become a static cursor
// (result_cursor.h), and the engine fields their columns become.
//
// A column that is a table's field keeps that field's type, length and decimals (SQLite
// gives its declared type, sql_types.h). Any other column (an expression, an aggregate) takes
// a type from its values: whole numbers that fit 32 bits Integer, larger ones Numeric(20,0),
// other numbers Double, texts Character of their longest length (Memo beyond 254
// characters), bytes Binary; a column of NULLs only is Character(1). Column names follow the
// field-name rules: separators and control characters become '_', names are cut to 128
// characters, an empty name is "EXPR", and repeated names get "_2", "_3", ... When the record
// would be longer than a record may be, the longest Character columns become Memo.
// Plain values; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sql/sql_value.h"
#include "engine/storage/record_layout.h"

namespace engine {

struct ResultColumn {
  std::string name;
  std::optional<FieldDescriptor> declared;  // the table field the column is, when it is one
};

struct ResultSet {
  std::vector<ResultColumn> columns;
  std::vector<std::vector<SqlValue>> rows;  // each holds one value per column
};

// The record layout (an ADT table) that holds the result's rows.
RecordLayout ResultLayout(const ResultSet& result);

}  // namespace engine
