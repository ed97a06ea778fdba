/*
 * Builds the leaf nodes of compiled expressions: constants that carry a fixed Value, and field
 * nodes that read the current record through the evaluation context's accessor. The constant
 * factories use the type's fixed width, or the text's length for strings. FoldConstant evaluates a
 * constant subtree once and returns a single ConstantNode holding the result, type, width and case
 * setting.
 */
#include "engine/expr/leaf_nodes.h"

#include "engine/expr/expression_errors.h"

namespace engine {

ConstantNode::ConstantNode(ValueType type, uint32_t width, bool caseInsensitive, const Value& value)
    : Node(type, width, caseInsensitive), text_(value.text), value_(value) {
  // Repoints the view at the owned copy; without this the constant would still refer to the
  // caller's text.
  value_.text = text_;
}

NodePtr MakeNumberConstant(double number) {
  Value value;
  value.number = number;
  return std::make_unique<ConstantNode>(ValueType::kNumeric, FixedWidth(ValueType::kNumeric), false,
                                        value);
}

NodePtr MakeTextConstant(std::string_view text) {
  Value value;
  value.text = text;
  // A text constant's width is its own length, so 'abc' has width 3.
  return std::make_unique<ConstantNode>(ValueType::kCharacter, static_cast<uint32_t>(text.size()),
                                        false, value);
}

NodePtr MakeLogicalConstant(bool logical) {
  Value value;
  value.logical = logical;
  return std::make_unique<ConstantNode>(ValueType::kLogical, FixedWidth(ValueType::kLogical), false,
                                        value);
}

NodePtr FoldConstant(Node& node) {
  // A default context carries no record, which is why the node must be constant.
  EvalContext context;
  Value value;
  node.Eval(context, value);
  return std::make_unique<ConstantNode>(node.Type(), node.Width(), node.CaseInsensitive(), value);
}

NodePtr MakeFieldNode(const ExpressionSchema& schema, size_t field, size_t column) {
  const FieldDescriptor& descriptor = schema.Field(field);
  const std::optional<ValueType> type = ValueTypeOfField(descriptor.type);
  if (!type) {
    FailType("field " + descriptor.name + " of type " + std::to_string(descriptor.type) +
                 " cannot be used in an expression",
             column);
  }
  uint32_t width = FixedWidth(*type);
  if (*type == ValueType::kCharacter) {
    // Memo fields get kMaxTextWidth, which KeyExpression::Compile rejects for index keys.
    width = IsLongTextField(descriptor.type) ? kMaxTextWidth : descriptor.length;
  }
  return std::make_unique<FieldNode>(field, *type, width,
                                     descriptor.type == kCaseInsensitiveStringField);
}

void FieldNode::Eval(EvalContext& context, Value& out) {
  // Each case calls the accessor method for the node's type. A character result is a view whose
  // lifetime the accessor governs.
  RecordAccessor& record = *context.record;
  switch (Type()) {
    case ValueType::kCharacter:
      out.text = record.Text(field_);
      return;
    case ValueType::kNumeric:
      out.number = record.Number(field_);
      return;
    case ValueType::kDate:
      out.integer = record.Date(field_);
      return;
    case ValueType::kLogical:
      out.logical = record.Logical(field_);
      return;
    case ValueType::kTime:
      out.integer = record.Time(field_);
      return;
    case ValueType::kTimeStamp:
      out.integer = record.TimeStamp(field_);
      return;
  }
}

}  // namespace engine
