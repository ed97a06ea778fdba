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
};

// The plan for the logical expression `filter` (which compiles against `schema`) over the
// tags `orders`; nothing when no term can use a tag. Equality terms are preferred.
std::optional<FilterPlan> PlanFilter(std::string_view filter, const ExpressionSchema& schema,
                                     const std::vector<std::shared_ptr<IndexOrder>>& orders);

}  // namespace engine
