// The filters of a cursor: an AOF (AdsSetAOF) and a plain filter (AdsSetFilter), either or both.
// A record the cursor reaches is visible only when it passes both; each is a logical
// expression evaluated on the record with the cursor's exactness of '=' (AdsSetExact22).
//
// AOF kinds (ADS_AOF_*): a dynamic AOF is evaluated on each record as it is reached; a keyset
// AOF fixes, when it is set, the records that match, and evaluates each again when it is
// reached (so changed records drop out, and records that come to match later do not join); a
// fixed AOF is the set found when it was set, not evaluated again. The resolution bits change
// nothing in the answers.
//
// Index use: an AOF whose conjunction compares a tag's key with a constant (filter_plan.h)
// narrows the records a move in natural order reads: to the records of the one key an
// equality demands (read from the tag as it is), or to the records in the term's key range
// (read again from the index whenever the table changed). They are still evaluated, so the
// answers are those of evaluation. Keyset and fixed AOFs narrow natural-order moves to
// their sets. Moves through an index evaluate every record of the index.
//
// Threads: one cursor's, under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_engine.h"
#include "engine/expr/expression.h"
#include "engine/index/candidate_order.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/equal_key_order.h"
#include "engine/index/filter_plan.h"
#include "engine/index/record_evaluator.h"
#include "engine/index/record_source.h"

namespace engine {

// The moment a cursor reads records at: its process's write count and the table file's change
// counter (record_batch reading in table_cursor.h). Candidates found at one moment stay valid
// while the moment is the same.
struct ReadMoment {
  uint64_t writes = 0;
  uint32_t fileChanges = 0;
  bool operator==(const ReadMoment&) const = default;
};

class CursorFilter {
 public:
  // Filters of the cursor on the table file `file` (fields also named ALIAS->FIELD for each of
  // `aliases`), whose records come from `source`, and whose tags are `indexes`.
  CursorFilter(TableFile& file, std::vector<std::string> aliases, RecordEvaluator& evaluator,
               RecordSource& source, CursorIndexes& indexes);
  CursorFilter(const CursorFilter&) = delete;
  CursorFilter& operator=(const CursorFilter&) = delete;

  // Sets the AOF (replacing one) with `options` (ADS_AOF_*), for the cursor handle `cursor`
  // (whose exactness applies). Fails with ADS_E_EXPRESSION_SYNTAX, ADS_E_EXPRESSION_TYPE,
  // ADS_E_FIELD_NOT_FOUND, ADS_E_INVALID_ARGUMENT for options that are no kind and resolution;
  // the filters are unchanged then.
  void SetAof(std::string_view text, uint16_t options, AdsHandle cursor);
  // Sets the plain filter (replacing one); fails as SetAof.
  void SetPlain(std::string_view text, AdsHandle cursor);
  // The texts; null when not set.
  const std::string* AofText() const;
  const std::string* PlainText() const;
  // Remove a filter; false when it was not set.
  bool ClearAof();
  bool ClearPlain();

  bool IsActive() const { return aof_ != nullptr || plain_ != nullptr; }
  // Whether record `recno` (image `image`, decrypted) passes the filters.
  bool Accepts(int64_t recno, bool deleted, const unsigned char* image);
  // The order a move in natural order (`natural`) reads from at `moment`: `natural` itself, or
  // the AOF's candidates in record-number order.
  RecordOrder& Source(RecordOrder& natural, const ReadMoment& moment);

 private:
  struct Aof {
    std::string text;
    Expression expression;
    uint16_t options;
    std::optional<FilterPlan> plan;
    bool IsFixedSet() const { return (options & (ADS_AOF_KEYSET | ADS_AOF_FIXED)) != 0; }
  };

  Expression Compile(std::string_view text) const;
  bool Evaluate(Expression& expression, int64_t recno, bool deleted, const unsigned char* image);
  // The records that pass `aof` now, ascending.
  std::vector<int64_t> MatchingRecords(Aof& aof);

  const RecordLayout& layout_;
  std::vector<std::string> aliases_;
  RecordEvaluator& evaluator_;
  RecordSource& source_;
  CursorIndexes& indexes_;
  AdsHandle cursor_ = 0;
  std::unique_ptr<Aof> aof_;
  std::unique_ptr<Expression> plain_;
  std::string plain_text_;
  // The AOF's set (keyset and fixed AOFs), or the records of its plan's key range.
  CandidateOrder candidates_;
  // The records of its plan's one key.
  EqualKeyOrder equal_key_;
  std::optional<ReadMoment> candidates_moment_;
  std::vector<unsigned char> image_;
};

}  // namespace engine
