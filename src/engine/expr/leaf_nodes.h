// The leaves of a compiled expression: constants and field references.
// Not thread-safe (see node.h).
#pragma once

#include <string>

#include "engine/expr/expression_schema.h"
#include "engine/expr/node.h"

namespace engine {

// A value known when the expression is compiled.
class ConstantNode : public Node {
 public:
  // `value.text` is copied, so the constant owns its text.
  ConstantNode(ValueType type, uint32_t width, bool caseInsensitive, const Value& value);

  void Eval(EvalContext&, Value& out) override { out = value_; }

 private:
  std::string text_;
  Value value_;
};

NodePtr MakeNumberConstant(double number);
NodePtr MakeTextConstant(std::string_view text);
NodePtr MakeLogicalConstant(bool logical);

// Evaluates a constant node once and returns the equivalent ConstantNode.
// REQUIRES: node->IsConstant().
NodePtr FoldConstant(Node& node);

// Reads field `field` of the record in the form of its value type.
class FieldNode : public Node {
 public:
  FieldNode(size_t field, ValueType type, uint32_t width, bool caseInsensitive)
      : Node(type, width, caseInsensitive), field_(field) {
    SetConstant(false);
    SetFirstField(field);
  }

  void Eval(EvalContext& context, Value& out) override;

 private:
  size_t field_;
};

}  // namespace engine

namespace engine {

// The node reading field `field` of `schema`: its value type, its length as width (memo
// values: kMaxTextWidth), case-insensitive for case-insensitive string fields. Fails with
// ADS_E_EXPRESSION_TYPE naming `column` for fields no expression can read (binary, image).
NodePtr MakeFieldNode(const ExpressionSchema& schema, size_t field, size_t column);

}  // namespace engine
