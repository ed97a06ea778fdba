// What the engine's own statements (procedures, table definitions, transaction control) run
// with: the statement's connection, its SQL session and its table options, and the values of
// the statement's parameters. Threads: used under the API lock.
#pragma once

#include <cstddef>

#include "client_engine.h"
#include "engine/sql/sql_session.h"
#include "engine/sql/statement_parameters.h"

namespace engine {

struct StatementContext {
  AdsHandle connection;
  SqlSession& session;
  TableOpenOptions tables;
  const StatementParameters& parameters;
  size_t firstParameter;  // the statement's first marker among the script's parameters
};

}  // namespace engine
