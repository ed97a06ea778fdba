/*
 * Serves a cursor's record-number-order reads from a sorted list of candidate records instead of
 * the whole table. ReadBatch cuts the candidates after or before the starting point into chunks of
 * at most kNumbersPerRead. ReadChunk reads each chunk with one of four statements, which
 * ReadStatement prepares on first use and keeps in reads_.
 */
#include "engine/index/candidate_order.h"

#include <algorithm>

namespace engine {

void CandidateOrder::SetCandidates(std::vector<int64_t> candidates) {
  candidates_ = std::move(candidates);
  // Counted for each replacement, even by an equal list, and Changes() reports the count.
  ++changes_;
}

Statement& CandidateOrder::ReadStatement(ReadKind kind) {
  std::unique_ptr<Statement>& read = reads_[kind];
  if (read != nullptr) return *read;
  const bool forward = kind == kRangeForward || kind == kNumbersForward;
  std::string sql = "SELECT recno, deleted, image FROM main.records WHERE ";
  if (kind == kRangeForward || kind == kRangeBackward) {
    sql += "recno BETWEEN ?1 AND ?2 AND deleted <= ?3";
  } else {
    // The number form always has kNumbersPerRead parameters, so one prepared statement serves
    // chunks of any size up to that.
    sql += "recno IN (?1";
    for (size_t i = 2; i <= kNumbersPerRead; ++i)
      sql += ", ?" + std::to_string(i);
    sql += ") AND deleted <= ?" + std::to_string(kNumbersPerRead + 1);
  }
  sql += forward ? " ORDER BY recno" : " ORDER BY recno DESC";
  read = std::make_unique<Statement>(file_.Db(), sql.c_str(), file_.Path());
  return *read;
}

void CandidateOrder::ReadChunk(const int64_t* chunk, size_t size, Direction direction,
                               bool includeDeleted, RecordBatch& batch) {
  const bool forward = direction == Direction::kForward;
  // Example: 32 candidates from 100 to 300 span 201 records, within 32*8=256, so one range read is
  // made and the binary search drops the 169 others. The same count from 100 to 1000 spans 901 and
  // is read by numbers.
  const int64_t span = chunk[size - 1] - chunk[0] + 1;
  if (span <= static_cast<int64_t>(size) * kRangeDensity) {
    StatementUse use(ReadStatement(forward ? kRangeForward : kRangeBackward));
    use->BindInt(1, chunk[0]);
    use->BindInt(2, chunk[size - 1]);
    use->BindInt(3, includeDeleted ? 1 : 0);
    while (use->Step()) {
      const int64_t recno = use->ColumnInt(0);
      if (std::binary_search(chunk, chunk + size, recno)) {
        batch.Add(recno, use->ColumnInt(1) != 0, use->ColumnBytes(2));
      }
    }
    return;
  }
  StatementUse use(ReadStatement(forward ? kNumbersForward : kNumbersBackward));
  for (size_t i = 0; i < kNumbersPerRead; ++i)
    use->BindInt(static_cast<int>(i + 1), i < size ? chunk[i] : 0);
  use->BindInt(kNumbersPerRead + 1, includeDeleted ? 1 : 0);
  while (use->Step())
    batch.Add(use->ColumnInt(0), use->ColumnInt(1) != 0, use->ColumnBytes(2));
}

void CandidateOrder::ReadBatch(std::optional<int64_t> from, const unsigned char*,
                               Direction direction, bool includeDeleted, size_t limit,
                               RecordBatch& batch) {
  batch.Clear();
  const bool forward = direction == Direction::kForward;
  // The candidates after (forward) or before `from`.
  auto begin = candidates_.begin();
  auto end = candidates_.end();
  // Both bounds leave `from` itself out, and both need candidates_ in ascending order.
  if (from && forward) begin = std::upper_bound(candidates_.begin(), candidates_.end(), *from);
  if (from && !forward) end = std::lower_bound(candidates_.begin(), candidates_.end(), *from);
  // Each chunk asks for as many records as the batch still lacks (deleted ones may be left
  // out, so there may be more chunks).
  while (begin != end && batch.Size() < limit) {
    // Example: with limit 100, 90 records already in the batch and 50 candidates left, the chunk
    // size is min(32, 10, 50) = 10.
    const auto size = static_cast<size_t>(
        std::min<std::ptrdiff_t>(std::min(kNumbersPerRead, limit - batch.Size()), end - begin));
    if (forward) {
      ReadChunk(&*begin, size, direction, includeDeleted, batch);
      begin += static_cast<std::ptrdiff_t>(size);
    } else {
      // Backward, chunks are taken from the end toward begin, and the descending statement keeps
      // the batch in descending record order.
      end -= static_cast<std::ptrdiff_t>(size);
      ReadChunk(&*end, size, direction, includeDeleted, batch);
    }
  }
}

}  // namespace engine
