/*
 * Builds a static cursor by writing a result set into a temporary table file of its own and
 * opening an ordinary table cursor on it. ResultFile creates the file and opens a Writer, which
 * holds the connection, its record and blob stores and two clearing statements. It wraps that
 * connection in a SharedConnection, which the cursor gets through ReaderOptions, so reads and
 * writes share one connection. WriteRows replaces all the rows in one write transaction, and
 * TakeRows reuses it once CanTake allows.
 */
#include "engine/sql/result_cursor.h"

#include <vector>

#include "engine/index/cursor_filter.h"
#include "engine/index/cursor_indexes.h"
#include "engine/sql/sql_field_values.h"
#include "engine/sql/temporary_files.h"
#include "engine/storage/engine_settings.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/sqlite_transaction.h"

namespace engine {

// The connection the rows are written through, with its statements.
struct ResultFile::Writer {
  explicit Writer(const std::string& path)
      : file(TableFile::Open(path, false, true)),
        records(*file),
        blobs(*file),
        clear_records(file->Db(), "DELETE FROM records", path),
        clear_blobs(file->Db(), "DELETE FROM blobs", path) {
    ExecuteSql(file->Db(), "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", path);
  }

  std::shared_ptr<TableFile> file;
  RecordStore records;
  BlobStore blobs;
  // Empty the file's records and blob values (the tables of table_file.h).
  Statement clear_records;
  Statement clear_blobs;
  bool has_blobs = false;  // whether the rows written last have blob values
};

// Hands the cursor the writer's connection; the file takes part in no transaction.
class ResultFile::SharedConnection : public ConnectionFiles {
 public:
  explicit SharedConnection(std::shared_ptr<TableFile> file) : file_(std::move(file)) {}

  std::shared_ptr<TableFile> OpenFile(const std::string&, bool) override { return file_; }
  bool JoinWrite(TableFile&) override { return false; }
  bool HoldsTransactionLock(const TableFile&, int64_t) const override { return false; }
  // Nothing to keep: no transaction (the locks go with the descriptor).
  void KeepLocks(const std::string&, std::unique_ptr<TableLocks>, std::set<int64_t>) override {}
  void Attach(TableCursor&) override {}
  void Detach(TableCursor&) override {}

 private:
  std::shared_ptr<TableFile> file_;
};

ResultFile::ResultFile(const ResultSet& result) : path_(NewTemporaryPath(".adt")) {
  TableFile::Create(path_, ResultLayout(result), kAnsiChars);
  // A constructor that throws runs no destructor, so this block does the destructor's work itself:
  // it drops both holders of the connection and then removes the file.
  try {
    writer_ = std::make_unique<Writer>(path_);
    shared_ = std::make_shared<SharedConnection>(writer_->file);
    WriteRows(result);
  } catch (...) {
    shared_.reset();
    writer_.reset();
    RemoveTemporaryFile(path_);
    throw;
  }
}

ResultFile::~ResultFile() {
  // Both members hold the TableFile, so both are released before the file is removed.
  shared_.reset();
  writer_.reset();
  RemoveTemporaryFile(path_);
}

CursorOptions ResultFile::ReaderOptions() const {
  CursorOptions options;
  options.alias = "RESULT";
  options.exclusive = true;
  options.readOnly = true;
  options.files = shared_;
  return options;
}

void ResultFile::WriteRows(const ResultSet& result) {
  const RecordLayout& layout = writer_->file->Layout();
  WriteTransaction transaction(*writer_->file);
  StatementUse(writer_->clear_records)->Run();
  // The blob table is cleared only when the previous rows left values in it. On the first write
  // has_blobs is still false, and a newly created file holds none.
  if (writer_->has_blobs) StatementUse(writer_->clear_blobs)->Run();
  writer_->file->ForgetHeldState();
  std::vector<unsigned char> image;
  std::string blob;
  bool hasBlobs = false;
  int64_t recno = 0;
  for (const auto& row : result.rows) {
    ++recno;
    // Each row starts from a null record, so a column the loop does not store stays null.
    image = layout.NullRecord();
    for (size_t i = 0; i < row.size(); ++i) {
      blob.clear();
      StoreSqlValue(layout, i, row[i], image.data(), blob);
      if (blob.empty()) continue;
      // Blob values are keyed by record number and field number counted from 1. For example, row
      // 3's value in column index 1 is stored under (3, 2).
      writer_->blobs.Write(recno, static_cast<int64_t>(i + 1), blob);
      hasBlobs = true;
    }
    writer_->records.Insert(
        recno, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  }
  transaction.Commit();
  // The flag is set only after the commit succeeds, so a failed write keeps the earlier setting.
  writer_->has_blobs = hasBlobs;
  // Cursors drop records they read ahead before this write.
  NoteWrite();
}

StaticCursor::StaticCursor(const ResultSet& result)
    : ResultFile(result), TableCursor(ResultPath(), "the statement's result", ReaderOptions()) {}

bool StaticCursor::CanTake(const ResultSet& result) {
  return !Filters().IsActive() && Indexes().Orders().empty() &&
         Layout().HasSameFields(ResultLayout(result));
}

void StaticCursor::TakeRows(const ResultSet& result) {
  WriteRows(result);
  // After the rewrite the cursor stands before the first new row, not on a record of the old rows.
  GotoBof();
}

bool IsStaticCursor(const TableCursor& cursor) {
  return dynamic_cast<const StaticCursor*>(&cursor) != nullptr;
}

}  // namespace engine
