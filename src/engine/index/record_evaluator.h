// Evaluates expressions over a table's records given as images: tags' keys and conditions,
// filters. Binds the image to an expression accessor (image_record_accessor.h) whose memo
// values are read from the table.
// Threads: one cursor's, under the API lock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/expr/image_record_accessor.h"
#include "engine/index/index_tag.h"
#include "engine/index/record_source.h"

namespace engine {

class RecordEvaluator {
 public:
  // `layout` and `source` must outlive the evaluator; `storedChars` is the character type the
  // table keeps its strings in.
  RecordEvaluator(const RecordLayout& layout, CharType storedChars, RecordSource& source);
  RecordEvaluator(const RecordEvaluator&) = delete;
  RecordEvaluator& operator=(const RecordEvaluator&) = delete;

  // Replaces `key` with the stored key in `tag` of record `recno` (image `image`). Returns
  // false when the record has no key in the tag (its condition fails); `key` then holds the
  // key it would have.
  bool KeyOf(IndexTag& tag, int64_t recno, bool deleted, const unsigned char* image,
             std::string& key);

  // Whether the logical expression `condition` holds for the record, with `exact` the
  // exactness of '=' between texts.
  bool Holds(Expression& condition, int64_t recno, bool deleted, const unsigned char* image,
             bool exact);

 private:
  RecordSource& source_;
  int64_t recno_ = 0;
  ImageRecordAccessor accessor_;
};

}  // namespace engine
