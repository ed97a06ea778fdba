// The node of a function call: its arguments, their value slots and a text buffer, and the
// function's implementation, which evaluates the arguments it needs (IIF only one branch).
// Not thread-safe (see node.h).
#pragma once

#include <string>
#include <vector>

#include "engine/expr/node.h"

namespace engine {

class CallNode : public Node {
 public:
  using Implementation = void (*)(CallNode& call, EvalContext& context, Value& out);

  // A call whose value depends only on its arguments (constant when they are).
  CallNode(ValueType type, uint32_t width, bool caseInsensitive, std::vector<NodePtr> arguments,
           Implementation implementation);

  void Eval(EvalContext& context, Value& out) override { implementation_(*this, context, out); }

  // Marks the call as reading the record (DELETED, RECNO), so it is never constant.
  void ReadsRecord() { SetConstant(false); }

  size_t ArgumentCount() const { return arguments_.size(); }
  const Node& Argument(size_t index) const { return *arguments_[index]; }
  // Evaluates argument `index`; the value stays valid until it is evaluated again.
  const Value& EvalArgument(size_t index, EvalContext& context) {
    arguments_[index]->Eval(context, values_[index]);
    return values_[index];
  }
  // The call's own text buffer, for results that are new text.
  std::string& Buffer() { return buffer_; }

 private:
  std::vector<NodePtr> arguments_;
  std::vector<Value> values_;
  std::string buffer_;
  Implementation implementation_;
};

}  // namespace engine
