/*
 * Cuts the token stream at each ';' symbol token. Each non-empty run of tokens becomes a statement
 * whose text spans from its first token to its last, with token offsets rebased to that text.
 */
#include "engine/sql/script_splitter.h"

namespace engine {

namespace {

ScriptStatement MakeStatement(std::string_view script, std::vector<SqlToken> tokens) {
  const size_t start = tokens.front().offset;
  const size_t end = tokens.back().offset + tokens.back().length;
  for (SqlToken& token : tokens)
    token.offset -= start;
  return ScriptStatement{std::string(script.substr(start, end - start)), std::move(tokens)};
}

}  // namespace

std::vector<ScriptStatement> SplitScript(std::string_view script) {
  std::vector<ScriptStatement> statements;
  std::vector<SqlToken> current;
  for (SqlToken& token : TokenizeSql(script)) {
    if (token.IsSymbol(";")) {
      if (!current.empty()) statements.push_back(MakeStatement(script, std::move(current)));
      current.clear();
    } else {
      current.push_back(std::move(token));
    }
  }
  if (!current.empty()) statements.push_back(MakeStatement(script, std::move(current)));
  return statements;
}

}  // namespace engine
