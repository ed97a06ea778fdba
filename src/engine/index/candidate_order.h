// Record-number order restricted to a known set of candidate records: what a cursor moving in
// natural order reads when its AOF has narrowed the records that can pass (through an index,
// filter_plan.h, or as the fixed set of a keyset AOF). Candidates are read a batch per
// statement: candidates that lie close together by one range read of their records (skipping
// the others, which costs less than a look-up each), scattered ones by their numbers.
// Threads: one cursor's, under the API lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/record_order.h"
#include "engine/storage/record_store.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/table_file.h"

namespace engine {

class CandidateOrder : public RecordOrder {
 public:
  // Candidates of the records of `file`, which must outlive the order.
  explicit CandidateOrder(TableFile& file) : file_(file) {}

  // Replaces the candidates (record numbers, ascending).
  void SetCandidates(std::vector<int64_t> candidates);
  const std::vector<int64_t>& Candidates() const { return candidates_; }

  void ReadBatch(std::optional<int64_t> from, const unsigned char* fromImage, Direction direction,
                 bool includeDeleted, size_t limit, RecordBatch& batch) override;
  int Compare(int64_t a, int64_t b) override { return a < b ? -1 : (a > b ? 1 : 0); }
  uint64_t Changes() const override { return changes_; }

 private:
  enum ReadKind { kRangeForward, kRangeBackward, kNumbersForward, kNumbersBackward, kReadKinds };

  // The statement of `kind`: records between two numbers, or up to kNumbersPerRead records by
  // number, in either direction.
  Statement& ReadStatement(ReadKind kind);
  // Adds the records of `chunk` (ascending, at most kNumbersPerRead) to the batch.
  void ReadChunk(const int64_t* chunk, size_t size, Direction direction, bool includeDeleted,
                 RecordBatch& batch);

  static constexpr size_t kNumbersPerRead = 32;
  // A chunk is read as a range when its records are at least this dense among the records
  // between its ends.
  static constexpr int64_t kRangeDensity = 8;

  TableFile& file_;
  std::vector<int64_t> candidates_;
  uint64_t changes_ = 0;
  std::array<std::unique_ptr<Statement>, kReadKinds> reads_;
};

}  // namespace engine
