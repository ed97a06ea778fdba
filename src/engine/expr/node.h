// The compiled form of an expression: a tree of typed nodes that evaluates itself over a
// record.
//
// Each node knows its value type, its width (for character values the greatest length it
// can produce; for other types the length of its key bytes, see key_encoding.h) and whether
// its text compares without regard to case (values of case-insensitive string fields and
// what is built from them). Nodes that produce new text keep it in their own buffer, which
// keeps its capacity between evaluations, so evaluation allocates nothing once warm.
// Not thread-safe: a tree is evaluated by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/expr/record_accessor.h"
#include "engine/expr/value.h"

namespace engine {

// Everything an evaluation reads besides the tree: the record, and whether '=' between texts
// is exact (see text_compare.h).
struct EvalContext {
  RecordAccessor* record = nullptr;
  bool exact = true;
};

// The longest text any node may be declared to produce; widths saturate here.
inline constexpr uint32_t kMaxTextWidth = 1u << 30;

class Node {
 public:
  Node(ValueType type, uint32_t width, bool caseInsensitive = false)
      : type_(type), width_(width), case_insensitive_(caseInsensitive) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  ValueType Type() const { return type_; }
  uint32_t Width() const { return width_; }
  bool CaseInsensitive() const { return case_insensitive_; }
  // True when the value depends on nothing but constants (and so may be computed once).
  bool IsConstant() const { return constant_; }
  // The first field (schema index) the node reads, in the order the text names them.
  std::optional<size_t> FirstField() const { return first_field_; }

  // Computes the node's value into out (the member its type names).
  virtual void Eval(EvalContext& context, Value& out) = 0;

 protected:
  // A node is constant until it reads the record (SetConstant(false)) or adopts a child that
  // is not constant. Children are adopted in the order the text names them.
  void SetConstant(bool constant) { constant_ = constant; }
  void SetFirstField(size_t field) { first_field_ = field; }
  void Adopt(const Node& child) {
    constant_ = constant_ && child.constant_;
    if (!first_field_) first_field_ = child.first_field_;
  }

 private:
  ValueType type_;
  uint32_t width_;
  bool case_insensitive_;
  bool constant_ = true;
  std::optional<size_t> first_field_;
};

using NodePtr = std::unique_ptr<Node>;

// a + b, saturating at kMaxTextWidth.
uint32_t AddWidths(uint32_t a, uint32_t b);

// The key width of a value of a non-character type.
uint32_t FixedWidth(ValueType type);

}  // namespace engine
