/*
 * Compiles an index key expression part by part, recording each part's byte offset, the total key
 * length and the segments with their field names. It then encodes keys from records or from search
 * text. Compile parses the ';'-separated parts, compiles each against the schema and checks the
 * width limits. It splits each part at its top-level concatenations into segments and advances the
 * running length. Encode evaluates each part's root into the part's stored Value and appends its
 * key bytes. TextKey builds a search prefix from text alone, without any record.
 */
#include "engine/expr/key_expression.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/expr/compiler.h"
#include "engine/expr/date_text.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/key_encoding.h"
#include "engine/expr/operator_nodes.h"
#include "engine/expr/parser.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// The operands of the '+' concatenations at the top of `node`, left to right.
void CollectSegments(const Node& node, std::vector<const Node*>& segments) {
  // A concatenation recurses into both operands, so nested '+' in any grouping flattens left to
  // right.
  if (const auto operands = ConcatenationOperands(node)) {
    CollectSegments(*operands->first, segments);
    CollectSegments(*operands->second, segments);
  } else {
    segments.push_back(&node);
  }
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For example, "  ab " gives "ab", and text of only blanks gives empty text.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Empty text, trailing characters, infinities and NaN are all rejected, for example "1.5x" or
  // "inf".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

std::optional<bool> ParseLogical(std::string_view text) {
  text = Trim(text);
  // Words are compared case-insensitively after trimming, so " true " reads as true.
  for (const char* yes : {"T", "Y", ".T.", "TRUE"}) {
    if (platform::EqualsIgnoreCase(text, yes)) return true;
  }
  for (const char* no : {"F", "N", ".F.", "FALSE"}) {
    if (platform::EqualsIgnoreCase(text, no)) return false;
  }
  return std::nullopt;
}

// The value of a text key for a part of a type other than character.
std::optional<Value> ParseKeyValue(ValueType type, std::string_view text) {
  Value value;
  std::optional<int64_t> integer;
  switch (type) {
    case ValueType::kNumeric: {
      const std::optional<double> number = ParseNumber(text);
      if (!number) return std::nullopt;
      value.number = *number;
      return value;
    }
    case ValueType::kLogical: {
      const std::optional<bool> logical = ParseLogical(text);
      if (!logical) return std::nullopt;
      value.logical = *logical;
      return value;
    }
    // Date, time and time stamp text all take the integer path below.
    case ValueType::kDate:
      integer = ParseDateText(text);
      break;
    case ValueType::kTime:
      integer = ParseTimeText(text);
      break;
    case ValueType::kTimeStamp:
      integer = ParseTimeStampText(text);
      break;
    case ValueType::kCharacter:
      value.text = text;
      return value;
  }
  if (!integer) return std::nullopt;
  value.integer = *integer;
  return value;
}

}  // namespace

KeyExpression KeyExpression::Compile(std::string_view text, const ExpressionSchema& schema) {
  KeyExpression key;
  key.text_ = text;
  for (const SyntaxTree& tree : ParseParts(text)) {
    // The part's offset is the key length so far, which is where its bytes start.
    Part part{CompileTree(*tree, schema), key.length_, {}};
    const Node& root = *part.root;
    // Memo fields get kMaxTextWidth as their width, so any part holding one is rejected here.
    if (root.Width() >= kMaxTextWidth) {
      FailType("a memo value without a length limit cannot be part of an index key", tree->column);
    }
    // The sum is taken in 64 bits, so a huge width cannot wrap around and slip under the limit.
    if (uint64_t{key.length_} + root.Width() > ADS_MAX_KEY_LENGTH) {
      Fail(ADS_E_KEY_TOO_LONG, "the key of \"" + key.text_ + "\" is longer than " +
                                   std::to_string(ADS_MAX_KEY_LENGTH) + " bytes");
    }
    std::vector<const Node*> segments;
    CollectSegments(root, segments);
    // Segment offsets start at the part's offset and advance by each segment's width.
    uint32_t offset = key.length_;
    for (const Node* segment : segments) {
      const std::optional<size_t> field = segment->FirstField();
      key.segments_.push_back(KeySegment{offset, segment->Width(), segment->Type(),
                                         field ? schema.Field(*field).name : std::string()});
      offset += segment->Width();
    }
    key.length_ += root.Width();
    key.parts_.push_back(std::move(part));
  }
  return key;
}

void KeyExpression::Encode(RecordAccessor& record, std::string& key) {
  key.clear();
  // Each Part::value is reused across calls, so Encode is not const.
  EvalContext context{&record, true};
  for (Part& part : parts_) {
    part.root->Eval(context, part.value);
    AppendKeyBytes(part.root->Type(), part.value, part.root->Width(), part.root->CaseInsensitive(),
                   key);
  }
}

std::string KeyExpression::TextKey(std::string_view text) const {
  std::string key;
  const Node& first = *parts_.front().root;
  // A first part that is not character uses only that part: the whole text is one value and later
  // parts are ignored.
  if (first.Type() != ValueType::kCharacter) {
    const std::optional<Value> value = ParseKeyValue(first.Type(), text);
    if (!value) {
      Fail(ADS_E_INVALID_ARGUMENT, "the text key \"" + std::string(text) + "\" is not a " +
                                       ValueTypeName(first.Type()) + " value");
    }
    // A type that is not character uses its fixed width, and case folding does not apply.
    AppendKeyBytes(first.Type(), *value, first.Width(), false, key);
    return key;
  }
  for (const Part& part : parts_) {
    // The loop stops at the first part that is not character, or once the text is used up. Text
    // beyond all character parts is dropped.
    if (text.empty() || part.root->Type() != ValueType::kCharacter) break;
    const std::string_view piece = text.substr(0, part.root->Width());
    Value value;
    value.text = piece;
    // The piece's own length is passed as the width, so a short last piece is not padded and stays
    // a prefix. With widths 10 and 5, "SMITHJOHNSONX" gives "SMITHJOHNS" then "ONX", 13 bytes in
    // all.
    AppendKeyBytes(ValueType::kCharacter, value, static_cast<uint32_t>(piece.size()),
                   part.root->CaseInsensitive(), key);
    text.remove_prefix(piece.size());
  }
  return key;
}

}  // namespace engine
