/*
 * Parses a CONTAINS condition once into a flat vector of terms, then tests texts against it. The
 * Parser is a recursive descent with one token of lookahead. Advance reads the next token, Any
 * handles OR, All handles AND and terms side by side, and One handles NOT, parentheses and
 * phrases. Each term is appended with operands that are indexes of earlier terms. Matching walks
 * down from the root term; a phrase holds when its patterns match consecutive words starting at
 * some word of the text.
 */
#include "engine/expr/contains_search.h"

#include <algorithm>

#include "engine/expr/expression_errors.h"
#include "engine/expr/text_compare.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// These limits bound the parser's recursion depth and the size of terms_ for any condition text.
constexpr size_t kMaxNesting = 100;
constexpr size_t kMaxTerms = 1000;

// Every byte from 0x80 up counts as part of a word, so each byte of a multi-byte character joins
// the word around it.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte >= 0x80;
}

// The word of `text` starting at or after `from`; empty at the end.
std::string_view WordFrom(std::string_view text, size_t from) {
  // Separators are skipped first: in "a, b" starting at 1, the word found is "b" at offset 3.
  while (from < text.size() && !IsWordByte(text[from]))
    ++from;
  size_t end = from;
  while (end < text.size() && IsWordByte(text[end]))
    ++end;
  // The std::min keeps substr's start within the text when `from` is past its end, which yields an
  // empty word.
  return text.substr(std::min(from, text.size()), end - std::min(from, text.size()));
}

// `word` must be a view into `text`; the result is the offset just past it, where scanning
// resumes.
size_t EndOf(std::string_view text, std::string_view word) {
  return static_cast<size_t>(word.data() - text.data()) + word.size();
}

