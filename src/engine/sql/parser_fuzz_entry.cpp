/*
 * Runs arbitrary bytes through script splitting, marker listing and engine-statement parsing, and
 * discards every result. The first EngineError ends the walk, and its code is the return value.
 */
#include "engine/sql/parser_fuzz_entry.h"

#include <string_view>

#include "engine/core/engine_error.h"
#include "engine/sql/engine_statement_parser.h"
#include "engine/sql/script_splitter.h"
#include "engine/sql/statement_parameters.h"

namespace engine {

uint32_t FuzzSqlScript(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const ScriptStatement& statement : SplitScript(text)) {
      MarkerNames(statement.tokens);
      ParseEngineStatement(statement.tokens);
    }
    return 0;
  } catch (const EngineError& error) {
    return error.Code();
  }
}

}  // namespace engine
