// Entry points for record locks.
#include "client_engine.h"
#include "engine/api/cursor_arguments.h"

using engine::FindCursor;
using engine::RunCursorCall;

extern "C" {

uint32_t AdsLockRecord(AdsHandle cursor, uint32_t recordNumber) {
  return RunCursorCall([&] { FindCursor(cursor).LockRecord(recordNumber); });
}

uint32_t AdsUnlockRecord(AdsHandle cursor, uint32_t recordNumber) {
  return RunCursorCall([&] { FindCursor(cursor).UnlockRecord(recordNumber); });
}

}  // extern "C"
