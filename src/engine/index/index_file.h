// A file that holds index tags, as one cursor sees it.
//
// The structural index is part of the table file (schema "main" of the cursor's connection).
// An extra index file is a SQLite file of its own, which the cursor attaches to its table
// file's connection under a schema name of its own, so that a record write and its keys in
// every open file are one transaction. Both kinds keep their tags the same way:
//
//   index_tags(number INTEGER PRIMARY KEY, name TEXT NOT NULL, expression TEXT NOT NULL,
//              condition TEXT NOT NULL, options INTEGER NOT NULL)
//       one row per tag, in order of creation (the structural index's table is created with
//       its first tag)
//   keys_<number>   the keys of tag <number> (key_table.h)
//
// An extra index file also carries the SQLite application_id 0x44424931 ("DBI1"),
// user_version 1 and
//   index_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID
//       "table_identity"  the identity of the table it indexes (index_stamps.h)
//       "data_version"    the table's data version that its keys reflect
// A file whose data version differs from its table's is stale and must be rebuilt before use.
//
// Threads: used with its cursor under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/index_tag.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/table_file.h"

namespace engine {

struct StoredTag {
  int64_t number = 0;
  TagDefinition definition;
};

class IndexFile {
 public:
  // The structural index of `table`.
  explicit IndexFile(TableFile& table);

  // Attaches the extra index file `path` to the connection of `table` as `schema`. Fails with
  // ADS_E_PATH_NOT_FOUND when there is no such file, ADS_E_NOT_A_TABLE when it is not an index
  // file of this engine, ADS_E_INDEX_FILE_MISMATCH when it indexes another table (identity
  // `tableIdentity`); nothing stays attached then.
  IndexFile(TableFile& table, std::string path, std::string schema, std::string_view tableIdentity);

  // Detaches an extra file. REQUIRES: no statement on it is open (key tables closed).
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Creates the extra index file `path`, without tags, for the table of identity
  // `tableIdentity`, reflecting its data version `dataVersion`. Fails with ADS_E_TABLE_EXISTS
  // when anything exists at path; leaves nothing behind on failure.
  static void CreateExtra(const std::string& path, std::string_view tableIdentity,
                          int64_t dataVersion);

  bool IsStructural() const { return schema_ == "main"; }
  // The connection the file is open on (the table file's).
  sqlite3* Connection() const { return table_.Db(); }
  // The file's path (the table file's for the structural index).
  const std::string& Path() const { return path_; }
  const std::string& Schema() const { return schema_; }

  // The tags recorded in the file, in order of creation.
  std::vector<StoredTag> ReadTags();
  // Records a new tag and creates its empty key table; returns its number.
  // REQUIRES: in a write transaction.
  int64_t AddTag(const TagDefinition& definition);
  // Removes tag `number` and its key table. REQUIRES: in a write transaction.
  void RemoveTag(int64_t number);
  // The schema-qualified name of tag `number`'s key table.
  std::string KeyTableName(int64_t number) const;

  // The data version of the table that an extra file's keys reflect; nothing for the
  // structural index, which is always current.
  std::optional<int64_t> DataVersion();
  // Records that the keys reflect `version`. REQUIRES: an extra file, in a write transaction.
  void SetDataVersion(int64_t version);

  // The page size of the file in bytes.
  uint32_t PageSize();

 private:
  void Verify(std::string_view tableIdentity);
  bool HasTagList();

  TableFile& table_;
  std::string path_;
  std::string schema_;
  // Prepared when first used (every write of a table with extra files uses them).
  std::unique_ptr<Statement> read_version_;
  std::unique_ptr<Statement> write_version_;
};

}  // namespace engine
