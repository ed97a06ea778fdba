/*
 * Compile parses the text into a syntax tree, then compiles that tree against the schema into a
 * node tree, and keeps the original text beside it. Evaluate wraps the record and the exactness in
 * a fresh EvalContext for each call, and writes into the one result_ it returns by reference.
 */
#include "engine/expr/expression.h"

#include "engine/expr/compiler.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/parser.h"

namespace engine {

Expression Expression::Compile(std::string_view text, const ExpressionSchema& schema) {
  const SyntaxTree tree = ParseExpression(text);
  return Expression(std::string(text), CompileTree(*tree, schema));
}

Expression Expression::CompileLogical(std::string_view text, const ExpressionSchema& schema) {
  Expression expression = Compile(text, schema);
  if (expression.Type() != ValueType::kLogical) {
    // The whole expression is at fault, so the column reported is 1.
    FailType(std::string("the expression gives a ") + ValueTypeName(expression.Type()) +
                 " value where a logical one is needed",
             1);
  }
  return expression;
}

const Value& Expression::Evaluate(RecordAccessor& record, bool exact) {
  EvalContext context{&record, exact};
  // result_ is reused, so the reference returned is overwritten by the next evaluation.
  root_->Eval(context, result_);
  return result_;
}

}  // namespace engine
