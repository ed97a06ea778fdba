// The search conditions of CONTAINS(text, condition): words looked up in a text.
//
// A text is a sequence of words: runs of letters and digits (ASCII letters and digits and
// every byte from 0x80 up); everything else separates words. A condition is:
//   condition := all { OR all }
//   all       := one { [AND] one }          (terms side by side must all match)
//   one       := NOT one | '(' condition ')' | "phrase" | word
// AND, OR and NOT are recognised in any letter case. A word matches a word of the text
// without regard to case (letters of code page 1252); '*' at its end matches any ending,
// at its start any beginning ("data*", "*base", "*tab*"). A phrase in double quotes — or
// an unquoted term holding separators, such as "e-mail" — matches its words appearing one
// after the other. Immutable after parsing; safe to share between threads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SearchCondition {
 public:
  // Parses `condition`. Fails with ADS_E_EXPRESSION_SYNTAX naming `column` (the column of the
  // CONTAINS call) when the condition has no words, unbalanced parentheses or quotes, an
  // operator without operand, more than 100 levels of NOT and parentheses or more than 1000
  // terms.
  SearchCondition(std::string_view condition, size_t column);

  // True when `text` satisfies the condition.
  bool Matches(std::string_view text) const;

 private:
  struct Pattern {
    std::string upper;  // the word in upper case, without its '*'s
    bool anyStart = false;
    bool anyEnd = false;
  };
  struct Term {
    enum class Kind { kPhrase, kAnd, kOr, kNot } kind = Kind::kPhrase;
    std::vector<Pattern> words;    // kPhrase
    std::vector<size_t> operands;  // indexes into terms_
  };
  class Parser;

  bool Holds(size_t term, std::string_view text) const;
  static bool PhraseAt(const std::vector<Pattern>& words, std::string_view text, size_t start);
  static bool WordMatches(const Pattern& pattern, std::string_view word);

  std::vector<Term> terms_;
  size_t root_ = 0;
};

}  // namespace engine
