/*
 * Turns operators into evaluating nodes: MakeUnaryOperator and MakeBinaryOperator check the
 * operand types, raise a type error when they do not fit, and otherwise pick one node class per
 * operation. Two-operand nodes derive from BinaryNode, which owns both children and the Value
 * slots they evaluate into, so one operand's value stays readable while the other is evaluated.
 * Every constructor adopts its children, so constant-ness and the first field read pass up the
 * tree in the order the text names them. ConcatenationOperands lets callers look inside a '+' text
 * concatenation after construction.
 */
#include "engine/expr/operator_nodes.h"

#include <cmath>
#include <string>

#include "engine/core/julian_date.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/text_compare.h"

namespace engine {

namespace {

// Gives one spelling per operator for type errors, so an operator written as the word AND or NOT
// is reported as .AND. or .NOT.; tokens not listed show as '?'.
const char* OperatorText(TokenKind op) {
  switch (op) {
    case TokenKind::kAnd:
      return ".AND.";
    case TokenKind::kOr:
      return ".OR.";
    case TokenKind::kNot:
      return ".NOT.";
    case TokenKind::kEqual:
      return "=";
    case TokenKind::kExactEqual:
      return "==";
    case TokenKind::kNotEqual:
      return "<>";
    case TokenKind::kLess:
      return "<";
    case TokenKind::kGreater:
      return ">";
    case TokenKind::kLessEqual:
      return "<=";
    case TokenKind::kGreaterEqual:
      return ">=";
    case TokenKind::kDollar:
      return "$";
    case TokenKind::kPlus:
      return "+";
    case TokenKind::kMinus:
      return "-";
    case TokenKind::kStar:
      return "*";
    case TokenKind::kSlash:
      return "/";
    default:
      return "?";
  }
}

// Never returns; the message names the operator and then the types of both operands, left first,
// at the operator's column.
[[noreturn]] void RefuseOperands(TokenKind op, const Node& left, const Node& right, size_t column) {
  FailType(std::string("operator '") + OperatorText(op) + "' cannot combine " +
               ValueTypeName(left.Type()) + " and " + ValueTypeName(right.Type()) + " values",
           column);
}

// A node with two operands whose values it evaluates into its own slots.
class BinaryNode : public Node {
 public:
  // The operands are taken by reference so that callers may read them in the same argument
  // list that hands them over.
  BinaryNode(ValueType type, uint32_t width, bool caseInsensitive, NodePtr&& left, NodePtr&& right)
      : Node(type, width, caseInsensitive), left_(std::move(left)), right_(std::move(right)) {
    // Left is adopted before right, so FirstField comes from the leftmost operand that reads a
    // field.
    Adopt(*left_);
    Adopt(*right_);
  }

  const Node& Left() const { return *left_; }
  const Node& Right() const { return *right_; }

 protected:
  // The reference points into this node's own slot and stays valid until the next EvalLeft;
  // evaluating the right side never touches it.
  const Value& EvalLeft(EvalContext& context) {
    left_->Eval(context, left_value_);
    return left_value_;
  }
  const Value& EvalRight(EvalContext& context) {
    right_->Eval(context, right_value_);
    return right_value_;
  }

 private:
  NodePtr left_;
  NodePtr right_;
  Value left_value_;
  Value right_value_;
};

class NotNode : public Node {
 public:
  explicit NotNode(NodePtr operand)
      : Node(ValueType::kLogical, FixedWidth(ValueType::kLogical)), operand_(std::move(operand)) {
    Adopt(*operand_);
  }
  // Evaluates the operand straight into out and flips it in place, so no slot is needed.
  void Eval(EvalContext& context, Value& out) override {
    operand_->Eval(context, out);
    out.logical = !out.logical;
  }

 private:
  NodePtr operand_;
};

class NegateNode : public Node {
 public:
  explicit NegateNode(NodePtr operand)
      : Node(ValueType::kNumeric, FixedWidth(ValueType::kNumeric)), operand_(std::move(operand)) {
    Adopt(*operand_);
  }
  void Eval(EvalContext& context, Value& out) override {
    operand_->Eval(context, out);
    out.number = -out.number;
  }

 private:
  NodePtr operand_;
};

class LogicalNode : public BinaryNode {
 public:
  LogicalNode(bool isAnd, NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kLogical, FixedWidth(ValueType::kLogical), false, std::move(left),
                   std::move(right)),
        is_and_(isAnd) {}

