// How an AOF can use an index: the keys of one open tag that every record passing the filter
// must have.
//
// The filter's top-level conjunction (terms joined by .AND.) is searched for a comparison
// (= == < > <= >=) between an expression written like the whole key expression of an open tag
// and a constant. The tag must be usable for it: one part, no condition, and not a unique tag
// of a DBF table (those leave records out). The term gives a range of stored keys that holds
// every record for which the term can be true: for '=' the keys that begin with the
// constant's key (cut to the key's length), for '<' and '<=' the keys not after it, for '>'
// and '>=' the keys not before it (reversed for a descending tag). The range is deliberately
// generous: records in it are still evaluated, so the filter's answers never depend on the
// plan, and the generous range also covers non-exact '=' (a text that begins with the
// constant) and the padding of texts with blanks.
//
// An equality term also gives the one key every passing record has when '=' is exact (for
// '==' always; for non-character keys the range is that one key anyway): the constant padded
// to the key's length. Records of one key lie in record-number order in the tag, so natural
// order can then be read straight from the tag.
//
// Pure analysis; safe from any thread for distinct arguments.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/expr/expression_schema.h"
#include "engine/index/index_order.h"
#include "engine/index/key_range.h"

namespace engine {

struct FilterPlan {
  std::shared_ptr<IndexOrder> order;
  KeyRange range;
  // For an equality term: the stored key of passing records, and whether that holds only
  // while '=' between texts is exact.
  std::optional<std::string> equalKey;
  bool equalKeyNeedsExact = false;
};

// The plan for the logical expression `filter` (which compiles against `schema`) over the
// tags `orders`; nothing when no term can use a tag. Equality terms are preferred.
std::optional<FilterPlan> PlanFilter(std::string_view filter, const ExpressionSchema& schema,
                                     const std::vector<std::shared_ptr<IndexOrder>>& orders);

}  // namespace engine
