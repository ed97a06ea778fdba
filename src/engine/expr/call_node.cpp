/*
 * Builds a call node that owns its arguments, gives each one a value slot for EvalArgument, and
 * passes every argument to Node::Adopt.
 */
#include "engine/expr/call_node.h"

namespace engine {

CallNode::CallNode(ValueType type, uint32_t width, bool caseInsensitive,
                   std::vector<NodePtr> arguments, Implementation implementation)
    : Node(type, width, caseInsensitive),
      arguments_(std::move(arguments)),
      values_(arguments_.size()),
      implementation_(implementation) {
  for (const NodePtr& argument : arguments_)
    Adopt(*argument);
}

}  // namespace engine
