// The key an index handle builds from field values: AdsInitRawKey starts it with every field
// unset, the field setters given the index handle (AdsSetField, AdsSetFieldRaw, AdsSetEmpty)
// set fields of a scratch record, and AdsBuildRawKey makes the tag's key of that record.
//
// Build rule: the key expression's segments (key_expression.h) are taken in order up to the
// first one whose field was not set; the key is cut after the last segment taken. When the last
// segment taken reads a Character or CIString field that was given a shorter text than its
// length, the key is cut after that text instead, so the key is a prefix that matches every
// value beginning with the text (seeks and scopes treat a shorter key as a prefix). A segment
// that names no field counts as set.
//
// Threads: one index handle's, under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/index_tag.h"
#include "engine/index/record_evaluator.h"
#include "engine/storage/record_layout.h"

namespace engine {

class RawKey {
 public:
  // A key over records of `layout` whose strings are kept in `storedChars`; callers give
  // strings in ANSI.
  RawKey(const RecordLayout& layout, CharType storedChars);

  // Unsets every field.
  void Init();

  // Set field `index` (0-based) from its text form, from its record-image bytes (length must
  // be the field's), or to its empty value. Fail as the cursor's setters do, with
  // ADS_E_FIELD_TYPE for memo and blob fields; nothing changes then.
  void SetText(size_t index, std::string_view text);
  void SetRaw(size_t index, std::string_view bytes);
  void SetEmpty(size_t index);

  // The key of `tag` by the build rule above.
  std::string Build(IndexTag& tag, RecordEvaluator& evaluator);

 private:
  void RequireKeyField(size_t index) const;
  // The number of leading bytes of the key to keep.
  size_t KeptLength(const IndexTag& tag) const;

  const RecordLayout& layout_;
  CharType stored_chars_;
  std::vector<unsigned char> image_;
  // Per field: unset, or the length of the text it was given (the field's length for values
  // not given as text).
  std::vector<std::optional<size_t>> given_;
};

}  // namespace engine
