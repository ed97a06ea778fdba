// Finding the cursor and the field that a table entry point is given.
//
// Table cursors live in the handle table under ADS_HANDLE_TABLE (and, for the live result
// cursors of SQL statements, ADS_HANDLE_SQL_CURSOR). Fields are named by text or by 1-based
// number passed in place of the name (ADS_FIELD). Threads: called under the API lock.
#pragma once

#include <cstddef>
#include <functional>

#include "client_engine.h"
#include "engine/api/api_call.h"
#include "engine/storage/table_cursor.h"

namespace engine {

// The cursor of a live table or SQL-cursor handle, or of the cursor an index handle belongs
// to; ADS_E_INVALID_HANDLE otherwise. The reference is valid while the handle lives.
TableCursor& FindCursor(AdsHandle handle);

// The 0-based index of the field named (or numbered) `field`; ADS_E_FIELD_NOT_FOUND when the
// cursor has no such field.
size_t FieldIndex(const TableCursor& cursor, const char* field);

// Runs body as RunApiCall does, without copying the body (no allocation per call).
template <typename Body>
uint32_t RunCursorCall(Body&& body) {
  return RunApiCall(std::ref(body));
}

}  // namespace engine
