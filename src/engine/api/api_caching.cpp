// Entry points for the engine's caching hints and the show-deleted setting.
#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/storage/engine_settings.h"

using engine::RequireArgument;
using engine::RunCursorCall;

extern "C" {

// The count goes straight to SetReadAhead on the cursor found for this handle.
uint32_t AdsCacheRecords(AdsHandle cursor, uint16_t records) {
  return RunCursorCall([&] { engine::FindCursor(cursor).SetReadAhead(records); });
}

// The table count is ignored, and the body does nothing.
uint32_t AdsCacheOpenTables(uint16_t /*tables*/) {
  return RunCursorCall([] {});
}

// The cursor count is ignored, and the body does nothing.
uint32_t AdsCacheOpenCursors(uint16_t /*cursors*/) {
  return RunCursorCall([] {});
}

// Only the connection lookup runs, so the call checks the handle and closes nothing.
uint32_t AdsCloseCachedTables(AdsHandle connection) {
  return RunCursorCall([&] { engine::FindConnection(connection); });
}

// Any nonzero value turns the engine-wide show-deleted setting on; zero turns it off.
uint32_t AdsShowDeleted(uint16_t show) {
  return RunCursorCall([&] { engine::SetShowDeletedRecords(show != 0); });
}

uint32_t AdsGetDeleted(uint16_t* shown) {
  return RunCursorCall([&] {
    // The setting is reported as exactly 1 or 0, whatever nonzero value was passed to
    // AdsShowDeleted.
    RequireArgument(shown, "shown output");
    *shown = engine::ShowDeletedRecords() ? 1 : 0;
  });
}

}  // extern "C"
