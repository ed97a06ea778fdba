// The key expression of an index tag: what each record's key is, how long keys are and which
// fields the key's segments refer to.
//
// Parts and segments. A key expression is one or more parts separated by ';' at its top level
// (parts may have different types); each part is encoded on its own (key_encoding.h) and the
// key is the parts' bytes one after the other. A character part splits further into segments
// at the '+' concatenations at its top (parentheses do not matter: (A+B)+C and A+(B+C) have
// the segments A, B and C); every other part is one segment. A segment's field is the first
// field its text names, through any functions ("UPPER(NAME)" → NAME, "STR(NUM,5)" → NUM,
// "DTOS(D)" → D), or the empty text when it names none. Segment i occupies the bytes from its
// offset for its width: the widths of the segments before it added up. (A segment whose text
// can be shorter than its width, such as TRIM(NAME), moves the ones after it in actual keys;
// its offsets then describe the key of full-width values only.)
//
// Key length: the sum of the parts' widths: a character part the greatest length of its
// text, numeric 8, date 8, logical 1, time 4, time stamp 8.
//
// Evaluation uses exact '=' (keys do not depend on a cursor's setting).
// Threads: as Expression (one evaluation at a time).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expression_schema.h"
#include "engine/expr/node.h"
#include "engine/expr/record_accessor.h"

namespace engine {

struct KeySegment {
  uint32_t offset = 0;  // in the key, in bytes
  uint32_t length = 0;  // in bytes
  ValueType type = ValueType::kCharacter;
  std::string fieldName;  // as the schema spells it; empty when the segment names no field
};

class KeyExpression {
 public:
  // Compiles `text` against `schema`. Fails as Expression::Compile, with ADS_E_EXPRESSION_TYPE
  // for a part holding a memo value of unbounded length, and with ADS_E_KEY_TOO_LONG when the
  // key is longer than ADS_MAX_KEY_LENGTH bytes.
  static KeyExpression Compile(std::string_view text, const ExpressionSchema& schema);

  KeyExpression(KeyExpression&&) = default;
  KeyExpression& operator=(KeyExpression&&) = default;

  const std::string& Text() const { return text_; }
  // The length of every key in bytes (AdsGetKeyLength).
  uint32_t Length() const { return length_; }
  // AdsGetNumSegments and AdsGetSegmentFieldname.
  const std::vector<KeySegment>& Segments() const { return segments_; }

  // Replaces `key` with the key of `record` (Length() bytes).
  void Encode(RecordAccessor& record, std::string& key);

  // The raw key a text key (ADS_KEY_TEXT) stands for, to be used as a prefix of keys: for a
  // key starting with character parts, the text itself (in upper case for case-insensitive
  // parts), cut to those parts' length; otherwise the first part's key bytes of the text read
  // as a number, a date (date_text.h), a logical (T, F, Y, N, .T., .F., TRUE, FALSE), a time
  // or a time stamp. Fails with ADS_E_INVALID_ARGUMENT when the text is no such value.
  std::string TextKey(std::string_view text) const;

 private:
  struct Part {
    NodePtr root;
    uint32_t offset = 0;
    Value value;
  };

  KeyExpression() = default;

  std::string text_;
  std::vector<Part> parts_;
  std::vector<KeySegment> segments_;
  uint32_t length_ = 0;
};

}  // namespace engine
