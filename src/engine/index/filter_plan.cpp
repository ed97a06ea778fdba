#include "engine/index/filter_plan.h"

#include "engine/expr/compiler.h"
#include "engine/expr/key_encoding.h"
#include "engine/expr/lexer.h"
#include "engine/expr/parser.h"
#include "platform/text_case.h"

namespace engine {

namespace {

using Kind = SyntaxNode::Kind;

// Two syntax trees that compute the same thing as written (names without regard to case and
// alias, positions ignored).
bool SameTree(const SyntaxNode& a, const SyntaxNode& b) {
  if (a.kind != b.kind || a.op != b.op || a.children.size() != b.children.size()) return false;
  switch (a.kind) {
    case Kind::kNumber:
      if (a.number != b.number) return false;
      break;
    case Kind::kLogical:
      if (a.logical != b.logical) return false;
      break;
    case Kind::kString:
      if (a.text != b.text) return false;
      break;
    case Kind::kName:
    case Kind::kCall:
      if (!platform::EqualsIgnoreCase(a.text, b.text)) return false;
      break;
    case Kind::kStar:
    case Kind::kUnary:
    case Kind::kBinary:
      break;
  }
  for (size_t i = 0; i < a.children.size(); ++i) {
    if (!SameTree(*a.children[i], *b.children[i])) return false;
  }
  return true;
}

// The terms of the conjunction at the top of `node`.
void CollectTerms(const SyntaxNode& node, std::vector<const SyntaxNode*>& terms) {
  if (node.kind == Kind::kBinary && node.op == TokenKind::kAnd) {
    CollectTerms(*node.children[0], terms);
    CollectTerms(*node.children[1], terms);
  } else {
    terms.push_back(&node);
  }
}

// Whether a comparison bounds the keys a term can be true for (every one but <>).
bool BoundsKeys(TokenKind op) {
  return IsComparison(op) && op != TokenKind::kNotEqual;
}

// The comparison with its sides swapped (a < b is b > a).
TokenKind Mirrored(TokenKind op) {
  switch (op) {
    case TokenKind::kLess:
      return TokenKind::kGreater;
    case TokenKind::kGreater:
      return TokenKind::kLess;
    case TokenKind::kLessEqual:
      return TokenKind::kGreaterEqual;
    case TokenKind::kGreaterEqual:
      return TokenKind::kLessEqual;
    default:
      return op;
  }
}

bool IsEquality(TokenKind op) {
  return op == TokenKind::kEqual || op == TokenKind::kExactEqual;
}

// An open tag whose key can serve a filter term, with its key expression parsed.
struct Candidate {
  std::shared_ptr<IndexOrder> order;
  SyntaxTree key;
};

std::vector<Candidate> UsableTags(const std::vector<std::shared_ptr<IndexOrder>>& orders) {
  std::vector<Candidate> usable;
  for (const std::shared_ptr<IndexOrder>& order : orders) {
    const IndexTag& tag = order->Tag();
    if (tag.HasCondition()) continue;
    if (order->KeepsFirstOfEachKey()) continue;
    std::vector<SyntaxTree> parts = ParseParts(tag.Definition().expression);
    if (parts.size() != 1) continue;
    usable.push_back({order, std::move(parts.front())});
  }
  return usable;
}

// A term's key side, compiled, and its constant side, compiled (kept, as the value's text lies
// in it) and computed.
struct ConstantSide {
  NodePtr key;
  NodePtr constant;
  Value value;
};

std::optional<ConstantSide> ComputeConstant(const SyntaxNode& keySide, const SyntaxNode& constant,
                                            const ExpressionSchema& schema) {
  ConstantSide side{CompileTree(keySide, schema), CompileTree(constant, schema), {}};
  if (!side.constant->IsConstant() || side.constant->Type() != side.key->Type()) {
    return std::nullopt;
  }
  EvalContext context;
  side.constant->Eval(context, side.value);
  return side;
}

// The stored key bytes of the constant: a text cut to its own length (a prefix), or padded to
// the key's length when `padded`.
std::string StoredConstant(const ConstantSide& side, bool padded, const IndexTag& tag) {
  const bool isText = side.key->Type() == ValueType::kCharacter;
  const uint32_t width =
      !isText  ? 0
      : padded ? side.key->Width()
               : static_cast<uint32_t>(std::min<size_t>(side.value.text.size(), side.key->Width()));
  std::string bytes;
  AppendKeyBytes(side.key->Type(), side.value, width, side.key->CaseInsensitive(), bytes);
  tag.ToStored(bytes);
  return bytes;
}

// The stored keys a term `key op constant` admits.
KeyRange TermRange(TokenKind op, const std::string& stored, bool descending) {
  KeyRange range;
  if (IsEquality(op)) {
    range.RequirePrefix(stored);
    return range;
  }
  const bool upTo = op == TokenKind::kLess || op == TokenKind::kLessEqual;
  if (upTo != descending) {
    range.LowerUpper(stored);
  } else {
    range.RaiseLower(stored);
  }
  return range;
}

}  // namespace

std::optional<FilterPlan> PlanFilter(std::string_view filter, const ExpressionSchema& schema,
                                     const std::vector<std::shared_ptr<IndexOrder>>& orders) {
  const std::vector<Candidate> usable = UsableTags(orders);
  if (usable.empty()) return std::nullopt;
  const SyntaxTree tree = ParseExpression(filter);
  std::vector<const SyntaxNode*> terms;
  CollectTerms(*tree, terms);
  std::optional<FilterPlan> best;
  for (const SyntaxNode* term : terms) {
    if (term->kind != Kind::kBinary || !BoundsKeys(term->op)) continue;
    for (const Candidate& candidate : usable) {
      for (int side = 0; side < 2; ++side) {
        const SyntaxNode& keySide = *term->children[side];
        if (!SameTree(keySide, *candidate.key)) continue;
        const IndexTag& tag = candidate.order->Tag();
        const SyntaxNode& constant = *term->children[1 - side];
        const std::optional<ConstantSide> computed = ComputeConstant(keySide, constant, schema);
        if (!computed) continue;
        const TokenKind op = side == 0 ? term->op : Mirrored(term->op);
        const std::string stored = StoredConstant(*computed, false, tag);
        FilterPlan plan{candidate.order, TermRange(op, stored, tag.IsDescending()), {}, false};
        if (IsEquality(op)) {
          const bool isText = computed->key->Type() == ValueType::kCharacter;
          plan.equalKey = StoredConstant(*computed, true, tag);
          plan.equalKeyNeedsExact = isText && op == TokenKind::kEqual;
          return plan;
        }
        if (!best) best = std::move(plan);
      }
    }
  }
  return best;
}

}  // namespace engine
