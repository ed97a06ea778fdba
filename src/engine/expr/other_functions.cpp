// EMPTY, IIF, DELETED and RECNO (see functions.h).
#include <algorithm>
#include <string>

#include "engine/expr/call_node.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/functions.h"

namespace engine {

namespace {

// EMPTY receives the argument's declared type along with its value, since what counts as empty
// depends on the type.
void EmptyCall(CallNode& call, EvalContext& context, Value& out) {
  out.logical = IsEmptyValue(call.Argument(0).Type(), call.EvalArgument(0, context));
}

// Only the chosen branch is evaluated. out takes that branch's whole Value, so the member its type
// names comes through whatever the type is.
void IifCall(CallNode& call, EvalContext& context, Value& out) {
  const bool condition = call.EvalArgument(0, context).logical;
  out = call.EvalArgument(condition ? 1 : 2, context);
}

void DeletedCall(CallNode&, EvalContext& context, Value& out) {
  out.logical = context.record->IsDeleted();
}

void RecnoCall(CallNode&, EvalContext& context, Value& out) {
  out.number = static_cast<double>(context.record->RecordNumber());
}

// Shared by DELETED and RECNO, which read the record directly; ReadsRecord is called on each node
// after construction.
NodePtr MakeRecordCall(CallSite& site, ValueType type, CallNode::Implementation implementation) {
  auto call = std::make_unique<CallNode>(type, FixedWidth(type), false, std::move(site.arguments),
                                         implementation);
  call->ReadsRecord();
  return call;
}

}  // namespace

// No argument type is checked here; the result's width is that of a logical.
NodePtr BuildEmpty(CallSite& site) {
  return std::make_unique<CallNode>(ValueType::kLogical, FixedWidth(ValueType::kLogical), false,
                                    std::move(site.arguments), EmptyCall);
}

// Argument 0 must be logical, and both branches must share one type. The width is the larger
// branch width, so a text result fits either branch.
NodePtr BuildIif(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kLogical);
  const Node& yes = *site.arguments[1];
  const Node& no = *site.arguments[2];
  if (yes.Type() != no.Type()) {
    FailType(std::string("IIF needs two values of one type, not ") + ValueTypeName(yes.Type()) +
                 " and " + ValueTypeName(no.Type()),
             site.column);
  }
  return std::make_unique<CallNode>(yes.Type(), std::max(yes.Width(), no.Width()),
                                    yes.CaseInsensitive() || no.CaseInsensitive(),
                                    std::move(site.arguments), IifCall);
}

NodePtr BuildDeleted(CallSite& site) {
  return MakeRecordCall(site, ValueType::kLogical, DeletedCall);
}

NodePtr BuildRecno(CallSite& site) {
  return MakeRecordCall(site, ValueType::kNumeric, RecnoCall);
}

}  // namespace engine
