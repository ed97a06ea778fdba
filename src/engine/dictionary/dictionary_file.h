/*
** A data dictionary file (".add"): one SQLite 3 database holding the catalogue of a database.
**
** On-disk layout (format version 1, PRAGMA user_version = 1). The file carries the SQLite
** application_id 0x44424431 ("DBD1"), distinct from the table files' "DBT1"; a file without it
** is not a dictionary of this engine and is refused, never written. Its tables:
**
**   dictionary_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID
**       "sealing_key"  the random key that seals recoverable secrets (dictionary_secrets.h)
**       "seal_texts"   1 when the dictionary was created encrypted: every text property is
**                      sealed, not only the secrets
**   objects(id INTEGER PRIMARY KEY, kind, namespace, parent, name)
**       one row per named object; kind is the ADS_OBJECT_* code (0 for the database itself,
**       always id 1); parent is the owning object (a table for its fields, indexes, index
**       files and triggers; a publication for its articles) or NULL; names are unique without
**       regard to case within (namespace, parent), where tables and views share one namespace
**       and users and groups another. Ids grow with creation, which gives the listing order.
**   properties(object, id, value) WITHOUT ROWID
**       property values by object and property id: 16-bit values as integers, texts as text,
**       sealed texts as blobs; negative ids are the engine's own (password hashes, counters).
**       A property without a row is not set.
**   memberships(user, user_group) WITHOUT ROWID
**   permissions(grantee, kind, object, bits)
**       ADS_PERMISSION_* bits a user or group holds on an object of kind `kind` (object NULL:
**       on the kind as a whole, for the create permission)
**   object_references(object, role, target) WITHOUT ROWID
**       objects that name other objects (a rule its tables and tags, an article its table,
**       a subscription its publication); role is the property id that reports the target.
**       A target cannot be deleted while referenced.
**
** Foreign keys are enforced: deleting an object deletes its children, properties,
** memberships and permissions with it.
**
** Crash behaviour: SQLite's rollback journal with full synchronisation. Every dictionary change
** runs in one write transaction (DictionaryTransaction), so after a crash the next opener finds the
** dictionary as it was before or after that change, never between. A new dictionary is built
** completely under a temporary name and then linked to its final name, which fails when the
** name exists, so creation never overwrites a file and never leaves a half-made dictionary.
**
** Threads: a DictionaryFile is one SQLite connection used by one thread at a time (the API
** lock). Any number of DictionaryFile objects, in one or many processes, may open one file.
*/
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/dictionary/dictionary_secrets.h"
#include "engine/storage/sqlite_statement.h"

namespace engine {

class DictionaryFile {
 public:
  // Creates the dictionary file `path` (an absolute native path whose folder exists) and
  // calls `populate` on it inside the creation transaction, then opens it. sealTexts seals
  // every text property. Fails with ADS_E_TABLE_EXISTS when anything exists at path,
  // ADS_E_PATH_NOT_FOUND when the folder does not, ADS_E_TABLE_READ_ONLY or
  // ADS_E_FILE_OPERATION when it cannot be written, or with what populate throws; nothing is
  // left behind on failure.
  static std::unique_ptr<DictionaryFile> Create(
      const std::string& path, bool sealTexts,
      const std::function<void(DictionaryFile&)>& populate);

  // Opens the existing dictionary file `path`. Fails with ADS_E_PATH_NOT_FOUND when there is
  // no file, ADS_E_NOT_A_TABLE when it is not a dictionary of this engine, ADS_E_TABLE_DAMAGED
  // when it is one but damaged; the file is never changed by a failed open.
  static std::unique_ptr<DictionaryFile> Open(const std::string& path);

  ~DictionaryFile();
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  sqlite3* Db() const { return db_; }
  // The file's absolute path.
  const std::string& Path() const { return path_; }
  // The folder holding the file, without a trailing separator.
  std::string Folder() const;
  // The absolute native path of a path given by a caller or recorded by the dictionary:
  // relative paths are taken in the dictionary's folder, names matched without regard to case.
  std::string AbsolutePath(std::string_view path) const;
  // How the dictionary records an absolute path: relative to its folder when inside it.
  std::string RecordedPath(const std::string& absolute) const;
  // True when every text property is sealed (the dictionary was created encrypted).
  bool SealsTexts() const { return seal_texts_; }
  const SecretSealer& Sealer() const { return *sealer_; }

  // A statement on this file; failures name the file.
  Statement Prepare(const char* sql) const { return Statement(db_, sql, path_); }

 private:
  DictionaryFile(sqlite3* db, std::string path);
  void Validate();
  void LoadInfo();

  sqlite3* db_;
  std::string path_;
  bool seal_texts_ = false;
  std::unique_ptr<SecretSealer> sealer_;
};

// One dictionary change: a write transaction on the dictionary file, begun IMMEDIATE (taking
// the file's write lock at once, so two writers queue instead of failing half-way) and rolled
// back when the object goes without Commit(), so a failing change leaves nothing behind.
class DictionaryTransaction {
 public:
  explicit DictionaryTransaction(DictionaryFile& file);
  ~DictionaryTransaction();
  DictionaryTransaction(const DictionaryTransaction&) = delete;
  DictionaryTransaction& operator=(const DictionaryTransaction&) = delete;

  // Makes the change durable; throws (and rolls back) when the commit fails.
  void Commit();

 private:
  DictionaryFile& file_;
  bool open_ = true;
};

}  // namespace engine
