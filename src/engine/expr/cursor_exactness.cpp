/*
 * Keeps a process-wide set of the cursor handles whose '=' is inexact; a cursor missing from the
 * set counts as exact. Each update first drops the handles whose kind HandleTable reports as 0,
 * then adds or removes the given cursor.
 */
#include "engine/expr/cursor_exactness.h"

#include <set>

#include "engine/api/handle_table.h"

namespace engine {

namespace {

// The cursors whose '=' is not exact.
std::set<AdsHandle>& InexactCursors() {
  static std::set<AdsHandle> cursors;
  return cursors;
}

}  // namespace

bool CursorExactness(AdsHandle cursor) {
  return InexactCursors().count(cursor) == 0;
}

void SetCursorExactness(AdsHandle cursor, bool exact) {
  std::set<AdsHandle>& inexact = InexactCursors();
  std::erase_if(inexact,
                [](AdsHandle handle) { return HandleTable::Instance().KindOf(handle) == 0; });
  if (exact) {
    inexact.erase(cursor);
  } else {
    inexact.insert(cursor);
  }
}

}  // namespace engine
