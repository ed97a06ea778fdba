/*
 * Reads and tests records in the order of one index tag. Its key table holds the stored keys, and
 * a freshness check runs on the file before keys are used. The key range is the scope's range,
 * narrowed while a NarrowedRange is alive. Batches start from a record's place, which is found
 * among the last batch's entries, computed from the record image or looked up in the key table.
 * Compare and Admits compute keys with the evaluator, so they also serve records whose stored keys
 * may be out of date.
 */
#include "engine/index/index_order.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

IndexOrder::IndexOrder(std::unique_ptr<IndexTag> tag, IndexFile& file, int64_t number,
                       const RecordLayout& layout, CharType storedChars, RecordEvaluator& evaluator,
                       RecordSource& source, FreshnessCheck freshness)
    : tag_(std::move(tag)),
      file_(file),
      number_(number),
      first_of_each_key_(tag_->IsUnique() && !layout.IsAdt()),
      keys_(std::make_unique<KeyTable>(file.Connection(), file.Path(), file.KeyTableName(number),
                                       first_of_each_key_)),
      evaluator_(evaluator),
      source_(source),
      freshness_(std::move(freshness)),
      raw_key_(layout, storedChars) {}

void IndexOrder::RequireOpen() const {
  if (keys_ == nullptr) Fail(ADS_E_INVALID_HANDLE, "the index " + tag_->Name() + " is closed");
}

KeyTable& IndexOrder::Keys() {
  RequireOpen();
  return *keys_;
}

// Runs freshness_ on the file before returning the keys; Keys() skips this check.
KeyTable& IndexOrder::CurrentKeys() {
  RequireOpen();
  freshness_(file_);
  return *keys_;
}

void IndexOrder::Close() {
  // After this, Keys and CurrentKeys fail with ADS_E_INVALID_HANDLE.
  keys_.reset();
}

KeyRange IndexOrder::Range() const {
  KeyRange range = scope_.Range();
  if (narrowed_) range.Intersect(*narrowed_);
  return range;
}

// The last batch's entries are tried first. Otherwise the key is computed from the image, or else
// read from the key table. With neither it stays empty, which sorts before every other key.
const KeyEntry& IndexOrder::PlaceOf(int64_t recno, const unsigned char* image) {
  for (const KeyEntry& entry : last_keys_) {
    if (entry.recno == recno) return entry;
  }
  place_.recno = recno;
  place_.key.clear();
  if (image != nullptr) {
    evaluator_.KeyOf(*tag_, recno, false, image, place_.key);
  } else if (const std::optional<std::string> stored = CurrentKeys().KeyOfRecord(recno)) {
    place_.key = *stored;
  }
  return place_;
}

std::vector<int64_t> IndexOrder::RecordsIn(const KeyRange& range) {
  return CurrentKeys().RecordsIn(range);
}

bool IndexOrder::Admits(int64_t recno, bool deleted, const unsigned char* image) {
  if (!evaluator_.KeyOf(*tag_, recno, deleted, image, scratch_key_)) return false;
  if (!Range().Contains(scratch_key_)) return false;
  // For a first-of-each-key tag, a record in range is admitted only if it is the one the key table
  // keeps for its key.
  return !first_of_each_key_ || CurrentKeys().IsFirstOfKey(scratch_key_, recno);
}

void IndexOrder::ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage,
                           Direction direction, bool includeDeleted, size_t limit,
                           RecordBatch& batch) {
  KeyTable& keys = CurrentKeys();
  if (from) {
    // The place is copied: reading replaces the entries it may come from.
    from_ = PlaceOf(*from, fromImage);
    keys.ReadBatch(&from_, direction, Range(), includeDeleted, limit, batch, &last_keys_);
  } else {
    keys.ReadBatch(nullptr, direction, Range(), includeDeleted, limit, batch, &last_keys_);
  }
}

int IndexOrder::Compare(int64_t a, int64_t b) {
  bool deleted = false;
  std::string keyA;
  // A record that cannot be read keeps an empty key, so it sorts first.
  if (source_.ReadRecord(a, deleted, scratch_image_)) {
    evaluator_.KeyOf(*tag_, a, deleted, scratch_image_.data(), keyA);
  }
  std::string keyB;
  if (source_.ReadRecord(b, deleted, scratch_image_)) {
    evaluator_.KeyOf(*tag_, b, deleted, scratch_image_.data(), keyB);
  }
  if (keyA != keyB) return keyA < keyB ? -1 : 1;
  // Equal keys are ordered by record number, as in the key table.
  return a < b ? -1 : (a > b ? 1 : 0);
}

// narrowings_ is bumped both when a range is set and when it is removed, so any change to Range()
// changes the count.
IndexOrder::NarrowedRange::NarrowedRange(IndexOrder& order, const KeyRange& range) : order_(order) {
  order_.narrowed_ = range;
  ++order_.narrowings_;
}

IndexOrder::NarrowedRange::~NarrowedRange() {
  order_.narrowed_.reset();
  ++order_.narrowings_;
}

}  // namespace engine
