// What a table cursor asks its owner before records change.
//
// A cursor opened through a data dictionary carries a guard that speaks for the dictionary:
// which kinds of change the connected user may make (the cursor refuses the others with
// ADS_E_PERMISSION_DENIED and reports them in its open options), what a new record starts
// with, and whether a change about to be stored or a delete about to be made keeps the
// dictionary's rules (the guard throws to refuse it). A cursor without a guard allows
// everything.
//
// Threads: used under the API lock, like the cursor.
#pragma once

#include "engine/storage/record_layout.h"

namespace engine {

class TableCursor;

enum class CursorChange { kInsert, kUpdate, kDelete };

class CursorGuard {
 public:
  virtual ~CursorGuard() = default;

  // Whether the cursor's user may make changes of this kind.
  virtual bool Allows(CursorChange change) const = 0;

  // Fills the values a new record starts with into `image`, which holds the null record.
  virtual void PrepareNewRecord(const RecordLayout& layout, unsigned char* image) const = 0;

  // Called before the cursor stores a pending insert or update, or deletes its current record;
  // throws to refuse the change, which then stays pending (or the record undeleted).
  virtual void BeforeStore(TableCursor& cursor, CursorChange change) = 0;
};

}  // namespace engine
