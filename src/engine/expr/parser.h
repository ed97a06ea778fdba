// The parser of the expression language: builds syntax trees from expression texts.
//
// Grammar, loosest binding first (operators of one level associate to the left):
//   parts      := expression { ';' expression }        (';' only where ParseParts allows it)
//   expression := and { (.OR. | OR) and }
//   and        := not { (.AND. | AND) not }
//   not        := (.NOT. | ! | NOT) not | relation
//   relation   := sum { (= | == | <> | # | != | < | > | <= | >= | $) sum }
//   sum        := product { (+ | -) product }
//   product    := unary { (* | /) unary }
//   unary      := (- | +) unary | primary
//   primary    := number | string | .T. | .F. | '(' expression ')'
//               | name '(' [argument { ',' argument }] ')' | name '->' name | name
//   argument   := expression | '*'
// The words AND, OR and NOT without dots are operators where an operator fits (AND and OR
// after an operand, NOT before one); elsewhere they are names, so a field may be called so.
// Trees deeper than kMaxDepth levels are refused, which bounds the recursion of every later
// pass. Pure functions; safe from any thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/expr/syntax_tree.h"

namespace engine {

// The deepest syntax tree the parser builds.
inline constexpr size_t kMaxDepth = 200;

// Parses one expression. Fails with ADS_E_EXPRESSION_SYNTAX naming the column of the first
// token that does not fit, of a ';', or of the place where the tree grows too deep.
SyntaxTree ParseExpression(std::string_view text);

// Parses expressions separated by ';' at the top level (index keys of several parts).
std::vector<SyntaxTree> ParseParts(std::string_view text);

}  // namespace engine
