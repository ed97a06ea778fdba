/*
 * Turns a parsed syntax tree into evaluable nodes by recursion. Compile builds a node with Build
 * and, when the result is constant but not already a literal, replaces it with a folded constant.
 * Build dispatches on the syntax kind: names resolve against the schema's alias and fields, and
 * calls look up the function table, check the argument count, compile each argument and hand them
 * to the function's builder. The Compiler holds the schema by reference and lives only for one
 * CompileTree call.
 */
#include "engine/expr/compiler.h"

#include <string>

#include "engine/expr/expression_errors.h"
#include "engine/expr/functions.h"
#include "engine/expr/leaf_nodes.h"
#include "engine/expr/operator_nodes.h"

namespace engine {

namespace {

using Kind = SyntaxNode::Kind;

class Compiler {
 public:
  explicit Compiler(const ExpressionSchema& schema) : schema_(schema) {}

  NodePtr Compile(const SyntaxNode& node) {
    NodePtr compiled = Build(node);
    // Whatever depends only on constants is computed now, once.
    if (compiled->IsConstant() && dynamic_cast<ConstantNode*>(compiled.get()) == nullptr) {
      compiled = FoldConstant(*compiled);
    }
    return compiled;
  }

 private:
  NodePtr Build(const SyntaxNode& node) {
    switch (node.kind) {
      case Kind::kNumber:
        return MakeNumberConstant(node.number);
      case Kind::kString:
        return MakeTextConstant(node.text);
      case Kind::kLogical:
        return MakeLogicalConstant(node.logical);
      case Kind::kName:
        return Field(node);
      case Kind::kCall:
        return Call(node);
      case Kind::kStar:
        // A '*' gets here only when Call did not accept it, that is, anywhere other than the first
        // argument of a function that allows it.
        FailSyntax("'*' stands alone only for the fields CONTAINS searches", node.column);
      case Kind::kUnary:
        return MakeUnaryOperator(node.op, Compile(*node.children[0]), node.column);
      case Kind::kBinary:
        return MakeBinaryOperator(node.op, Compile(*node.children[0]), Compile(*node.children[1]),
                                  node.column);
    }
    // Reached only for a kind value outside the enumeration.
    FailSyntax("unknown construct", node.column);
  }

  NodePtr Field(const SyntaxNode& node) {
    // The alias is optional; when one is given, the schema must accept it for this table.
    if (!node.alias.empty() && !schema_.IsAlias(node.alias)) {
      FailUnknownName("alias " + node.alias + " does not name this table", node.column);
    }
    const std::optional<size_t> field = schema_.FindField(node.text);
    if (!field) FailUnknownName("the table has no field " + node.text, node.column);
    return MakeFieldNode(schema_, *field, node.column);
  }

  NodePtr Call(const SyntaxNode& node) {
    const FunctionDef* def = FindFunction(node.text);
    if (def == nullptr) FailSyntax("unknown function " + node.text, node.column);
    const size_t count = node.children.size();
    if (count < def->minArguments || count > def->maxArguments) {
      FailSyntax(std::string(def->name) + " takes " + ArgumentCounts(*def) + ", not " +
                     std::to_string(count),
                 node.column);
    }
    CallSite site{&schema_, def->name, node.column, {}};
    for (size_t i = 0; i < count; ++i) {
      const SyntaxNode& argument = *node.children[i];
      // A '*' is accepted only as the first argument of a function marked starFirst, and it is
      // passed on as a null argument for that function's builder to expand; anywhere else it is
      // compiled and fails in Build.
      const bool star = argument.kind == Kind::kStar && i == 0 && def->starFirst;
      site.arguments.push_back(star ? nullptr : Compile(argument));
    }
    return def->build(site);
  }

  // With min 2 and max 2 this gives "2 arguments"; with min 1 and max 3 it gives "1 to 3
  // arguments", the plural following the maximum.
  static std::string ArgumentCounts(const FunctionDef& def) {
    const auto plural = [](size_t n) { return n == 1 ? " argument" : " arguments"; };
    if (def.minArguments == def.maxArguments) {
      return std::to_string(def.minArguments) + plural(def.minArguments);
    }
    return std::to_string(def.minArguments) + " to " + std::to_string(def.maxArguments) +
           plural(def.maxArguments);
  }

  const ExpressionSchema& schema_;
};

}  // namespace

NodePtr CompileTree(const SyntaxNode& tree, const ExpressionSchema& schema) {
  return Compiler(schema).Compile(tree);
}

}  // namespace engine
