/*
 * Resolves function names through a fixed table searched linearly without regard to case. The
 * table gives each function's argument-count range, whether '*' may come first, and the builder
 * that makes its node. The Require helpers and ConstantNumberArgument let builders check arguments
 * and report ADS_E_EXPRESSION_TYPE at the call's column. The message names the function as
 * written.
 */
#include "engine/expr/functions.h"

#include <string>

#include "engine/expr/expression_errors.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// TRIM and RTRIM share one builder, so they behave the same. CONTAINS is the only entry whose
// first argument may be '*'.
constexpr FunctionDef kFunctions[] = {
    {"UPPER", 1, 1, false, BuildUpper},      {"LOWER", 1, 1, false, BuildLower},
    {"TRIM", 1, 1, false, BuildTrim},        {"RTRIM", 1, 1, false, BuildTrim},
    {"LTRIM", 1, 1, false, BuildLeftTrim},   {"ALLTRIM", 1, 1, false, BuildAllTrim},
    {"SUBSTR", 2, 3, false, BuildSubstr},    {"LEFT", 2, 2, false, BuildLeft},
    {"RIGHT", 2, 2, false, BuildRight},      {"STR", 1, 3, false, BuildStr},
    {"VAL", 1, 1, false, BuildVal},          {"CHR", 1, 1, false, BuildChr},
    {"DTOS", 1, 1, false, BuildDtos},        {"DTOC", 1, 1, false, BuildDtoc},
    {"CTOD", 1, 1, false, BuildCtod},        {"CTOT", 1, 1, false, BuildCtot},
    {"CTOTS", 1, 1, false, BuildCtots},      {"YEAR", 1, 1, false, BuildYear},
    {"MONTH", 1, 1, false, BuildMonth},      {"DAY", 1, 1, false, BuildDay},
    {"EMPTY", 1, 1, false, BuildEmpty},      {"IIF", 3, 3, false, BuildIif},
    {"DELETED", 0, 0, false, BuildDeleted},  {"RECNO", 0, 0, false, BuildRecno},
    {"CONTAINS", 2, 2, true, BuildContains},
};

std::string Ordinal(size_t index) {
  // Counts from 1 in messages: index 0 is "argument 1".
  return "argument " + std::to_string(index + 1);
}

}  // namespace

const FunctionDef* FindFunction(std::string_view name) {
  for (const FunctionDef& def : kFunctions) {
    if (platform::EqualsIgnoreCase(def.name, name)) return &def;
  }
  return nullptr;
}

void RequireArgumentType(const CallSite& site, size_t index, ValueType type) {
  const ValueType actual = site.arguments[index]->Type();
  if (actual == type) return;
  // Example: "UPPER needs a character value as argument 1, not a numeric one".
  FailType(std::string(site.name) + " needs a " + ValueTypeName(type) + " value as " +
               Ordinal(index) + ", not a " + ValueTypeName(actual) + " one",
           site.column);
}

void RequireDateArgument(const CallSite& site, size_t index) {
  const ValueType actual = site.arguments[index]->Type();
  if (actual == ValueType::kDate || actual == ValueType::kTimeStamp) return;
  FailType(std::string(site.name) + " needs a date or time stamp as " + Ordinal(index) +
               ", not a " + ValueTypeName(actual) + " value",
           site.column);
}

double ConstantNumberArgument(const CallSite& site, size_t index) {
  // The type is checked before constness, so a non-numeric argument is reported as a type
  // mismatch.
  RequireArgumentType(site, index, ValueType::kNumeric);
  Node& argument = *site.arguments[index];
  if (!argument.IsConstant()) {
    FailType(std::string(site.name) + " needs a number constant as " + Ordinal(index), site.column);
  }
  // A constant needs no record, so an empty context is enough to evaluate it while compiling.
  EvalContext context;
  Value value;
  argument.Eval(context, value);
  return value.number;
}

}  // namespace engine
