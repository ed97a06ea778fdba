// The engine's own statement parser.
//
// It reads the statements the engine runs itself (engine_statement.h) from the tokens of one
// statement (script_splitter.h). A statement whose first words do not begin one of them is
// not the parser's: it answers nothing, and the statement goes to SQLite. A statement that
// does begin one but breaks its grammar is ADS_E_SQL (kSqlSyntax) naming where.
//
// Names are words or quoted names ("name", [name], `name`). Column types are the type names of
// sql_types.h, with "(length)" or "(length, decimals)" where the type takes them; DOUBLE may be
// followed by PRECISION. Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/sql/engine_statement.h"
#include "engine/sql/sql_lexer.h"

namespace engine {

// The engine statement `tokens` hold, or nothing when they are not one of them.
std::optional<EngineStatement> ParseEngineStatement(const std::vector<SqlToken>& tokens);

}  // namespace engine
