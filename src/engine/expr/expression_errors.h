// The failures of compiling an expression. Each throws EngineError (engine_error.h) whose text
// ends with "at column N", N the 1-based byte position in the expression text.
// Thread-safe: they only throw.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// ADS_E_EXPRESSION_SYNTAX: the text does not follow the grammar.
[[noreturn]] void FailSyntax(const std::string& problem, size_t column);

// ADS_E_EXPRESSION_TYPE: an operand's or argument's type does not fit its use.
[[noreturn]] void FailType(const std::string& problem, size_t column);

// ADS_E_FIELD_NOT_FOUND: a field name or alias the table does not have.
[[noreturn]] void FailUnknownName(const std::string& problem, size_t column);

}  // namespace engine
