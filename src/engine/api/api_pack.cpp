// Entry point for packing a table.
#include "client_engine.h"
#include "engine/api/cursor_arguments.h"

extern "C" {

uint32_t AdsPackTable(AdsHandle cursor) {
  return engine::RunCursorCall([&] { engine::FindCursor(cursor).Pack(); });
}

}  // extern "C"
