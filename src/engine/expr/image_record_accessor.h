// A RecordAccessor over a record image of the storage layer (record_layout.h), so expressions
// read the fields of a table's records the way the engine stores them.
//
// Conversions: string fields of an OEM table are given in ANSI (as callers read them), an
// empty ADT string field (zero bytes) reads as blanks, DBF date text and compact dates become
// Julian days, numeric text becomes a number, ADT empty-value sentinels read as the type's
// empty value. Memo values are read through the MemoReader given at construction.
// Not thread-safe: one evaluation at a time; the image must stay valid while it is bound.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/expression_schema.h"
#include "engine/expr/record_accessor.h"
#include "engine/storage/record_layout.h"

namespace engine {

// The schema of the fields of `layout`, named also by `aliases` in ALIAS->FIELD.
ExpressionSchema SchemaOfLayout(const RecordLayout& layout, std::vector<std::string> aliases);

class ImageRecordAccessor : public RecordAccessor {
 public:
  // Replaces `out` with the value of memo field `field` of the bound record.
  using MemoReader = std::function<void(size_t field, std::string& out)>;

  // `layout` must outlive the accessor. `storedChars` is the character type the table keeps
  // its strings in. A null `memos` is allowed for tables without memo fields; reading a memo
  // without one fails with ADS_E_INTERNAL.
  ImageRecordAccessor(const RecordLayout& layout, CharType storedChars, MemoReader memos);
  ImageRecordAccessor(const ImageRecordAccessor&) = delete;
  ImageRecordAccessor& operator=(const ImageRecordAccessor&) = delete;

  // Points the accessor at the record `recno` whose image (layout.RecordLength() bytes) is
  // `image`.
  void Bind(const unsigned char* image, int64_t recno, bool deleted);

  std::string_view Text(size_t field) override;
  double Number(size_t field) override;
  int64_t Date(size_t field) override;
  bool Logical(size_t field) override;
  int64_t Time(size_t field) override;
  int64_t TimeStamp(size_t field) override;
  bool IsDeleted() override { return deleted_; }
  int64_t RecordNumber() override { return recno_; }

 private:
  const unsigned char* Place(size_t field) const { return image_ + layout_.Field(field).offset; }
  bool IsEmpty(size_t field) const { return layout_.IsFieldEmpty(field, image_); }

  const RecordLayout& layout_;
  const bool oem_;
  const MemoReader memos_;
  const std::string blanks_;          // as long as the longest field
  std::vector<std::string> buffers_;  // per field: memo values, converted strings
  const unsigned char* image_ = nullptr;
  int64_t recno_ = 0;
  bool deleted_ = false;
};

}  // namespace engine
