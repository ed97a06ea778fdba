/*
 * Builds a seek or scope key from field values set one at a time into a scratch record image,
 * without a real record. The setters write into image_ and record in given_ how much of each field
 * the caller supplied. Build evaluates the tag's key over that image and then shortens the key to
 * the length KeptLength works out from given_. Init, which the constructor calls, must run again
 * before a fresh key is set, because set fields stay set.
 */
#include "engine/index/raw_key.h"

#include <algorithm>
#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/storage/field_value.h"
#include "engine/storage/oem_charset.h"

namespace engine {

RawKey::RawKey(const RecordLayout& layout, CharType storedChars)
    : layout_(layout), stored_chars_(storedChars) {
  // Starts with a null record and every field unset, so a key built before any setter keeps zero
  // bytes.
  Init();
}

void RawKey::Init() {
  image_ = layout_.NullRecord();
  given_.assign(layout_.FieldCount(), std::nullopt);
}

void RawKey::RequireKeyField(size_t index) const {
  const FieldDescriptor& field = layout_.Field(index);
  if (IsBlobType(field.type)) {
    Fail(ADS_E_FIELD_TYPE, "column \"" + field.name + "\" cannot be part of an index key");
  }
}

void RawKey::SetText(size_t index, std::string_view text) {
  RequireKeyField(index);
  const FieldDescriptor& field = layout_.Field(index);
  // Only string fields of an OEM table are converted. The conversion works on a copy, so the
  // caller's text is left alone.
  if (stored_chars_ == kOemChars && IsStringType(field.type)) {
    std::string converted(text);
    AnsiToOem(converted.data(), converted.size());
    StoreFieldText(layout_, index, converted, image_.data());
  } else {
    StoreFieldText(layout_, index, text, image_.data());
  }
  // Records the caller's text length, capped at the field length. For example, a Character field
  // of length 10 given "AB" records 2, and given 12 characters records 10. Any other field type
  // records its full length.
  given_[index] =
      IsStringType(field.type) ? std::min<size_t>(text.size(), field.length) : field.length;
}

void RawKey::SetRaw(size_t index, std::string_view bytes) {
  RequireKeyField(index);
  const FieldDescriptor& field = layout_.Field(index);
  // The length check fails before the memcpy, so a wrong-sized value leaves the image and given_
  // unchanged.
  if (bytes.size() != field.length) {
    Fail(ADS_E_INVALID_ARGUMENT, "column \"" + field.name + "\" takes " +
                                     std::to_string(field.length) + " bytes, " +
                                     std::to_string(bytes.size()) + " given");
  }
  std::memcpy(image_.data() + field.offset, bytes.data(), bytes.size());
  given_[index] = field.length;
}

void RawKey::SetEmpty(size_t index) {
  RequireKeyField(index);
  layout_.ClearField(index, image_.data());
  given_[index] = layout_.Field(index).length;
}

size_t RawKey::KeptLength(const IndexTag& tag) const {
  size_t kept = 0;
  for (const KeySegment& segment : tag.Segments()) {
    // A segment that names no field is always taken, and kept moves to its end.
    if (segment.fieldName.empty()) {
      kept = segment.offset + segment.length;
      continue;
    }
    const std::optional<size_t> field = layout_.FindField(segment.fieldName);
    // Stops at the first segment whose field is unknown or unset and keeps only what earlier
    // segments reached, which is 0 when it is the first segment.
    if (!field || !given_[*field]) return kept;
    kept = segment.offset + segment.length;
    const size_t given = *given_[*field];
    // Worked example: a segment at offset 10 with length 8 over a string field given 3 characters
    // gives kept = 13. A later segment that is taken replaces this value.
    if (IsStringType(layout_.Field(*field).type) && given < segment.length) {
      kept = segment.offset + given;
    }
  }
  return kept;
}

std::string RawKey::Build(IndexTag& tag, RecordEvaluator& evaluator) {
  std::string key;
  // Evaluates as record 0, not deleted. The result of the tag's condition is ignored because key
  // is filled either way.
  evaluator.KeyOf(tag, 0, false, image_.data(), key);
  // The min keeps resize from lengthening a key that is shorter than the kept length.
  key.resize(std::min(key.size(), KeptLength(tag)));
  return key;
}

}  // namespace engine
