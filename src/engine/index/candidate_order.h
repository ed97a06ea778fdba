// Record-number order restricted to a known set of candidate records: what a cursor moving in
// natural order reads when its AOF has narrowed the records that can pass (through an index,
// filter_plan.h, or as the fixed set of a keyset AOF). Only the candidates are read, each by
// its number, so a scan costs one look-up per candidate instead of a read of every record.
// Threads: one cursor's, under the API lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/record_order.h"
#include "engine/storage/record_store.h"

namespace engine {

class CandidateOrder : public RecordOrder {
 public:
  // `store` must outlive the order.
  explicit CandidateOrder(RecordStore& store) : store_(store) {}

  // Replaces the candidates (record numbers, ascending).
  void SetCandidates(std::vector<int64_t> candidates);
  const std::vector<int64_t>& Candidates() const { return candidates_; }

  void ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage, Direction direction,
                 bool includeDeleted, size_t limit, RecordBatch& batch) override;
  int Compare(int64_t a, int64_t b) override { return a < b ? -1 : (a > b ? 1 : 0); }
  uint64_t Changes() const override { return changes_; }

 private:
  // Adds record `recno` to the batch when it exists and is wanted.
  void AddRecord(int64_t recno, bool includeDeleted, RecordBatch& batch);

  RecordStore& store_;
  std::vector<int64_t> candidates_;
  uint64_t changes_ = 0;
  std::string bytes_;
};

}  // namespace engine
