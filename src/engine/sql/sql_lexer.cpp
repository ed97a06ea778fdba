/*
 * Scans SQL text once, from left to right, with a single position that each token reader moves
 * past the characters it consumes. Run skips blanks and comments before each token. Next then
 * chooses a reader from the first character, with Symbol as the fallback for anything no other
 * reader claims. Each token keeps its start offset and its length in the source text, both
 * measured after the reader has advanced. Only the quoted readers fail: they throw at an
 * unterminated string or name.
 */
#include "engine/sql/sql_lexer.h"

#include "engine/sql/sql_errors.h"
#include "platform/text_case.h"

namespace engine {

namespace {

bool IsWordStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes at or above 0x80 count as word characters, so names written in 8-bit or UTF-8 text scan
  // as words.
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

bool IsWordPart(char c) {
  // Digits and '$' can continue a word but never start one.
  return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<SqlToken> Run() {
    std::vector<SqlToken> tokens;
    // SkipSeparators runs before every token, so trailing blanks or comments produce no token, and
    // an empty text gives an empty vector.
    for (SkipSeparators(); position_ < text_.size(); SkipSeparators()) {
      tokens.push_back(Next());
    }
    return tokens;
  }

 private:
  // Returns NUL past the end, so lookahead needs no bounds checks. NUL is neither a digit nor a
  // word character, so every lookahead loop stops there.
  char At(size_t index) const { return index < text_.size() ? text_[index] : '\0'; }

  void SkipSeparators() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (IsBlank(c)) {
        ++position_;
      } else if (c == '-' && At(position_ + 1) == '-') {
        // A "--" comment ends at the line break, and the break is skipped too. Without a break,
        // the comment runs to the end of the text.
        const size_t end = text_.find('\n', position_);
        position_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (c == '/' && At(position_ + 1) == '*') {
        const size_t end = text_.find("*/", position_ + 2);
        position_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  SqlToken Make(SqlTokenKind kind, std::string text, size_t start) const {
    return SqlToken{kind, std::move(text), start, position_ - start};
  }

  SqlToken Next() {
    const size_t start = position_;
    const char c = text_[position_];
    if (IsWordStart(c)) return Word(start);
    // ".5" starts a number, while a lone "." falls through to Symbol.
    if (IsDigit(c) || (c == '.' && IsDigit(At(position_ + 1)))) return Number(start);
    switch (c) {
      case '\'':
        return Quoted(SqlTokenKind::kString, '\'', start);
      case '"':
        return Quoted(SqlTokenKind::kQuotedName, '"', start);
      case '`':
        return Quoted(SqlTokenKind::kQuotedName, '`', start);
      case '[':
        // '[' closes with ']', so "]]" inside a bracketed name stands for one ']'.
        return Quoted(SqlTokenKind::kQuotedName, ']', start);
      case '?':
        ++position_;
        return Make(SqlTokenKind::kParameter, "?", start);
      case ':':
        // Only ':' followed by a word character starts a named parameter. "::" and a lone ':' go
        // to Symbol.
        if (IsWordPart(At(position_ + 1))) return NamedParameter(start);
        break;
      default:
        break;
    }
    return Symbol(start);
  }

  SqlToken Word(size_t start) {
    while (position_ < text_.size() && IsWordPart(text_[position_]))
      ++position_;
    return Make(SqlTokenKind::kWord, std::string(text_.substr(start, position_ - start)), start);
  }

  SqlToken Number(size_t start) {
    while (IsDigit(At(position_)))
      ++position_;
    // The fraction may be empty, so "5." scans as one number.
    if (At(position_) == '.') {
      ++position_;
      while (IsDigit(At(position_)))
        ++position_;
    }
    const char e = At(position_);
    // The exponent is taken only when a digit follows, optionally after a sign. For example,
    // "1e+5" is one number, but "1ex" gives the number "1" and then the word "ex".
    if ((e == 'e' || e == 'E') &&
        (IsDigit(At(position_ + 1)) ||
         ((At(position_ + 1) == '+' || At(position_ + 1) == '-') && IsDigit(At(position_ + 2))))) {
      // Skips the 'e' and either the sign or the first exponent digit; the loop takes the
      // remaining digits.
      position_ += 2;
      while (IsDigit(At(position_)))
        ++position_;
    }
    return Make(SqlTokenKind::kNumber, std::string(text_.substr(start, position_ - start)), start);
  }

  // A string or quoted name up to `close`; a doubled `close` stands for one.
  SqlToken Quoted(SqlTokenKind kind, char close, size_t start) {
    std::string value;
    ++position_;
    for (;;) {
      if (position_ >= text_.size()) {
        // The reported position is 1-based and points at the opening quote, not at the end of the
        // text.
        FailSql(kSqlSyntax, std::string(kind == SqlTokenKind::kString ? "unterminated string"
                                                                      : "unterminated name") +
                                " starting at position " + std::to_string(start + 1));
      }
      const char c = text_[position_++];
      if (c != close) {
        value += c;
      } else if (At(position_) == close) {
        value += close;
        ++position_;
      } else {
        break;
      }
    }
    return Make(kind, std::move(value), start);
  }

  SqlToken NamedParameter(size_t start) {
    // The colon is skipped, so the token's text is the bare name, while its offset and length
    // still cover the colon.
    ++position_;
    const size_t nameStart = position_;
    while (position_ < text_.size() && IsWordPart(text_[position_]))
      ++position_;
    return Make(SqlTokenKind::kParameter,
                std::string(text_.substr(nameStart, position_ - nameStart)), start);
  }

  SqlToken Symbol(size_t start) {
    // Two-character symbols are matched before single characters, so "<=" is never split. Any
    // other byte, even an unknown one, becomes a one-character symbol.
    static constexpr std::string_view kPairs[] = {"<>", "<=", ">=", "!=", "==", "||", "::"};
    const std::string_view rest = text_.substr(position_);
    for (std::string_view pair : kPairs) {
      if (rest.substr(0, 2) == pair) {
        position_ += 2;
        return Make(SqlTokenKind::kSymbol, std::string(pair), start);
      }
    }
    ++position_;
    return Make(SqlTokenKind::kSymbol, std::string(1, text_[start]), start);
  }

  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace

bool SqlToken::IsKeyword(std::string_view keyword) const {
  // Only words can match a keyword, so a quoted name such as "SELECT" never counts as the keyword.
  return kind == SqlTokenKind::kWord && platform::EqualsIgnoreCase(text, keyword);
}

bool SqlToken::IsSymbol(std::string_view symbol) const {
  return kind == SqlTokenKind::kSymbol && text == symbol;
}

std::vector<SqlToken> TokenizeSql(std::string_view text) {
  return Lexer(text).Run();
}

}  // namespace engine
