#include "engine/index/candidate_order.h"

#include <algorithm>

namespace engine {

void CandidateOrder::SetCandidates(std::vector<int64_t> candidates) {
  candidates_ = std::move(candidates);
  ++changes_;
}

void CandidateOrder::AddRecord(int64_t recno, bool includeDeleted, RecordBatch& batch) {
  bool deleted = false;
  if (store_.Read(recno, deleted, bytes_) && (includeDeleted || !deleted)) {
    batch.Add(recno, deleted, bytes_);
  }
}

void CandidateOrder::ReadBatch(std::optional<int64_t> from, const unsigned char*,
                               Direction direction, bool includeDeleted, size_t limit,
                               RecordBatch& batch) {
  batch.Clear();
  if (direction == Direction::kForward) {
    auto next = from ? std::upper_bound(candidates_.begin(), candidates_.end(), *from)
                     : candidates_.begin();
    for (; next != candidates_.end() && batch.Size() < limit; ++next)
      AddRecord(*next, includeDeleted, batch);
    return;
  }
  auto end =
      from ? std::lower_bound(candidates_.begin(), candidates_.end(), *from) : candidates_.end();
  while (end != candidates_.begin() && batch.Size() < limit)
    AddRecord(*--end, includeDeleted, batch);
}

}  // namespace engine
