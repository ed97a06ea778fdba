/*
 * Implements the code page 1252 case mapping and the blank-padded text comparisons the header
 * describes. Two 256-entry tables are built once on first use, and every case-insensitive path
 * reads the upper one. CompareTexts compares the shared prefix and then the longer text's tail
 * against blanks; TextsEqual and TextOccursIn reuse the same byte comparison.
 */
#include "engine/expr/text_compare.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

struct CaseTables {
  std::array<unsigned char, 256> upper;
  std::array<unsigned char, 256> lower;
};

CaseTables MakeCaseTables() {
  CaseTables tables{};
  // Both tables start as the identity, so any byte that no pair below names maps to itself both
  // ways.
  for (int c = 0; c < 256; ++c) {
    tables.upper[c] = static_cast<unsigned char>(c);
    tables.lower[c] = static_cast<unsigned char>(c);
  }
  const auto pair = [&tables](int upper, int lower) {
    tables.upper[lower] = static_cast<unsigned char>(upper);
    tables.lower[upper] = static_cast<unsigned char>(lower);
  };
  for (int c = 'A'; c <= 'Z'; ++c)
    pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) pair(c, c + 32);  // × and ÷ are no letters
  }
  pair(0x8A, 0x9A);  // Š š
  pair(0x8C, 0x9C);  // Œ œ
  pair(0x8E, 0x9E);  // Ž ž
  pair(0x9F, 0xFF);  // Ÿ ÿ
  return tables;
}

const CaseTables& Tables() {
  // Built on the first call (static initialisation is thread-safe) and never written afterwards.
  static const CaseTables tables = MakeCaseTables();
  return tables;
}

unsigned char Byte(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// length must not exceed either view. Only the sign of the result matters; both paths compare
// bytes unsigned.
int CompareBytes(std::string_view a, std::string_view b, size_t length, bool ignoreCase) {
  if (!ignoreCase) return std::memcmp(a.data(), b.data(), length);
  const auto& upper = Tables().upper;
  for (size_t i = 0; i < length; ++i) {
    const int difference = upper[Byte(a, i)] - upper[Byte(b, i)];
    if (difference != 0) return difference;
  }
  return 0;
}

// Compares the bytes of `rest` with blanks: negative when rest sorts before blanks.
int CompareWithBlanks(std::string_view rest, bool ignoreCase) {
  for (size_t i = 0; i < rest.size(); ++i) {
    // Example: rest "C" gives 'C' - ' ' = 35, positive, so "ABC" sorts after "AB"; a byte below
    // the blank would give a negative result.
    const int c = ignoreCase ? Tables().upper[Byte(rest, i)] : Byte(rest, i);
    if (c != ' ') return c - ' ';
  }
  return 0;
}

void AppendMapped(std::string_view text, const std::array<unsigned char, 256>& map,
                  std::string& out) {
  const size_t start = out.size();
  out.resize(start + text.size());
  for (size_t i = 0; i < text.size(); ++i)
    out[start + i] = static_cast<char>(map[Byte(text, i)]);
}

}  // namespace

unsigned char UpperByte(unsigned char c) {
  return Tables().upper[c];
}
unsigned char LowerByte(unsigned char c) {
  return Tables().lower[c];
}

void AppendUpper(std::string_view text, std::string& out) {
  AppendMapped(text, Tables().upper, out);
}

void AppendLower(std::string_view text, std::string& out) {
  AppendMapped(text, Tables().lower, out);
}

int CompareTexts(std::string_view a, std::string_view b, bool ignoreCase) {
  const size_t common = std::min(a.size(), b.size());
  const int head = CompareBytes(a, b, common, ignoreCase);
  if (head != 0) return head;
  // The longer text's tail decides against implied blanks, with the sign flipped when b is the
  // longer one: "AB" vs "AB  " gives 0, "AB" vs "ABC" is negative.
  if (a.size() > common) return CompareWithBlanks(a.substr(common), ignoreCase);
  return -CompareWithBlanks(b.substr(common), ignoreCase);
}

bool TextsEqual(std::string_view left, std::string_view right, bool exact, bool ignoreCase) {
  if (exact || left.size() < right.size()) {
    // Without exactness a shorter left text is padded to the right one's length, and then
    // "begins with" is plain equality.
    return CompareTexts(left, right, ignoreCase) == 0;
  }
  // Here left is at least as long, so only right's bytes are compared: "ABC" = "AB" holds, and "X"
  // = "" compares no bytes and holds.
  return CompareBytes(left, right, right.size(), ignoreCase) == 0;
}

bool TextOccursIn(std::string_view needle, std::string_view haystack, bool ignoreCase) {
  // The empty needle is found on both paths. The case-insensitive path slides a needle-sized
  // window and compares by upper forms.
  if (!ignoreCase) return haystack.find(needle) != std::string_view::npos;
  if (needle.size() > haystack.size()) return false;
  for (size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
    if (CompareBytes(haystack.substr(start), needle, needle.size(), ignoreCase) == 0) return true;
  }
  return false;
}

}  // namespace engine
