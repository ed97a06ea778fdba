// The operators of the expression language as compiled nodes, with their type rules:
//   .NOT. x            logical → logical
//   -x, +x             numeric → numeric
//   x .AND. y, .OR.    logical, logical → logical; the right side is evaluated only when
//                      the left does not decide
//   = == <> < > <= >=  two values of the same type → logical (texts: see text_compare.h;
//                      logical: .F. before .T.)
//   x $ y              character, character → logical: x occurs in y
//   + - * /            numeric, numeric → numeric (division by zero gives 0, as does any
//                      result that is not a number)
//   x + y              character, character → character: concatenation
//   x - y              character, character → character: x without its trailing blanks,
//                      then y, then those blanks
//   d + n, n + d, d - n  date and numeric → date, n days later or earlier (whole days; the
//                      empty date stays empty; a result outside years 1 to 9999 is the empty
//                      date)
//   d - d              date, date → numeric: the days between them
// Construction fails with ADS_E_EXPRESSION_TYPE naming the operator's column when the
// operand types do not fit. Not thread-safe (see node.h).
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "engine/expr/lexer.h"
#include "engine/expr/node.h"

namespace engine {

// op: kNot, kMinus or kPlus.
NodePtr MakeUnaryOperator(TokenKind op, NodePtr operand, size_t column);

// op: a binary operator token (kAnd, kOr, a comparison, kDollar, kPlus, kMinus, kStar,
// kSlash).
NodePtr MakeBinaryOperator(TokenKind op, NodePtr left, NodePtr right, size_t column);

// The operands of `node` when it is a character concatenation made by '+' (index key
// segments split there); nothing otherwise.
std::optional<std::pair<const Node*, const Node*>> ConcatenationOperands(const Node& node);

}  // namespace engine
