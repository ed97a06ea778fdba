/*
 * Turns expression text into syntax trees by recursive descent over the token list that Tokenize
 * produces once, with one method per grammar level calling the next tighter one. pos_ is the only
 * moving state: Peek looks ahead without consuming, while Take and Expect advance. Depth is
 * limited twice: Nesting counts active recursion in Expression, Not and Sign, and Combine refuses
 * any node whose height passes kMaxDepth. Parts drives each parse and requires every token up to
 * the end to be consumed.
 */
#include "engine/expr/parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/expr/expression_errors.h"
#include "platform/text_case.h"

namespace engine {

namespace {

using Kind = SyntaxNode::Kind;

// Only identifiers qualify, so a string literal holding AND never acts as an operator.
bool IsWord(const Token& token, const char* word) {
  return token.kind == TokenKind::kIdentifier && platform::EqualsIgnoreCase(token.text, word);
}

// The operators of the relation level: comparisons and the substring test $.
bool IsRelation(TokenKind kind) {
  return IsComparison(kind) || kind == TokenKind::kDollar;
}

// True when a token can begin an operand (so a NOT before it is the operator).
bool StartsOperand(const Token& token) {
  switch (token.kind) {
    case TokenKind::kNumber:
    case TokenKind::kString:
    case TokenKind::kIdentifier:
    case TokenKind::kTrue:
    case TokenKind::kFalse:
    case TokenKind::kNot:
    case TokenKind::kMinus:
    case TokenKind::kPlus:
    case TokenKind::kLeftParen:
      return true;
    default:
      return false;
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(Tokenize(text)) {}

  // Parses one expression, then one more after each ';'; when allowParts is false, the first ';'
  // fails at its column. Leftover tokens fail too: in "a b" the parse stops after a, and b is
  // reported as unexpected.
  std::vector<SyntaxTree> Parts(bool allowParts) {
    std::vector<SyntaxTree> parts;
    parts.push_back(Expression());
    while (Peek().kind == TokenKind::kSemicolon) {
      if (!allowParts) FailSyntax("';' separates index key parts only", Peek().column);
      ++pos_;
      parts.push_back(Expression());
    }
    if (Peek().kind != TokenKind::kEnd) Unexpected();
    return parts;
  }

 private:
  // Counts the parser's own recursion, which parentheses deepen without adding tree levels.
  class Nesting {
   public:
    // The destructor undoes the count, so unwinding after a failure also restores it. The check
    // runs before any deeper call, which bounds the stack even for (((x))), where no tree level is
    // added.
    Nesting(Parser& parser, size_t column) : parser_(parser) {
      if (++parser_.nesting_ > kMaxDepth) TooDeep(column);
    }
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  [[noreturn]] static void TooDeep(size_t column) {
    FailSyntax("the expression is nested more than " + std::to_string(kMaxDepth) + " levels deep",
               column);
  }

  // Lookahead past the end clamps to the last token, so Peek(1) at the end reads that token again.
  const Token& Peek(size_t ahead = 0) const {
    return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
  }

  const Token& Take() {
    const Token& token = Peek();
    if (token.kind != TokenKind::kEnd) ++pos_;
    return token;
  }

  [[noreturn]] void Unexpected() const {
    FailSyntax("unexpected " + DescribeToken(Peek()), Peek().column);
  }

  void Expect(TokenKind kind, const char* what) {
    if (Peek().kind != kind) {
      FailSyntax(std::string("expected ") + what + ", found " + DescribeToken(Peek()),
                 Peek().column);
    }
    ++pos_;
  }

  static SyntaxTree Leaf(Kind kind, size_t column) {
    auto node = std::make_unique<SyntaxNode>();
    node->kind = kind;
    node->column = column;
    return node;
  }

  // Height is one more than the tallest child's. The check fails as soon as a tree would exceed
  // kMaxDepth, naming the operator's column.
  static SyntaxTree Combine(Kind kind, TokenKind op, size_t column,
                            std::vector<SyntaxTree> children) {
    SyntaxTree node = Leaf(kind, column);
    node->op = op;
    size_t tallest = 0;
    for (const SyntaxTree& child : children)
      tallest = std::max(tallest, child->height);
    node->height = tallest + 1;
    if (node->height > kMaxDepth) TooDeep(column);
    node->children = std::move(children);
    return node;
  }

  static SyntaxTree Binary(TokenKind op, size_t column, SyntaxTree left, SyntaxTree right) {
    std::vector<SyntaxTree> children;
    children.push_back(std::move(left));
    children.push_back(std::move(right));
    return Combine(Kind::kBinary, op, column, std::move(children));
  }

  static SyntaxTree Unary(TokenKind op, size_t column, SyntaxTree operand) {
    std::vector<SyntaxTree> children;
    children.push_back(std::move(operand));
    return Combine(Kind::kUnary, op, column, std::move(children));
  }

  // Each pass makes the tree built so far the left child, so a .OR. b .OR. c builds (a .OR. b)
  // .OR. c. The word OR counts here only because an operand precedes it.
  SyntaxTree Expression() {
    const Nesting nesting(*this, Peek().column);
    SyntaxTree left = And();
    while (Peek().kind == TokenKind::kOr || IsWord(Peek(), "OR")) {
      const size_t column = Take().column;
      left = Binary(TokenKind::kOr, column, std::move(left), And());
    }
    return left;
  }

  SyntaxTree And() {
    SyntaxTree left = Not();
    while (Peek().kind == TokenKind::kAnd || IsWord(Peek(), "AND")) {
      const size_t column = Take().column;
      left = Binary(TokenKind::kAnd, column, std::move(left), Not());
    }
    return left;
  }

  // The word NOT is an operator only when an operand follows: in NOT x it negates x, but in NOT =
  // 1 it is a field named NOT.
  bool AtNot() const {
    return Peek().kind == TokenKind::kNot || (IsWord(Peek(), "NOT") && StartsOperand(Peek(1)));
  }

  SyntaxTree Not() {
    if (!AtNot()) return Relation();
    const Nesting nesting(*this, Peek().column);
    const size_t column = Take().column;
    return Unary(TokenKind::kNot, column, Not());
  }

  SyntaxTree Relation() {
    SyntaxTree left = Sum();
    while (IsRelation(Peek().kind)) {
      const Token& op = Take();
      left = Binary(op.kind, op.column, std::move(left), Sum());
    }
    return left;
  }

  SyntaxTree Sum() {
    SyntaxTree left = Product();
    while (Peek().kind == TokenKind::kPlus || Peek().kind == TokenKind::kMinus) {
      const Token& op = Take();
      left = Binary(op.kind, op.column, std::move(left), Product());
    }
    return left;
  }

  SyntaxTree Product() {
    SyntaxTree left = Sign();
    while (Peek().kind == TokenKind::kStar || Peek().kind == TokenKind::kSlash) {
      const Token& op = Take();
      left = Binary(op.kind, op.column, std::move(left), Sign());
    }
    return left;
  }

  // Sign chains nest, so - - x becomes Unary(-, Unary(-, x)); each '+' sign later adds no node in
  // MakeUnaryOperator.
  SyntaxTree Sign() {
    if (Peek().kind != TokenKind::kMinus && Peek().kind != TokenKind::kPlus) return Primary();
    const Nesting nesting(*this, Peek().column);
    const Token& op = Take();
    return Unary(op.kind, op.column, Sign());
  }

  SyntaxTree Primary() {
    const Token& token = Peek();
    switch (token.kind) {
      case TokenKind::kNumber:
        return Number(Take());
      case TokenKind::kString: {
        SyntaxTree node = Leaf(Kind::kString, token.column);
        node->text = Take().text;
        return node;
      }
      case TokenKind::kTrue:
      case TokenKind::kFalse: {
        SyntaxTree node = Leaf(Kind::kLogical, token.column);
        node->logical = Take().kind == TokenKind::kTrue;
        return node;
      }
      // Parentheses make no node of their own and return the inner tree, which is why Nesting, not
      // height, limits them.
      case TokenKind::kLeftParen: {
        ++pos_;
        SyntaxTree inner = Expression();
        Expect(TokenKind::kRightParen, "')'");
        return inner;
      }
      case TokenKind::kIdentifier:
        return NameOrCall();
      default:
        Unexpected();
    }
  }

  // The whole token must convert to a finite double; 1e999 makes from_chars report
  // result_out_of_range and fails here.
  static SyntaxTree Number(const Token& token) {
    SyntaxTree node = Leaf(Kind::kNumber, token.column);
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, node->number);
    if (error != std::errc() || end != last || !std::isfinite(node->number)) {
      FailSyntax("number " + token.text + " is out of range", token.column);
    }
    return node;
  }

  // A name followed by '(' is a call. For name -> field, the left name becomes the alias and the
  // right name the text. A lone name becomes a name leaf.
  SyntaxTree NameOrCall() {
    const Token& name = Take();
    if (Peek().kind == TokenKind::kLeftParen) return Call(name);
    SyntaxTree node = Leaf(Kind::kName, name.column);
    if (Peek().kind == TokenKind::kArrow) {
      ++pos_;
      if (Peek().kind != TokenKind::kIdentifier) {
        FailSyntax("expected a field name after '->', found " + DescribeToken(Peek()),
                   Peek().column);
      }
      node->alias = name.text;
      node->text = Take().text;
    } else {
      node->text = name.text;
    }
    return node;
  }

  // Empty parentheses give a call with no arguments. The call node's height counts its arguments,
  // so deep arguments are bounded as well.
  SyntaxTree Call(const Token& name) {
    ++pos_;  // '('
    std::vector<SyntaxTree> arguments;
    if (Peek().kind != TokenKind::kRightParen) {
      arguments.push_back(Argument());
      while (Peek().kind == TokenKind::kComma) {
        ++pos_;
        arguments.push_back(Argument());
      }
    }
    Expect(TokenKind::kRightParen, "',' or ')'");
    SyntaxTree node = Combine(Kind::kCall, TokenKind::kEnd, name.column, std::move(arguments));
    node->text = name.text;
    return node;
  }

  // A lone '*' followed directly by ',' or ')', as in F(*), becomes a star leaf. Any other '*'
  // here starts an expression and fails in Primary.
  SyntaxTree Argument() {
    const TokenKind after = Peek(1).kind;
    if (Peek().kind == TokenKind::kStar &&
        (after == TokenKind::kComma || after == TokenKind::kRightParen)) {
      return Leaf(Kind::kStar, Take().column);
    }
    return Expression();
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  size_t nesting_ = 0;
};

}  // namespace

// Parts(false) refuses ';', so the vector holds exactly one tree.
SyntaxTree ParseExpression(std::string_view text) {
  return std::move(Parser(text).Parts(false).front());
}

std::vector<SyntaxTree> ParseParts(std::string_view text) {
  return Parser(text).Parts(true);
}

}  // namespace engine