  // When the left value equals is_and_, it cannot decide the result, so the right side is
  // evaluated and its value returned; otherwise the left value is the answer. So .F. .AND. x gives
  // .F. and .T. .OR. x gives .T. without evaluating x.
  void Eval(EvalContext& context, Value& out) override {
    const bool left = EvalLeft(context).logical;
    out.logical = left == is_and_ ? EvalRight(context).logical : left;
  }

 private:
  bool is_and_;
};

// Orders with operator< alone, giving -1, 0 or 1; for bools false sorts before true.
template <typename T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

class ComparisonNode : public BinaryNode {
 public:
  // MakeBinaryOperator has already checked that both types are equal, so the left type stands for
  // both. The base is built first, so Left() and Right() are usable in these initializers.
  ComparisonNode(TokenKind op, NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kLogical, FixedWidth(ValueType::kLogical), false, std::move(left),
                   std::move(right)),
        op_(op),
        operands_(Left().Type()),
        ignore_case_(Left().CaseInsensitive() || Right().CaseInsensitive()) {
    // Text equality follows the exactness of each evaluation.
    if (operands_ == ValueType::kCharacter) SetConstant(false);
  }

  void Eval(EvalContext& context, Value& out) override {
    const Value& left = EvalLeft(context);
    const Value& right = EvalRight(context);
    out.logical = operands_ == ValueType::kCharacter ? CompareText(context, left, right)
                                                     : Decide(Order(left, right));
  }

 private:
  // '=' and '<>' follow the evaluation's exactness, while '==' is always exact. '<=' and '>='
  // first accept anything '=' would call equal; they, '<' and '>' then fall back to the ordered
  // result of CompareTexts.
  bool CompareText(const EvalContext& context, const Value& left, const Value& right) const {
    switch (op_) {
      case TokenKind::kEqual:
        return TextsEqual(left.text, right.text, context.exact, ignore_case_);
      case TokenKind::kExactEqual:
        return TextsEqual(left.text, right.text, true, ignore_case_);
      case TokenKind::kNotEqual:
        return !TextsEqual(left.text, right.text, context.exact, ignore_case_);
      case TokenKind::kLessEqual:
      case TokenKind::kGreaterEqual:
        if (TextsEqual(left.text, right.text, context.exact, ignore_case_)) return true;
        break;
      default:
        break;
    }
    return Decide(CompareTexts(left.text, right.text, ignore_case_));
  }

  // Texts never reach here. Every type other than numeric and logical falls to the default and is
  // ordered by its integer member.
  int Order(const Value& left, const Value& right) const {
    switch (operands_) {
      case ValueType::kNumeric:
        return ThreeWay(left.number, right.number);
      case ValueType::kLogical:
        return ThreeWay(left.logical, right.logical);
      default:
        return ThreeWay(left.integer, right.integer);
    }
  }

  // Maps a three-way order to the operator's truth; the default branch serves '>='. For example,
  // order -1 makes '<', '<=' and '<>' true.
  bool Decide(int order) const {
    switch (op_) {
      case TokenKind::kEqual:
      case TokenKind::kExactEqual:
        return order == 0;
      case TokenKind::kNotEqual:
        return order != 0;
      case TokenKind::kLess:
        return order < 0;
      case TokenKind::kGreater:
        return order > 0;
      case TokenKind::kLessEqual:
        return order <= 0;
      default:
        return order >= 0;
    }
  }

  TokenKind op_;
  ValueType operands_;
  // True when either side ignores case, so comparing such a field with a literal ignores case too.
  bool ignore_case_;
};

class OccursInNode : public BinaryNode {
 public:
  OccursInNode(NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kLogical, FixedWidth(ValueType::kLogical), false, std::move(left),
                   std::move(right)),
        ignore_case_(Left().CaseInsensitive() || Right().CaseInsensitive()) {}

  // The needle's view is taken before the right side runs. It stays usable because the right side
  // evaluates into a separate slot and a separate subtree.
  void Eval(EvalContext& context, Value& out) override {
    const std::string_view needle = EvalLeft(context).text;
    out.logical = TextOccursIn(needle, EvalRight(context).text, ignore_case_);
  }

