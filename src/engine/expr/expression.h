// A compiled expression of the engine's expression language (index keys, index conditions,
// filters, text scopes, AdsEvalLogicalExpr), ready to be evaluated over many records.
//
// The language (lexer.h, parser.h, operator_nodes.h, functions.h, text_compare.h) is
// summarised in this folder's README.md. Compiling parses the text, resolves field names
// (without regard to case) against an ExpressionSchema, checks every type and computes the
// constant parts once; evaluating walks the compiled tree and allocates nothing once its
// text buffers have grown to their working size.
//
// Threads: an Expression keeps evaluation buffers, so one thread evaluates it at a time;
// distinct Expressions are independent.
#pragma once

#include <string>
#include <string_view>

#include "engine/expr/expression_schema.h"
#include "engine/expr/node.h"
#include "engine/expr/record_accessor.h"
#include "engine/expr/value.h"

namespace engine {

class Expression {
 public:
  // Compiles `text` against `schema`. Fails with ADS_E_EXPRESSION_SYNTAX,
  // ADS_E_EXPRESSION_TYPE, ADS_E_FIELD_NOT_FOUND or ADS_E_INVALID_DATE, the text naming the
  // 1-based column (see compiler.h).
  static Expression Compile(std::string_view text, const ExpressionSchema& schema);

  // As Compile, and fails with ADS_E_EXPRESSION_TYPE unless the expression is logical (filters,
  // conditions, AdsEvalLogicalExpr).
  static Expression CompileLogical(std::string_view text, const ExpressionSchema& schema);

  Expression(Expression&&) = default;
  Expression& operator=(Expression&&) = default;
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  const std::string& Text() const { return text_; }
  ValueType Type() const { return root_->Type(); }
  // The greatest length of a character result; the key width of other types.
  uint32_t Width() const { return root_->Width(); }

  // The value over `record`; `exact` is the exactness of '=' between texts (AdsSetExact22).
  // Its text stays valid until the next evaluation.
  const Value& Evaluate(RecordAccessor& record, bool exact);

  // The logical value over `record`. REQUIRES: Type() == ValueType::kLogical.
  bool IsTrue(RecordAccessor& record, bool exact) { return Evaluate(record, exact).logical; }

 private:
  Expression(std::string text, NodePtr root) : text_(std::move(text)), root_(std::move(root)) {}

  std::string text_;
  NodePtr root_;
  Value result_;
};

}  // namespace engine
