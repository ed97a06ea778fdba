/*
 * Prepares each statement on the table file's connection once, in the constructor; each call then
 * takes its statement through StatementUse, binds parameters, steps and reads columns. The
 * `deleted <= ?` form lets one statement serve both cases: bound 1 it keeps rows flagged 0 or 1,
 * as SetDeleted writes them, and bound 0 it keeps only live rows. The last record number is
 * obtained through the TableFile. Inserts report each new number back to it.
 */
#include "engine/storage/record_store.h"

#include <limits>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

RecordStore::RecordStore(TableFile& file)
    : file_(file),
      read_(file.Db(), "SELECT deleted, image FROM records WHERE recno = ?", file.Path()),
      forward_(file.Db(),
               "SELECT recno, deleted, image FROM records WHERE recno > ?1 AND deleted <= ?2 "
               "ORDER BY recno LIMIT ?3",
               file.Path()),
      backward_(file.Db(),
                "SELECT recno, deleted, image FROM records WHERE recno < ?1 AND deleted <= ?2 "
                "ORDER BY recno DESC LIMIT ?3",
                file.Path()),
      last_(file.Db(), "SELECT max(recno) FROM records", file.Path()),
      count_all_(file.Db(), "SELECT count(*) FROM records", file.Path()),
      count_live_(file.Db(), "SELECT count(*) FROM records WHERE deleted = 0", file.Path()),
      count_up_to_(file.Db(), "SELECT count(*) FROM records WHERE recno <= ?1 AND deleted <= ?2",
                   file.Path()),
      insert_(file.Db(),
              "INSERT INTO records(recno, deleted, image) VALUES (?, 0, ?) ON CONFLICT DO NOTHING",
              file.Path()),
      update_(file.Db(), "UPDATE records SET image = ? WHERE recno = ?", file.Path()),
      set_deleted_(file.Db(), "UPDATE records SET deleted = ? WHERE recno = ?", file.Path()) {}

// The image is copied out because column bytes are valid only until the statement is stepped again
// or reset.
bool RecordStore::Read(int64_t recno, bool& deleted, std::string& bytes) {
  StatementUse use(read_);
  use->BindInt(1, recno);
  if (!use->Step()) return false;
  deleted = use->ColumnInt(0) != 0;
  bytes.assign(use->ColumnBytes(1));
  return true;
}

// Without `from`, the bound start is the lowest int64 going forward or the highest going backward,
// so every record number passes the strict comparison. Example: from 10, backward, limit 3 yields
// 9, 8, 7 when they are live. A limit of 0 gives an empty batch. batch.Add copies each row's
// bytes, so they outlive the step.
void RecordStore::ReadBatch(std::optional<int64_t> from, Direction direction, bool includeDeleted,
                            size_t limit, RecordBatch& batch) {
  batch.Clear();
  const bool forward = direction == Direction::kForward;
  StatementUse use(forward ? forward_ : backward_);
  const int64_t start = from.value_or(forward ? std::numeric_limits<int64_t>::min()
                                              : std::numeric_limits<int64_t>::max());
  use->BindInt(1, start);
  use->BindInt(2, includeDeleted ? 1 : 0);
  use->BindInt(3, static_cast<int64_t>(limit));
  while (use->Step())
    batch.Add(use->ColumnInt(0), use->ColumnInt(1) != 0, use->ColumnBytes(2));
}

// The lambda runs the max() query only when TableFile asks for it. On an empty table max() yields
// NULL, which ColumnInt reads as 0.
int64_t RecordStore::LastRecordNumber() {
  return file_.LastRecordNumber([this] {
    StatementUse use(last_);
    return use->Step() ? use->ColumnInt(0) : int64_t{0};
  });
}

int64_t RecordStore::Count(bool includeDeleted) {
  StatementUse use(includeDeleted ? count_all_ : count_live_);
  return use->Step() ? use->ColumnInt(0) : 0;
}

int64_t RecordStore::CountUpTo(int64_t recno, bool includeDeleted) {
  StatementUse use(count_up_to_);
  use->BindInt(1, recno);
  use->BindInt(2, includeDeleted ? 1 : 0);
  return use->Step() ? use->ColumnInt(0) : 0;
}

// ON CONFLICT DO NOTHING turns a taken record number into zero changed rows instead of a
// constraint error. That case becomes ADS_E_RECORD_LOCKED, and only a stored row is reported
// through NoteRecordAdded.
void RecordStore::Insert(int64_t recno, std::string_view bytes) {
  StatementUse use(insert_);
  use->BindInt(1, recno);
  use->BindBlob(2, bytes.data(), bytes.size());
  if (use->RunCountingChanges() == 0) {
    Fail(ADS_E_RECORD_LOCKED,
         file_.Path() + ": record " + std::to_string(recno) + " was appended by another user");
  }
  file_.NoteRecordAdded(recno);
}

// An unknown recno updates no row and raises no error; the same holds for SetDeleted.
void RecordStore::Update(int64_t recno, std::string_view bytes) {
  StatementUse use(update_);
  use->BindBlob(1, bytes.data(), bytes.size());
  use->BindInt(2, recno);
  use->Run();
}

void RecordStore::SetDeleted(int64_t recno, bool deleted) {
  StatementUse use(set_deleted_);
  use->BindInt(1, deleted ? 1 : 0);
  use->BindInt(2, recno);
  use->Run();
}

}  // namespace engine
