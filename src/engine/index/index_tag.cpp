/*
 * Compiles a tag definition's key expression and optional condition against a record layout, and
 * turns records into stored keys. KeyOf encodes the key, inverts it for a descending tag and then
 * evaluates the condition. TextKey applies the same inversion to a text key, so both come out in
 * the stored memcmp order.
 */
#include "engine/index/index_tag.h"

#include "client_engine.h"
#include "engine/expr/image_record_accessor.h"
#include "engine/expr/key_encoding.h"
#include "engine/expr/lexer.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// True when the expression text calls RECNO().
bool CallsRecordNumber(std::string_view text) {
  // Works on tokens: it looks for an identifier RECNO, in any case, directly followed by a left
  // parenthesis. The loop stops one token short of the end because each step also looks at the
  // next token.
  const std::vector<Token> tokens = Tokenize(text);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::kIdentifier &&
        platform::EqualsIgnoreCase(tokens[i].text, "RECNO") &&
        tokens[i + 1].kind == TokenKind::kLeftParen) {
      return true;
    }
  }
  return false;
}

std::optional<Expression> CompileCondition(const std::string& condition,
                                           const ExpressionSchema& schema) {
  // An empty condition compiles to nothing, so KeyOf admits every record.
  if (condition.empty()) return std::nullopt;
  return Expression::CompileLogical(condition, schema);
}

}  // namespace

IndexTag::IndexTag(TagDefinition definition, const RecordLayout& layout,
                   const std::vector<std::string>& aliases)
    : definition_(std::move(definition)),
      key_(KeyExpression::Compile(definition_.expression, SchemaOfLayout(layout, aliases))),
      condition_(CompileCondition(definition_.condition, SchemaOfLayout(layout, aliases))),
      reads_record_number_(CallsRecordNumber(definition_.expression) ||
                           CallsRecordNumber(definition_.condition)) {}

bool IndexTag::IsDescending() const {
  return (definition_.options & ADS_INDEX_DESCENDING) != 0;
}

bool IndexTag::IsUnique() const {
  return (definition_.options & ADS_INDEX_UNIQUE) != 0;
}

bool IndexTag::KeyOf(RecordAccessor& record, std::string& key) {
  key_.Encode(record, key);
  ToStored(key);
  return !condition_ || condition_->IsTrue(record, true);
}

std::string IndexTag::TextKey(std::string_view text) const {
  std::string key = key_.TextKey(text);
  ToStored(key);
  return key;
}

void IndexTag::ToStored(std::string& key) const {
  if (IsDescending()) InvertKeyBytes(reinterpret_cast<unsigned char*>(key.data()), key.size());
}

}  // namespace engine
