// The syntax tree the parser builds from an expression text, before names and types are
// resolved. Each node records the column where its text starts (operators: the operator's
// column) so later errors can name it. Plain data; not synchronised.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/lexer.h"

namespace engine {

struct SyntaxNode {
  enum class Kind {
    kNumber,   // number
    kString,   // text
    kLogical,  // logical
    kName,     // text: a field name; alias: the alias of ALIAS->FIELD, or empty
    kCall,     // text: the function name as written; children: the arguments
    kStar,     // a lone '*' argument (CONTAINS(*, …): every character field)
    kUnary,    // op: kNot, kMinus or kPlus; children: the operand
    kBinary,   // op: the operator; children: left, right
  };

  Kind kind = Kind::kNumber;
  size_t column = 0;
  size_t height = 1;  // levels of the tree below and including this node
  double number = 0;
  bool logical = false;
  std::string text;
  std::string alias;
  TokenKind op = TokenKind::kEnd;
  std::vector<std::unique_ptr<SyntaxNode>> children;
};

using SyntaxTree = std::unique_ptr<SyntaxNode>;

}  // namespace engine
