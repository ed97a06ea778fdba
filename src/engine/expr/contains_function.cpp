// CONTAINS(text | *, condition) (see functions.h and contains_search.h).
#include <string>

#include "engine/expr/contains_search.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/functions.h"
#include "engine/expr/leaf_nodes.h"

namespace engine {

namespace {

// True when the condition matches any of the texts.
class ContainsNode : public Node {
 public:
  // The node is logical; it owns the texts it searches and keeps one value slot per text.
  ContainsNode(std::vector<NodePtr> texts, SearchCondition condition)
      : Node(ValueType::kLogical, FixedWidth(ValueType::kLogical)),
        texts_(std::move(texts)),
        values_(texts_.size()),
        condition_(std::move(condition)) {
    for (const NodePtr& text : texts_)
      Adopt(*text);
  }

  void Eval(EvalContext& context, Value& out) override {
    out.logical = false;
    // Stops at the first text that matches, so later texts are not evaluated; with no texts the
    // result stays false.
    for (size_t i = 0; i < texts_.size() && !out.logical; ++i) {
      texts_[i]->Eval(context, values_[i]);
      out.logical = condition_.Matches(values_[i].text);
    }
  }

 private:
  std::vector<NodePtr> texts_;
  std::vector<Value> values_;
  SearchCondition condition_;
};

// Every character field of the table, for CONTAINS(*, …).
std::vector<NodePtr> AllTextFields(const CallSite& site) {
  // Fields are taken in schema order, keeping only those of character value type; a table with
  // none is a type error, not a condition that never matches.
  std::vector<NodePtr> fields;
  const ExpressionSchema& schema = *site.schema;
  for (size_t i = 0; i < schema.FieldCount(); ++i) {
    if (ValueTypeOfField(schema.Field(i).type) == ValueType::kCharacter) {
      fields.push_back(MakeFieldNode(schema, i, site.column));
    }
  }
  if (fields.empty()) FailType("CONTAINS(*, …) needs a table with character fields", site.column);
  return fields;
}

// The condition must be constant character text, so it is evaluated once here with an empty
// EvalContext and parsed at compile time.
std::string ConstantText(const CallSite& site, size_t index) {
  RequireArgumentType(site, index, ValueType::kCharacter);
  Node& argument = *site.arguments[index];
  if (!argument.IsConstant()) FailType("CONTAINS needs a constant search condition", site.column);
  EvalContext context;
  Value value;
  argument.Eval(context, value);
  return std::string(value.text);
}

}  // namespace

// The condition (argument 1) is parsed first, so its errors are reported before those of argument
// 0. A null argument 0 stands for '*' as the compiler passes it, and expands into every character
// field.
NodePtr BuildContains(CallSite& site) {
  SearchCondition condition(ConstantText(site, 1), site.column);
  std::vector<NodePtr> texts;
  if (site.arguments[0] == nullptr) {
    texts = AllTextFields(site);
  } else {
    RequireArgumentType(site, 0, ValueType::kCharacter);
    texts.push_back(std::move(site.arguments[0]));
  }
  return std::make_unique<ContainsNode>(std::move(texts), std::move(condition));
}

}  // namespace engine