bool EqualUpper(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only the text's side is upper-cased, since patterns are stored in upper case.
    if (UpperByte(static_cast<unsigned char>(word[i])) != static_cast<unsigned char>(upper[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

class SearchCondition::Parser {
 public:
  Parser(std::string_view text, size_t column, std::vector<Term>& terms)
      : text_(text), column_(column), terms_(terms) {}

  size_t Run() {
    Advance();
    const size_t root = Any();
    // Any stops either at the end or at a ')' that has no matching '(', and only the end is
    // acceptable here.
    if (kind_ != Token::kEnd) Fail("unexpected ')'");
    return root;
  }

 private:
  enum class Token { kEnd, kOpen, kClose, kAnd, kOr, kNot, kPhrase };

  [[noreturn]] void Fail(const std::string& problem) const {
    FailSyntax("CONTAINS condition \"" + std::string(text_) + "\": " + problem, column_);
  }

  void Advance() {
    // Only spaces separate tokens, so a tab stays inside an unquoted term and TakePhrase later
    // splits there.
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
    // One has already moved out the previous phrase's words, so clearing starts the next token
    // afresh.
    words_.clear();
    if (pos_ >= text_.size()) {
      kind_ = Token::kEnd;
      return;
    }
    const char c = text_[pos_];
    if (c == '(' || c == ')') {
      kind_ = c == '(' ? Token::kOpen : Token::kClose;
      ++pos_;
      return;
    }
    if (c == '"') {
      // A quoted phrase ends at the next double quote; a quote cannot be escaped inside it.
      const size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) Fail("unterminated phrase");
      TakePhrase(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return;
    }
    // An unquoted term runs to the next space, parenthesis or quote, so "e-mail" becomes one
    // phrase of two words.
    const size_t end = std::min(text_.find_first_of(" ()\"", pos_), text_.size());
    const std::string_view raw = text_.substr(pos_, end - pos_);
    pos_ = end;
    // Operators are recognised only as whole terms, so "ANDROID" stays a word.
    if (platform::EqualsIgnoreCase(raw, "AND")) {
      kind_ = Token::kAnd;
    } else if (platform::EqualsIgnoreCase(raw, "OR")) {
      kind_ = Token::kOr;
    } else if (platform::EqualsIgnoreCase(raw, "NOT")) {
      kind_ = Token::kNot;
    } else {
      TakePhrase(raw);
    }
  }

  // Splits raw text into word patterns; a '*' directly before or after a word is its
  // wildcard.
  void TakePhrase(std::string_view raw) {
    kind_ = Token::kPhrase;
    for (size_t start = 0; start < raw.size();) {
      const std::string_view word = WordFrom(raw, start);
      if (word.empty()) break;
      const size_t begin = static_cast<size_t>(word.data() - raw.data());
      const size_t end = begin + word.size();
      Pattern pattern;
      AppendUpper(word, pattern.upper);
      // The '*' must touch the word: "data*" sets anyEnd, while the quoted "data *" sets no
      // wildcard.
      pattern.anyStart = begin > 0 && raw[begin - 1] == '*';
      pattern.anyEnd = end < raw.size() && raw[end] == '*';
      words_.push_back(std::move(pattern));
      start = end;
    }
    // A term made only of separators or '*', such as "-", is refused.
    if (words_.empty()) Fail("\"" + std::string(raw) + "\" holds no word");
  }

  size_t Add(Term term) {
    // The check comes before the push, so terms_ never holds more than 1000 entries.
    if (terms_.size() == kMaxTerms) Fail("more than 1000 terms");
    terms_.push_back(std::move(term));
    return terms_.size() - 1;
  }

  size_t Combine(Term::Kind kind, size_t left, size_t right) {
    Term term;
    term.kind = kind;
    term.operands = {left, right};
    return Add(std::move(term));
  }

  // Bounds the recursion of NOT and parentheses.
  void Enter() {
    // One decrements nesting_ after the nested part returns, so the count covers only the levels
    // still open.
    if (++nesting_ > kMaxNesting) Fail("more than 100 levels of NOT and parentheses");
  }

  size_t Any() {
    size_t left = All();
    while (kind_ == Token::kOr) {
      Advance();
      // Terms combine from left to right: "a OR b OR c" gives OR(OR(a, b), c).
      left = Combine(Term::Kind::kOr, left, All());
    }
    return left;
  }

  bool StartsOne() const {
    return kind_ == Token::kNot || kind_ == Token::kOpen || kind_ == Token::kPhrase;
  }

  size_t All() {
    size_t left = One();
    // A phrase, NOT or '(' directly after a term is an implicit AND, so "a b" equals "a AND b".
    // AND binds tighter than OR because All sits beneath Any.
    while (kind_ == Token::kAnd || StartsOne()) {
      if (kind_ == Token::kAnd) Advance();
      left = Combine(Term::Kind::kAnd, left, One());
    }
    return left;
  }

  size_t One() {
    switch (kind_) {
      case Token::kNot: {
        Enter();
        Advance();
        Term term;
        term.kind = Term::Kind::kNot;
        term.operands = {One()};
        --nesting_;
        return Add(std::move(term));
      }
      case Token::kOpen: {
        Enter();
        Advance();
        const size_t inner = Any();
        if (kind_ != Token::kClose) Fail("missing ')'");
        Advance();
        --nesting_;
        return inner;
      }
      case Token::kPhrase: {
        Term term;
        // The words are moved out before Advance refills words_ with the next token's.
        term.words = std::move(words_);
        Advance();
        return Add(std::move(term));
      }
      // Reached for AND, OR, ')' or the end where a term is expected, as in "a AND" or "OR b".
      default:
        Fail(kind_ == Token::kEnd ? "a word is missing at its end" : "a word is missing");
    }
  }

  std::string_view text_;
  size_t column_;
  std::vector<Term>& terms_;
  size_t pos_ = 0;
  size_t nesting_ = 0;
  Token kind_ = Token::kEnd;
  std::vector<Pattern> words_;
};

SearchCondition::SearchCondition(std::string_view condition, size_t column) {
  root_ = Parser(condition, column, terms_).Run();
}

bool SearchCondition::Matches(std::string_view text) const {
  return Holds(root_, text);
}

bool SearchCondition::Holds(size_t index, std::string_view text) const {
  const Term& term = terms_[index];
  switch (term.kind) {
    case Term::Kind::kAnd:
      return Holds(term.operands[0], text) && Holds(term.operands[1], text);
    case Term::Kind::kOr:
      return Holds(term.operands[0], text) || Holds(term.operands[1], text);
    case Term::Kind::kNot:
      return !Holds(term.operands[0], text);
    case Term::Kind::kPhrase:
      break;
  }
  // The phrase is tried at the start of each word of the text in turn, stopping at the first place
  // it matches.
  for (std::string_view word = WordFrom(text, 0); !word.empty();
       word = WordFrom(text, EndOf(text, word))) {
    if (PhraseAt(term.words, text, static_cast<size_t>(word.data() - text.data()))) return true;
  }
  return false;
}

bool SearchCondition::PhraseAt(const std::vector<Pattern>& words, std::string_view text,
                               size_t start) {
  // Each pattern must match the next word after the previous one, with any separators in between,
  // so the phrase "e mail" matches the text "e-mail".
  size_t from = start;
  for (const Pattern& pattern : words) {
    const std::string_view word = WordFrom(text, from);
    if (word.empty() || !WordMatches(pattern, word)) return false;
    from = EndOf(text, word);
  }
  return true;
}

bool SearchCondition::WordMatches(const Pattern& pattern, std::string_view word) {
  const size_t length = pattern.upper.size();
  // A word shorter than the pattern never matches, but the wildcard part may be empty, so "data*"
  // matches "data".
  if (word.size() < length) return false;
  if (pattern.anyStart && pattern.anyEnd) {
    // With both wildcards the pattern may sit anywhere in the word: "*tab*" matches "database" at
    // offset 2.
    for (size_t start = 0; start + length <= word.size(); ++start) {
      if (EqualUpper(word.substr(start, length), pattern.upper)) return true;
    }
    return false;
  }
  if (pattern.anyEnd) return EqualUpper(word.substr(0, length), pattern.upper);
  if (pattern.anyStart) return EqualUpper(word.substr(word.size() - length), pattern.upper);
  return EqualUpper(word, pattern.upper);
}

}  // namespace engine