 private:
  bool ignore_case_;
};

class ArithmeticNode : public BinaryNode {
 public:
  ArithmeticNode(TokenKind op, NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kNumeric, FixedWidth(ValueType::kNumeric), false, std::move(left),
                   std::move(right)),
        op_(op) {}

  // '/' takes the default branch. A zero divisor yields 0, so 7 / 0 gives 0. A NaN result, such as
  // infinity minus infinity, also becomes 0, while an infinite result passes through.
  void Eval(EvalContext& context, Value& out) override {
    const double left = EvalLeft(context).number;
    const double right = EvalRight(context).number;
    double result = 0;
    switch (op_) {
      case TokenKind::kPlus:
        result = left + right;
        break;
      case TokenKind::kMinus:
        result = left - right;
        break;
      case TokenKind::kStar:
        result = left * right;
        break;
      default:
        result = right == 0 ? 0 : left / right;
        break;
    }
    out.number = std::isnan(result) ? 0 : result;
  }

 private:
  TokenKind op_;
};

class ConcatenationNode : public BinaryNode {
 public:
  // The width is the sum of both operand widths, saturating at kMaxTextWidth; the result ignores
  // case if either operand does.
  ConcatenationNode(bool movesBlanks, NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kCharacter, AddWidths(left->Width(), right->Width()),
                   left->CaseInsensitive() || right->CaseInsensitive(), std::move(left),
                   std::move(right)),
        moves_blanks_(movesBlanks) {}

  bool MovesBlanks() const { return moves_blanks_; }

  // In the '-' form, "ab  " - "cd" keeps "ab", appends "cd" and then the 2 blanks, giving "abcd
  // ". An all-blank left text moves entirely to the end. buffer_ keeps its capacity, and out.text
  // views it until the next evaluation.
  void Eval(EvalContext& context, Value& out) override {
    std::string_view left = EvalLeft(context).text;
    const std::string_view right = EvalRight(context).text;
    size_t blanks = 0;
    if (moves_blanks_) {
      const size_t kept = left.find_last_not_of(' ') + 1;  // npos + 1 == 0
      blanks = left.size() - kept;
      left = left.substr(0, kept);
    }
    buffer_.assign(left).append(right).append(blanks, ' ');
    out.text = buffer_;
  }

 private:
  bool moves_blanks_;
  std::string buffer_;
};

// Julian days of 0001-01-01 and 9999-12-31, the range of dates the engine keeps.
constexpr int64_t kFirstDay = 1721426;
constexpr int64_t kLastDay = 5373484;

class DateShiftNode : public BinaryNode {
 public:
  // The date is the left operand unless dateOnRight; sign is +1 or -1.
  DateShiftNode(bool dateOnRight, int sign, NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kDate, FixedWidth(ValueType::kDate), false, std::move(left),
                   std::move(right)),
        date_on_right_(dateOnRight),
        sign_(sign) {}

  // An empty date (day 0) stays empty. The day count is truncated toward zero, so 1.9 shifts by 1.
  // A count that is NaN or larger in size than kLastDay is refused before the cast to int64_t,
  // which keeps the sum in range. A sum outside kFirstDay..kLastDay becomes 0; for example,
  // 2451545 + 10 gives 2451555.
  void Eval(EvalContext& context, Value& out) override {
    const Value& left = EvalLeft(context);
    const Value& right = EvalRight(context);
    const int64_t day = date_on_right_ ? right.integer : left.integer;
    const double days = std::trunc(date_on_right_ ? left.number : right.number);
    out.integer = 0;
    if (day == 0 || !(std::fabs(days) <= static_cast<double>(kLastDay))) return;
    const int64_t shifted = day + sign_ * static_cast<int64_t>(days);
    if (shifted >= kFirstDay && shifted <= kLastDay) out.integer = shifted;
  }

 private:
  bool date_on_right_;
  int sign_;
};

class DateDifferenceNode : public BinaryNode {
 public:
  DateDifferenceNode(NodePtr left, NodePtr right)
      : BinaryNode(ValueType::kNumeric, FixedWidth(ValueType::kNumeric), false, std::move(left),
                   std::move(right)) {}

