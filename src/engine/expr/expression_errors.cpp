/*
 * Each public failure maps to its error code and goes through FailAt, which appends " at column N"
 * to the problem text before throwing via Fail.
 */
#include "engine/expr/expression_errors.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

[[noreturn]] void FailAt(uint32_t code, const std::string& problem, size_t column) {
  Fail(code, problem + " at column " + std::to_string(column));
}

}  // namespace

void FailSyntax(const std::string& problem, size_t column) {
  FailAt(ADS_E_EXPRESSION_SYNTAX, problem, column);
}

void FailType(const std::string& problem, size_t column) {
  FailAt(ADS_E_EXPRESSION_TYPE, problem, column);
}

void FailUnknownName(const std::string& problem, size_t column) {
  FailAt(ADS_E_FIELD_NOT_FOUND, problem, column);
}

}  // namespace engine
