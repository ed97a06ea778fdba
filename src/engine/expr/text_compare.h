// How the expression language compares texts and changes their letter case.
//
// Letter case: UPPER and LOWER and every case-insensitive comparison map the letters of code
// page 1252: A-Z, the accented letters À-Þ / à-þ (not × and ÷), Š Œ Ž Ÿ / š œ ž ÿ; ß has no
// upper-case form and stays.
//
// Comparing texts: bytes compare unsigned; the shorter text is taken as padded with blanks,
// so trailing blanks never matter for ordering.
//   exact '=' (and '==' always):  equal after padding the shorter text with blanks
//                                  ("AB" = "AB  ", not "AB" = "ABC").
//   non-exact '=':                 the left text, padded with blanks to the right one's
//                                  length when shorter, begins with the right text
//                                  ("ABC" = "AB", "AB" = "AB  ", "X" = "", not "AB" = "ABC",
//                                  not "ABC" = "AB ").
// '<>' '#' '!=' are the negation of '='; '<=' is '<' or '=', '>=' is '>' or '=' (so with
// non-exact '=' a text is also >= and <= each of its beginnings).
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The upper-case and lower-case forms of one byte.
unsigned char UpperByte(unsigned char c);
unsigned char LowerByte(unsigned char c);

// Appends `text` to `out` in upper (lower) case.
void AppendUpper(std::string_view text, std::string& out);
void AppendLower(std::string_view text, std::string& out);

// Negative, zero or positive as a sorts before, equal to or after b, the shorter padded with
// blanks; with ignoreCase letters compare by their upper-case forms.
int CompareTexts(std::string_view a, std::string_view b, bool ignoreCase);

// '=' between texts as described above.
bool TextsEqual(std::string_view left, std::string_view right, bool exact, bool ignoreCase);

// '$': true when `needle` occurs in `haystack` (the empty text occurs in every text).
bool TextOccursIn(std::string_view needle, std::string_view haystack, bool ignoreCase);

}  // namespace engine
