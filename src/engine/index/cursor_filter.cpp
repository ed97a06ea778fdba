/*
 * Holds a cursor's AOF and plain filter, decides for each record whether it passes, and picks the
 * order that a natural-order move reads from. SetAof compiles and plans the new AOF before any
 * member changes. For keyset and fixed AOFs it also stores the matching records in candidates_.
 * Source then returns that set, an EqualKeyOrder for a planned equality key, or candidates_
 * refilled from the plan's key range whenever the read moment changes.
 */
#include "engine/index/cursor_filter.h"

#include <algorithm>

#include "engine/core/engine_error.h"
#include "engine/expr/cursor_exactness.h"
#include "engine/expr/image_record_accessor.h"

namespace engine {

namespace {

void RequireAofOptions(uint16_t options) {
  const uint16_t kind = options & (ADS_AOF_KEYSET | ADS_AOF_FIXED);
  const uint16_t resolution = options & (ADS_AOF_RESOLVE_IMMEDIATE | ADS_AOF_RESOLVE_DYNAMIC);
  const uint16_t known =
      ADS_AOF_KEYSET | ADS_AOF_FIXED | ADS_AOF_RESOLVE_IMMEDIATE | ADS_AOF_RESOLVE_DYNAMIC;
  // Refused: unknown bits, both kinds at once, or both resolutions at once. Options 0, a dynamic
  // AOF with no resolution bit, passes.
  if ((options & ~known) != 0 || kind == (ADS_AOF_KEYSET | ADS_AOF_FIXED) ||
      resolution == (ADS_AOF_RESOLVE_IMMEDIATE | ADS_AOF_RESOLVE_DYNAMIC)) {
    Fail(ADS_E_INVALID_ARGUMENT, "AOF options " + std::to_string(options));
  }
}

}  // namespace

CursorFilter::CursorFilter(TableFile& file, std::vector<std::string> aliases,
                           RecordEvaluator& evaluator, RecordSource& source, CursorIndexes& indexes)
    : layout_(file.Layout()),
      aliases_(std::move(aliases)),
      evaluator_(evaluator),
      source_(source),
      indexes_(indexes),
      candidates_(file) {}

Expression CursorFilter::Compile(std::string_view text) const {
  return Expression::CompileLogical(text, SchemaOfLayout(layout_, aliases_));
}

bool CursorFilter::Evaluate(Expression& expression, int64_t recno, bool deleted,
                            const unsigned char* image) {
  return evaluator_.Holds(expression, recno, deleted, image, CursorExactness(cursor_));
}

std::vector<int64_t> CursorFilter::MatchingRecords(Aof& aof) {
  std::vector<int64_t> matching;
  if (aof.plan) {
    bool deleted = false;
    // With a plan, only the records in its key range are read and evaluated; without one, every
    // record is.
    for (int64_t recno : aof.plan->order->RecordsIn(aof.plan->range)) {
      if (source_.ReadRecord(recno, deleted, image_) &&
          Evaluate(aof.expression, recno, deleted, image_.data())) {
        matching.push_back(recno);
      }
    }
    return matching;
  }
  source_.ForEachRecord([&](int64_t recno, bool deleted, const unsigned char* image) {
    if (Evaluate(aof.expression, recno, deleted, image)) matching.push_back(recno);
  });
  return matching;
}

void CursorFilter::SetAof(std::string_view text, uint16_t options, AdsHandle cursor) {
  RequireAofOptions(options);
  auto aof = std::make_unique<Aof>(
      Aof{std::string(text), Compile(text), options,
          PlanFilter(text, SchemaOfLayout(layout_, aliases_), indexes_.Orders())});
  // Set before MatchingRecords because Evaluate takes its exactness from cursor_.
  cursor_ = cursor;
  if (aof->IsFixedSet()) candidates_.SetCandidates(MatchingRecords(*aof));
  aof_ = std::move(aof);
  // Reset so that the next Source call reads the range candidates again for the new plan.
  candidates_moment_.reset();
}

void CursorFilter::SetPlain(std::string_view text, AdsHandle cursor) {
  auto plain = std::make_unique<Expression>(Compile(text));
  cursor_ = cursor;
  plain_ = std::move(plain);
  plain_text_ = std::string(text);
}

const std::string* CursorFilter::AofText() const {
  return aof_ != nullptr ? &aof_->text : nullptr;
}

const std::string* CursorFilter::PlainText() const {
  return plain_ != nullptr ? &plain_text_ : nullptr;
}

bool CursorFilter::ClearAof() {
  if (aof_ == nullptr) return false;
  aof_.reset();
  // Replacing the set with an empty list also advances the candidate order's change count.
  candidates_.SetCandidates({});
  candidates_moment_.reset();
  return true;
}

bool CursorFilter::ClearPlain() {
  if (plain_ == nullptr) return false;
  plain_.reset();
  plain_text_.clear();
  return true;
}

bool CursorFilter::Accepts(int64_t recno, bool deleted, const unsigned char* image) {
  if (aof_ != nullptr) {
    if (aof_->IsFixedSet()) {
      const std::vector<int64_t>& set = candidates_.Candidates();
      // Keyset and fixed AOFs first require membership in the set found by SetAof. A fixed AOF
      // then skips evaluation; a keyset AOF still evaluates the record.
      if (!std::binary_search(set.begin(), set.end(), recno)) return false;
    }
    const bool evaluated = (aof_->options & ADS_AOF_FIXED) == 0;
    if (evaluated && !Evaluate(aof_->expression, recno, deleted, image)) return false;
  }
  return plain_ == nullptr || Evaluate(*plain_, recno, deleted, image);
}

RecordOrder& CursorFilter::Source(RecordOrder& natural, const ReadMoment& moment) {
  if (aof_ == nullptr) return natural;
  if (aof_->IsFixedSet()) return candidates_;
  // A plan whose tag has been closed is made again from the tags open now, which may leave no plan
  // at all.
  if (aof_->plan && !aof_->plan->order->IsOpen()) {
    aof_->plan = PlanFilter(aof_->text, SchemaOfLayout(layout_, aliases_), indexes_.Orders());
    candidates_moment_.reset();
  }
  if (!aof_->plan) return natural;
  const FilterPlan& plan = *aof_->plan;
  // The equality shortcut needs exact comparison only when the plan says so. equal_key_ is pointed
  // at a new order or key only when it holds a different one.
  if (plan.equalKey && (!plan.equalKeyNeedsExact || CursorExactness(cursor_))) {
    if (!equal_key_.Holds(*plan.order, *plan.equalKey)) equal_key_.Set(plan.order, *plan.equalKey);
    return equal_key_;
  }
  // An empty candidates_moment_ never equals a moment, so the first call after a reset always
  // fills the list.
  if (candidates_moment_ != moment) {
    candidates_.SetCandidates(aof_->plan->order->RecordsIn(aof_->plan->range));
    candidates_moment_ = moment;
  }
  return candidates_;
}

}  // namespace engine
