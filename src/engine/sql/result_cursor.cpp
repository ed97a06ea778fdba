#include "engine/sql/result_cursor.h"

#include <vector>

#include "engine/sql/sql_field_values.h"
#include "engine/sql/temporary_files.h"
#include "engine/storage/blob_store.h"
#include "engine/storage/record_store.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_file.h"

namespace engine {

namespace {

// Writes the rows as records 1..n, in one transaction. The file is the engine's own and lives
// only as long as the cursor, so it is written without waiting for the disk.
void WriteRows(const std::string& path, const ResultSet& result, const RecordLayout& layout) {
  std::unique_ptr<TableFile> file = TableFile::Open(path, false, true);
  ExecuteSql(file->Db(), "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", path);
  RecordStore records(*file);
  BlobStore blobs(*file);
  WriteTransaction transaction(*file);
  std::vector<unsigned char> image;
  std::string blob;
  int64_t recno = 0;
  for (const auto& row : result.rows) {
    ++recno;
    image = layout.NullRecord();
    for (size_t i = 0; i < row.size(); ++i) {
      blob.clear();
      StoreSqlValue(layout, i, row[i], image.data(), blob);
      if (!blob.empty()) blobs.Write(recno, static_cast<int64_t>(i + 1), blob);
    }
    records.Insert(recno,
                   std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  }
  transaction.Commit();
}

CursorOptions StaticOptions() {
  CursorOptions options;
  options.alias = "RESULT";
  options.exclusive = true;
  options.readOnly = true;
  return options;
}

}  // namespace

ResultFile::ResultFile(const ResultSet& result) : path_(NewTemporaryPath(".adt")) {
  const RecordLayout layout = ResultLayout(result);
  TableFile::Create(path_, layout, kAnsiChars);
  try {
    WriteRows(path_, result, layout);
  } catch (...) {
    RemoveTemporaryFile(path_);
    throw;
  }
}

ResultFile::~ResultFile() {
  RemoveTemporaryFile(path_);
}

StaticCursor::StaticCursor(const ResultSet& result)
    : ResultFile(result), TableCursor(ResultPath(), "the statement's result", StaticOptions()) {}

bool IsStaticCursor(const TableCursor& cursor) {
  return dynamic_cast<const StaticCursor*>(&cursor) != nullptr;
}

}  // namespace engine
