// Splitting a script -- one text holding several statements -- into its statements.
//
// Statements are separated by ';' outside strings, quoted names and comments; they usually
// stand one per line, as setup scripts are written. Blanks and comments around a statement
// are dropped, and so are empty statements (a trailing ';', blank lines), so a script of one
// statement with or without its ';' is that statement. Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/sql_lexer.h"

namespace engine {

struct ScriptStatement {
  std::string text;              // from its first token to the end of its last one
  std::vector<SqlToken> tokens;  // offsets relative to `text`
};

// The statements of `script` in order. ADS_E_SQL (kSqlSyntax) as TokenizeSql.
std::vector<ScriptStatement> SplitScript(std::string_view script);

}  // namespace engine