  // Subtracts the raw day numbers, so later minus earlier is positive: 2451555 - 2451545 gives 10.
  void Eval(EvalContext& context, Value& out) override {
    const int64_t left = EvalLeft(context).integer;
    out.number = static_cast<double>(left - EvalRight(context).integer);
  }
};

bool Both(const NodePtr& left, const NodePtr& right, ValueType type) {
  return left->Type() == type && right->Type() == type;
}

// The checks run in order. Numbers combine arithmetically; texts concatenate, with '-' moving
// blanks; date ± number shifts the date; number + date shifts with the date on the right; date -
// date subtracts. Number - date and every other pair are refused.
NodePtr MakeAdditive(TokenKind op, NodePtr left, NodePtr right, size_t column) {
  constexpr ValueType kNumber = ValueType::kNumeric;
  constexpr ValueType kDate = ValueType::kDate;
  const bool plus = op == TokenKind::kPlus;
  if (Both(left, right, kNumber)) {
    return std::make_unique<ArithmeticNode>(op, std::move(left), std::move(right));
  }
  if (Both(left, right, ValueType::kCharacter)) {
    return std::make_unique<ConcatenationNode>(!plus, std::move(left), std::move(right));
  }
  if (left->Type() == kDate && right->Type() == kNumber) {
    return std::make_unique<DateShiftNode>(false, plus ? 1 : -1, std::move(left), std::move(right));
  }
  if (plus && left->Type() == kNumber && right->Type() == kDate) {
    return std::make_unique<DateShiftNode>(true, 1, std::move(left), std::move(right));
  }
  if (!plus && Both(left, right, kDate)) {
    return std::make_unique<DateDifferenceNode>(std::move(left), std::move(right));
  }
  RefuseOperands(op, *left, *right, column);
}

}  // namespace

// kNot needs a logical operand and every other op a numeric one. Unary '+' only checks the type
// and returns the operand itself, adding no node.
NodePtr MakeUnaryOperator(TokenKind op, NodePtr operand, size_t column) {
  const ValueType wanted = op == TokenKind::kNot ? ValueType::kLogical : ValueType::kNumeric;
  if (operand->Type() != wanted) {
    FailType(std::string("operator '") + OperatorText(op) + "' needs a " + ValueTypeName(wanted) +
                 " operand, not a " + ValueTypeName(operand->Type()) + " one",
             column);
  }
  if (op == TokenKind::kNot) return std::make_unique<NotNode>(std::move(operand));
  if (op == TokenKind::kMinus) return std::make_unique<NegateNode>(std::move(operand));
  return operand;
}

// The checks follow operator groups: .AND. and .OR. need two logicals, comparisons need two values
// of one type, '$' needs two texts, '+' and '-' go to MakeAdditive, and what remains ('*', '/')
// needs two numbers.
NodePtr MakeBinaryOperator(TokenKind op, NodePtr left, NodePtr right, size_t column) {
  if (op == TokenKind::kAnd || op == TokenKind::kOr) {
    if (!Both(left, right, ValueType::kLogical)) RefuseOperands(op, *left, *right, column);
    return std::make_unique<LogicalNode>(op == TokenKind::kAnd, std::move(left), std::move(right));
  }
  if (IsComparison(op)) {
    if (left->Type() != right->Type()) RefuseOperands(op, *left, *right, column);
    return std::make_unique<ComparisonNode>(op, std::move(left), std::move(right));
  }
  if (op == TokenKind::kDollar) {
    if (!Both(left, right, ValueType::kCharacter)) RefuseOperands(op, *left, *right, column);
    return std::make_unique<OccursInNode>(std::move(left), std::move(right));
  }
  if (op == TokenKind::kPlus || op == TokenKind::kMinus) {
    return MakeAdditive(op, std::move(left), std::move(right), column);
  }
  if (!Both(left, right, ValueType::kNumeric)) RefuseOperands(op, *left, *right, column);
  return std::make_unique<ArithmeticNode>(op, std::move(left), std::move(right));
}

// Answers only for '+' concatenations, since the '-' form's result is not the left text followed
// by the right. dynamic_cast yields null for every other node class.
std::optional<std::pair<const Node*, const Node*>> ConcatenationOperands(const Node& node) {
  const auto* concatenation = dynamic_cast<const ConcatenationNode*>(&node);
  if (concatenation == nullptr || concatenation->MovesBlanks()) return std::nullopt;
  return std::make_pair(&concatenation->Left(), &concatenation->Right());
}

}  // namespace engine
