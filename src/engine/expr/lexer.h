// The lexer of the expression language: turns an expression text into tokens, each with the
// 1-based column (byte position) where it starts.
//
// Tokens: numbers (123, 1.5, .5, 1E-5; a '.' belongs to a number only when a digit follows
// it, so "1.AND." reads as 1 and .AND.), strings in '…', "…" or […] (no escapes; the other
// quote characters are ordinary text inside), identifiers (letters, digits, '_' and bytes
// from 0x80 up, not starting with a digit), the dotted words .T. .F. .TRUE. .FALSE. .AND.
// .OR. .NOT. (any case), the operators = == <> # != < > <= >= $ + - * / ! -> and ( ) , ;.
// Blanks, tabs and line breaks separate tokens. Anything else is a syntax error naming its
// column. Pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TokenKind {
  kEnd,
  kNumber,
  kString,
  kIdentifier,
  kTrue,
  kFalse,
  kAnd,
  kOr,
  kNot,  // .NOT. or !
  kEqual,
  kExactEqual,
  kNotEqual,  // <> # !=
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kDollar,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kArrow,
  kLeftParen,
  kRightParen,
  kComma,
  kSemicolon,
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  size_t column = 0;  // 1-based
  std::string text;   // identifier as written, string contents, number as written
};

// Whether `kind` compares two values of one type (= == <> < > <= >=).
bool IsComparison(TokenKind kind);

// The tokens of `text`, ending with one kEnd token whose column is one past the text.
// Fails with ADS_E_EXPRESSION_SYNTAX naming the column of an unexpected character or of an
// unterminated string.
std::vector<Token> Tokenize(std::string_view text);

// How a token kind is written in error texts ("')'", "end of expression", ...).
std::string DescribeToken(const Token& token);

}  // namespace engine
