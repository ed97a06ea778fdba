// An index handle: one tag of a cursor's open index files, the order in which the cursor moves
// when navigated through the handle, with the handle's scope and raw key.
//
// Moving through an index order visits the records that have a key in the tag, in key order
// (then record number), within the scope; the cursor applies its filters and deleted-record
// rules on top (table_cursor.h). A move that continues from the current record starts from its
// key: the key of a record handed out by the last read, else the key computed from the
// cursor's image, else the key stored for its number. A running seek narrows the range
// further for its own moves (NarrowedRange).
//
// Threads: used under the API lock, with its cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/handle_table.h"
#include "engine/index/index_file.h"
#include "engine/index/index_tag.h"
#include "engine/index/key_table.h"
#include "engine/index/raw_key.h"
#include "engine/index/record_evaluator.h"
#include "engine/index/record_source.h"
#include "engine/index/scope.h"
#include "engine/storage/record_order.h"

namespace engine {

class IndexOrder : public HandleObject, public RecordOrder {
 public:
  // Checks, before a read, that the tag's file reflects the table (rebuilding it if not).
  using FreshnessCheck = std::function<void(IndexFile& file)>;

  // The tag `number` of `file`, whose keys are read on the file's connection.
  IndexOrder(std::unique_ptr<IndexTag> tag, IndexFile& file, int64_t number,
             const RecordLayout& layout, CharType storedChars, RecordEvaluator& evaluator,
             RecordSource& source, FreshnessCheck freshness);
  IndexOrder(const IndexOrder&) = delete;
  IndexOrder& operator=(const IndexOrder&) = delete;

  // True for a unique tag of a DBF table, which holds only the first record of each key.
  bool KeepsFirstOfEachKey() const { return first_of_each_key_; }
  IndexTag& Tag() { return *tag_; }
  const IndexTag& Tag() const { return *tag_; }
  IndexFile& File() { return file_; }
  const IndexFile& File() const { return file_; }
  int64_t Number() const { return number_; }
  // The key table, for upkeep inside write transactions.
  KeyTable& Keys();
  // The key table for reading: the tag's file is made current first.
  KeyTable& CurrentKeys();
  Scope& Scopes() { return scope_; }
  RawKey& Key() { return raw_key_; }
  RecordEvaluator& Evaluator() { return evaluator_; }
  // The handle this order is registered under (0 until it is).
  AdsHandle Handle() const { return handle_; }
  void SetHandle(AdsHandle handle) { handle_ = handle; }

  // False once the order's file was closed.
  bool IsOpen() const { return keys_ != nullptr; }
  // Ends the order's use of its file: its statements are finalised and every later use fails
  // with ADS_E_INVALID_HANDLE. Called before the file is detached.
  void Close();

  // The keys that moves visit: the scope's, narrowed while a seek runs.
  KeyRange Range() const;
  // The place of record `recno` in the tag (its key, and its number); `image` is the record's
  // decrypted image or null when the cursor cannot read it. Valid until the order is used
  // again.
  const KeyEntry& PlaceOf(int64_t recno, const unsigned char* image);
  // The numbers of the records whose keys lie in `range`, ascending (deleted ones included).
  std::vector<int64_t> RecordsIn(const KeyRange& range);
  // Whether record `recno` (image `image`, decrypted) has a key in the tag within the range.
  bool Admits(int64_t recno, bool deleted, const unsigned char* image);

  // RecordOrder.
  void ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage, Direction direction,
                 bool includeDeleted, size_t limit, RecordBatch& batch) override;
  int Compare(int64_t a, int64_t b) override;
  uint64_t Changes() const override { return scope_.Changes() + narrowings_; }

  // Narrows the order's range to `range` while the object lives (a seek's moves).
  class NarrowedRange {
   public:
    NarrowedRange(IndexOrder& order, const KeyRange& range);
    ~NarrowedRange();
    NarrowedRange(const NarrowedRange&) = delete;
    NarrowedRange& operator=(const NarrowedRange&) = delete;

   private:
    IndexOrder& order_;
  };

 private:
  void RequireOpen() const;

  std::unique_ptr<IndexTag> tag_;
  IndexFile& file_;
  int64_t number_;
  bool first_of_each_key_;  // a unique tag of a DBF table
  std::unique_ptr<KeyTable> keys_;
  RecordEvaluator& evaluator_;
  RecordSource& source_;
  FreshnessCheck freshness_;
  Scope scope_;
  RawKey raw_key_;
  std::optional<KeyRange> narrowed_;
  uint64_t narrowings_ = 0;
  AdsHandle handle_ = 0;
  std::vector<KeyEntry> last_keys_;  // the entries of the last batch read
  KeyEntry place_;                   // a place PlaceOf computed
  KeyEntry from_;                    // where the current read starts
  std::string scratch_key_;
  std::vector<unsigned char> scratch_image_;
};

}  // namespace engine
