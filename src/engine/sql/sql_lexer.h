// Splitting SQL text into tokens, as the engine's own statement parser, the script splitter
// and the parameter scanner see it.
//
// Tokens: words (keywords and plain names), quoted names ("name", [name] or `name`, with the
// closing character doubled inside to stand for itself), strings ('text', with '' for a
// quote; a backslash is an ordinary character, so '.\' is the text .\), numbers, parameter
// markers (? or :name), and symbols (one character, or one of <> <= >= != == || ::). Blanks,
// line breaks, "--" comments to the end of the line and /* */ comments separate tokens and
// are dropped. An unterminated string or quoted name is ADS_E_SQL (kSqlSyntax).
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SqlTokenKind { kWord, kQuotedName, kString, kNumber, kParameter, kSymbol };

struct SqlToken {
  SqlTokenKind kind;
  // The word or number as written, a quoted name or string without its quotes (doubled
  // quotes made single), a parameter's name without its colon ("?" for a positional marker),
  // or the symbol's characters.
  std::string text;
  size_t offset;  // where the token starts in the text
  size_t length;  // how many characters of the text it takes

  // True for a word equal to `keyword` without regard to case.
  bool IsKeyword(std::string_view keyword) const;
  // True for the symbol `symbol`.
  bool IsSymbol(std::string_view symbol) const;
  // True for a word or quoted name: something that can name a table, column or procedure.
  bool IsName() const { return kind == SqlTokenKind::kWord || kind == SqlTokenKind::kQuotedName; }
};

// The tokens of `text` in order. ADS_E_SQL (kSqlSyntax) naming the place of an unterminated
// string or quoted name.
std::vector<SqlToken> TokenizeSql(std::string_view text);

}  // namespace engine
