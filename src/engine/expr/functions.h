// The functions of the expression language: their names, argument counts and the builders
// that check argument types and make the call's node.
//
// Text:    UPPER(c) LOWER(c) TRIM(c) RTRIM(c) LTRIM(c) ALLTRIM(c) → c;
//          SUBSTR(c, start[, count]) LEFT(c, n) RIGHT(c, n) → c (start counts from 1; start
//          below 1 is 1; counts beyond the text are cut to it);
//          STR(n[, length[, decimals]]) → c: n right-aligned in length (default 10) characters
//          with decimals (default 0) decimals, rounded; asterisks when it does not fit; length
//          and decimals are number constants, 1 ≤ length ≤ 255, 0 ≤ decimals < length;
//          VAL(c) → n: the number at the start of c after blanks (0 when none);
//          CHR(n) → c: the character of code n modulo 256.
// Dates:   DTOS(d) → "YYYYMMDD", DTOC(d) → "MM/DD/YYYY" (blanks for the empty date; a time
//          stamp gives its date); CTOD(c) → d, CTOT(c) → time, CTOTS(c) → time stamp (the
//          texts of date_text.h; text that is no date or time gives the empty value, and a
//          constant one is refused with ADS_E_INVALID_DATE when compiled);
//          YEAR(d) MONTH(d) DAY(d) → n (0 for the empty date; a time stamp gives its date's).
// Others:  EMPTY(x) → l: x is its type's empty value; IIF(l, a, b) → a or b (same type);
//          DELETED() → l; RECNO() → n; CONTAINS(c | *, condition) → l (contains_search.h).
// Names are matched without regard to case. Immutable tables; safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/expr/expression_schema.h"
#include "engine/expr/node.h"

namespace engine {

// A call being compiled: the function name as written, its column and its arguments
// (a null argument stands for '*').
struct CallSite {
  const ExpressionSchema* schema = nullptr;
  std::string_view name;
  size_t column = 0;
  std::vector<NodePtr> arguments;
};

struct FunctionDef {
  const char* name;
  size_t minArguments;
  size_t maxArguments;
  bool starFirst;  // the first argument may be '*'
  // Checks the argument types (ADS_E_EXPRESSION_TYPE naming the column) and makes the node.
  NodePtr (*build)(CallSite& site);
};

// The function named `name`, or null.
const FunctionDef* FindFunction(std::string_view name);

// Helpers for the builders.
// Fails with ADS_E_EXPRESSION_TYPE unless argument `index` has type `type`.
void RequireArgumentType(const CallSite& site, size_t index, ValueType type);
// Fails unless argument `index` is a date or a time stamp.
void RequireDateArgument(const CallSite& site, size_t index);
// The value of argument `index`, which must be a numeric constant.
double ConstantNumberArgument(const CallSite& site, size_t index);

// The builders, by family (text_functions.cpp, date_functions.cpp, other_functions.cpp,
// contains_function.cpp).
NodePtr BuildUpper(CallSite& site);
NodePtr BuildLower(CallSite& site);
NodePtr BuildTrim(CallSite& site);
NodePtr BuildLeftTrim(CallSite& site);
NodePtr BuildAllTrim(CallSite& site);
NodePtr BuildSubstr(CallSite& site);
NodePtr BuildLeft(CallSite& site);
NodePtr BuildRight(CallSite& site);
NodePtr BuildStr(CallSite& site);
NodePtr BuildVal(CallSite& site);
NodePtr BuildChr(CallSite& site);
NodePtr BuildDtos(CallSite& site);
NodePtr BuildDtoc(CallSite& site);
NodePtr BuildCtod(CallSite& site);
NodePtr BuildCtot(CallSite& site);
NodePtr BuildCtots(CallSite& site);
NodePtr BuildYear(CallSite& site);
NodePtr BuildMonth(CallSite& site);
NodePtr BuildDay(CallSite& site);
NodePtr BuildEmpty(CallSite& site);
NodePtr BuildIif(CallSite& site);
NodePtr BuildDeleted(CallSite& site);
NodePtr BuildRecno(CallSite& site);
NodePtr BuildContains(CallSite& site);

}  // namespace engine
