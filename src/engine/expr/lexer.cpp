/*
 * Splits expression text into tokens in one left-to-right pass. Helpers classify comparison tokens
 * and describe tokens for error texts. Lexer::Run skips blanks, then Next looks at the first
 * character and hands off to the number, dotted-word, identifier, string or operator scanner. Each
 * scanner advances pos_ past what it read. Every token records a 1-based column, and errors report
 * the column of the offending character without returning.
 */
#include "engine/expr/lexer.h"

#include <cstdio>

#include "engine/expr/expression_errors.h"
#include "platform/text_case.h"

namespace engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  // Bytes from 0x80 up count as letters, so multi-byte characters can appear in identifiers.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (true) {
      // Blanks only separate tokens and never reach the token list.
      while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
      if (pos_ >= text_.size()) break;
      tokens.push_back(Next());
    }
    // kEnd sits at text.size()+1, one column past the last character.
    tokens.push_back(Token{TokenKind::kEnd, text_.size() + 1, {}});
    return tokens;
  }

 private:
  // Returns '\0' past the end, so lookahead needs no bounds checks; '\0' is not a digit, a letter
  // or a dot.
  char At(size_t pos) const { return pos < text_.size() ? text_[pos] : '\0'; }

  Token Make(TokenKind kind, size_t start, std::string text = {}) {
    // Converts the 0-based start into the 1-based column.
    return Token{kind, start + 1, std::move(text)};
  }

  Token Next() {
    const size_t start = pos_;
    const char c = text_[pos_];
    // This is checked before the dotted-word case, so ".5" is a number and not a dotted word.
    if (IsDigit(c) || (c == '.' && IsDigit(At(pos_ + 1)))) return Number(start);
    if (c == '.') return DottedWord(start);
    if (IsLetter(c)) return Identifier(start);
    if (c == '\'' || c == '"') return String(start, c);
    if (c == '[') return String(start, ']');
    return Operator(start);
  }

  void SkipDigits() {
    while (IsDigit(At(pos_)))
      ++pos_;
  }

  Token Number(size_t start) {
    SkipDigits();
    // A '.' is taken only when a digit follows, so in "1.AND." the number stops at "1".
    if (At(pos_) == '.' && IsDigit(At(pos_ + 1))) {
      ++pos_;
      SkipDigits();
    }
    const char e = At(pos_);
    if (e == 'e' || e == 'E') {
      // The exponent is read only when digits follow its optional sign, so "1E" lexes as 1
      // followed by the identifier E.
      const size_t sign = (At(pos_ + 1) == '+' || At(pos_ + 1) == '-') ? 1 : 0;
      if (IsDigit(At(pos_ + 1 + sign))) {
        pos_ += 1 + sign;
        SkipDigits();
      }
    }
    return Make(TokenKind::kNumber, start, std::string(text_.substr(start, pos_ - start)));
  }

  Token DottedWord(size_t start) {
    size_t end = start + 1;
    while (IsLetter(At(end)))
      ++end;
    const std::string_view word = text_.substr(start + 1, end - start - 1);
    // The word must be non-empty and closed by '.', so ".." and ".X" fail. Words not in the table,
    // such as ".XYZ.", fail too.
    if (At(end) == '.' && !word.empty()) {
      static const struct {
        const char* word;
        TokenKind kind;
      } kWords[] = {{"T", TokenKind::kTrue},  {"TRUE", TokenKind::kTrue},
                    {"F", TokenKind::kFalse}, {"FALSE", TokenKind::kFalse},
                    {"AND", TokenKind::kAnd}, {"OR", TokenKind::kOr},
                    {"NOT", TokenKind::kNot}};
      for (const auto& entry : kWords) {
        if (platform::EqualsIgnoreCase(word, entry.word)) {
          // pos_ moves past the closing dot.
          pos_ = end + 1;
          return Make(entry.kind, start);
        }
      }
    }
    // FailSyntax does not return, so no token is made here.
    FailSyntax("unexpected '.'", start + 1);
  }

  Token Identifier(size_t start) {
    // Digits are allowed after the first letter, as in A1.
    while (IsLetter(At(pos_)) || IsDigit(At(pos_)))
      ++pos_;
    return Make(TokenKind::kIdentifier, start, std::string(text_.substr(start, pos_ - start)));
  }

  Token String(size_t start, char close) {
    // The first close character ends the string. There are no escapes, so the closing quote
    // character cannot appear inside.
    const size_t end = text_.find(close, start + 1);
    if (end == std::string_view::npos) FailSyntax("unterminated string", start + 1);
    pos_ = end + 1;
    // The token text is the contents without delimiters; an empty string gives empty text.
    return Make(TokenKind::kString, start, std::string(text_.substr(start + 1, end - start - 1)));
  }

  Token Operator(size_t start) {
    static const struct {
      const char* text;
      TokenKind kind;
    } kOperators[] = {
        // Two-character operators first, so "<=" is not read as "<" and "=".
        {"==", TokenKind::kExactEqual},   {"<>", TokenKind::kNotEqual},
        {"!=", TokenKind::kNotEqual},     {"<=", TokenKind::kLessEqual},
        {">=", TokenKind::kGreaterEqual}, {"->", TokenKind::kArrow},
        {"=", TokenKind::kEqual},         {"#", TokenKind::kNotEqual},
        {"<", TokenKind::kLess},          {">", TokenKind::kGreater},
        {"$", TokenKind::kDollar},        {"+", TokenKind::kPlus},
        {"-", TokenKind::kMinus},         {"*", TokenKind::kStar},
        {"/", TokenKind::kSlash},         {"!", TokenKind::kNot},
        {"(", TokenKind::kLeftParen},     {")", TokenKind::kRightParen},
        {",", TokenKind::kComma},         {";", TokenKind::kSemicolon},
    };
    for (const auto& entry : kOperators) {
      // The first match wins, so the table order makes "<=" win over "<".
      if (text_.substr(start).starts_with(entry.text)) {
        pos_ = start + std::char_traits<char>::length(entry.text);
        return Make(entry.kind, start);
      }
    }
    const auto byte = static_cast<unsigned char>(text_[start]);
    char shown[16];
    // Printable ASCII is shown as the character itself and other bytes as two hex digits, so byte
    // 0x01 shows as "byte 0x01".
    if (byte >= 0x20 && byte < 0x7F) {
      std::snprintf(shown, sizeof shown, "'%c'", byte);
    } else {
      std::snprintf(shown, sizeof shown, "byte 0x%02X", byte);
    }
    FailSyntax(std::string("unexpected character ") + shown, start + 1);
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool IsComparison(TokenKind kind) {
  switch (kind) {
    case TokenKind::kEqual:
    case TokenKind::kExactEqual:
    case TokenKind::kNotEqual:
    case TokenKind::kLess:
    case TokenKind::kGreater:
    case TokenKind::kLessEqual:
    case TokenKind::kGreaterEqual:
      return true;
    default:
      return false;
  }
}

std::vector<Token> Tokenize(std::string_view text) {
  return Lexer(text).Run();
}

std::string DescribeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::kEnd:
      return "end of expression";
    case TokenKind::kNumber:
      return "number " + token.text;
    case TokenKind::kString:
      return "string \"" + token.text + "\"";
    case TokenKind::kIdentifier:
      return "name " + token.text;
    case TokenKind::kTrue:
      return "'.T.'";
    case TokenKind::kFalse:
      return "'.F.'";
    case TokenKind::kAnd:
      return "'.AND.'";
    case TokenKind::kOr:
      return "'.OR.'";
    case TokenKind::kNot:
      return "'.NOT.'";
    case TokenKind::kEqual:
      return "'='";
    case TokenKind::kExactEqual:
      return "'=='";
    case TokenKind::kNotEqual:
      return "'<>'";
    case TokenKind::kLess:
      return "'<'";
    case TokenKind::kGreater:
      return "'>'";
    case TokenKind::kLessEqual:
      return "'<='";
    case TokenKind::kGreaterEqual:
      return "'>='";
    case TokenKind::kDollar:
      return "'$'";
    case TokenKind::kPlus:
      return "'+'";
    case TokenKind::kMinus:
      return "'-'";
    case TokenKind::kStar:
      return "'*'";
    case TokenKind::kSlash:
      return "'/'";
    case TokenKind::kArrow:
      return "'->'";
    case TokenKind::kLeftParen:
      return "'('";
    case TokenKind::kRightParen:
      return "')'";
    case TokenKind::kComma:
      return "','";
    case TokenKind::kSemicolon:
      return "';'";
  }
  // Reached only for values outside the listed enumerators.
  return "token";
}

}  // namespace engine
