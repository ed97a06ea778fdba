// The type checker of the expression language: turns a syntax tree into typed nodes,
// resolving field names against a schema and functions against the function table, and
// computing once every part that depends only on constants.
// Pure function; safe from any thread.
#pragma once

#include "engine/expr/expression_schema.h"
#include "engine/expr/node.h"
#include "engine/expr/syntax_tree.h"

namespace engine {

// Compiles `tree`. Fails with ADS_E_FIELD_NOT_FOUND for a name that is no field (or an alias
// that does not name the table), ADS_E_EXPRESSION_SYNTAX for an unknown function, a wrong
// number of arguments or a misplaced '*', ADS_E_EXPRESSION_TYPE for operand and argument
// types that do not fit, ADS_E_INVALID_DATE for a constant date or time text that is none;
// every text names the column.
NodePtr CompileTree(const SyntaxNode& tree, const ExpressionSchema& schema);

}  // namespace engine
