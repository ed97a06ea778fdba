// Entry points for record locks.
#include "client_engine.h"
#include "engine/api/cursor_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/sql/result_cursor.h"

using engine::FindCursor;
using engine::RunCursorCall;

extern "C" {

uint32_t AdsLockRecord(AdsHandle cursor, uint32_t recordNumber) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    // A static cursor is a private copy of a statement's result: nothing to share, no locks.
    if (engine::IsStaticCursor(table)) engine::Fail(ADS_E_STATIC_CURSOR_LOCK);
    table.LockRecord(recordNumber);
  });
}

uint32_t AdsUnlockRecord(AdsHandle cursor, uint32_t recordNumber) {
  return RunCursorCall([&] { FindCursor(cursor).UnlockRecord(recordNumber); });
}

}  // extern "C"
