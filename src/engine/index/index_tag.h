// An index tag: a named order of a table's records by a key expression.
//
// A tag is defined by its name, its key expression, an optional condition (a record whose
// condition is false has no key in the tag) and its options (ADS_INDEX_UNIQUE,
// ADS_INDEX_DESCENDING). Its keys are the KeyExpression's bytes (key_expression.h), inverted
// for a descending tag, so that memcmp order of the stored keys is always the tag's order.
// The keys themselves live in a key table (key_table.h) of the file that holds the tag
// (index_file.h).
//
// Unique tags: in ADT tables no two records that are not deleted may have the same key; in DBF
// tables only the first record (lowest number) of each key belongs to the tag.
//
// Threads: a tag evaluates compiled expressions, so one thread uses it at a time (the API
// lock).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expression.h"
#include "engine/expr/key_expression.h"
#include "engine/storage/record_layout.h"

namespace engine {

struct TagDefinition {
  std::string name;
  std::string expression;
  std::string condition;  // empty: every record has a key
  uint32_t options = 0;   // ADS_INDEX_* bits
};

class IndexTag {
 public:
  // Compiles the definition's expressions against `layout` (fields also named ALIAS->FIELD
  // for each of `aliases`). Fails as KeyExpression::Compile for the key and as
  // Expression::CompileLogical for the condition.
  IndexTag(TagDefinition definition, const RecordLayout& layout,
           const std::vector<std::string>& aliases);
  IndexTag(const IndexTag&) = delete;
  IndexTag& operator=(const IndexTag&) = delete;

  const TagDefinition& Definition() const { return definition_; }
  const std::string& Name() const { return definition_.name; }
  bool IsDescending() const;
  // True when the tag holds each key once (see the header comment for the two table kinds).
  bool IsUnique() const;
  bool HasCondition() const { return condition_.has_value(); }
  uint32_t KeyLength() const { return key_.Length(); }
  const std::vector<KeySegment>& Segments() const { return key_.Segments(); }
  // True when the key or the condition reads the record number (RECNO()), so that renumbering
  // records changes keys.
  bool ReadsRecordNumber() const { return reads_record_number_; }

  // Replaces `key` with the stored key of `record`. Returns false when the record fails the
  // condition and so has no key in the tag (`key` then holds the key it would have).
  bool KeyOf(RecordAccessor& record, std::string& key);

  // The stored key prefix that a text key (ADS_KEY_TEXT) stands for. Fails as
  // KeyExpression::TextKey.
  std::string TextKey(std::string_view text) const;

  // Turns key bytes in the tag's value order into stored bytes and back (inverted for a
  // descending tag, unchanged otherwise).
  void ToStored(std::string& key) const;

 private:
  TagDefinition definition_;
  KeyExpression key_;
  std::optional<Expression> condition_;
  bool reads_record_number_ = false;
};

}  // namespace engine
