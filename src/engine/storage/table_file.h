/*
** A table file: one SQLite 3 database holding everything of one table.
**
** On-disk layout (format version 1, PRAGMA user_version = 1). The file carries the SQLite
** application_id 0x44425431 ("DBT1"); a file without it is not ours and is refused, never
** written. Its tables:
**
**   table_info(name TEXT PRIMARY KEY, value) WITHOUT ROWID
**       "table_type"    1 NTX, 2 CDX (the two DBF types) or 3 ADT
**       "char_type"     1 ANSI or 2 OEM (code page 850 strings)
**       "last_autoinc"  the last auto-increment value handed out (never reused, not reset by
**                       pack)
**       "row_version"   the last row version handed out
**       "cipher_salt"   present only while the table is encrypted: the random salt of its key
**       "cipher_check"  present only while the table is encrypted: a value derived from the
**                       key that tells a wrong password at once
**   fields(number INTEGER PRIMARY KEY, name, type, length, decimals)
**       one row per field, numbered from 1 in record order; offsets follow from the lengths
**   records(recno INTEGER PRIMARY KEY, deleted INTEGER NOT NULL, image BLOB NOT NULL)
**       one row per record; recno is the 1-based record number, stable until a pack; deleted
**       is 0 or 1; image is the record image, or for an encrypted table the sealed image
**       (24-byte nonce, the image enciphered, 16-byte tag; see table_cipher.h)
**   blobs(recno INTEGER, field INTEGER, value BLOB, PRIMARY KEY(recno, field)) WITHOUT ROWID
**       memo and blob values by record and field number, sealed like images when encrypted;
**       an empty value has no row
**
** Index tags are further tables of the same file, added by the index layer.
**
** Crash behaviour: the file uses SQLite's rollback journal with full synchronisation; every
** engine operation that changes the file does so in one transaction, so after a crash the
** next opener finds the state before or after that operation. A new table is built completely
** under a temporary name and then linked to its final name, which fails if the name exists, so
** creation never overwrites a file and never leaves a half-made table under the final name.
**
** Reads. SQLite reads the file through a shared read-only memory mapping (its first 256 MiB;
** beyond that with pread), which spares a copy of every page a move or seek reads; writes
** still go through the file. As with the change counter (change_counter.h), a file cut short
** by a foreign program while mapped makes the next read fault; SQLite itself shrinks a file only
** while nobody else reads it.
**
** Held spans. While this connection holds the file's write transaction nobody else can change
** the file (other connections wait for SQLite's lock), so what it reads there stays true until
** the span ends, except for changes made through this same connection. Properties and the
** highest record number read in a span are therefore kept and served from memory until the span
** ends: at a commit or rollback (SQLite's hooks tell), or at a rollback to a savepoint, which may
** undo changes made in the span. Writes through SetIntProperty, SetBytesProperty and
** NoteRecordAdded keep the kept values up to date; code that changes table_info or renumbers
** records with SQL of its own calls ForgetHeldState.
**
** Threads: a TableFile is one SQLite connection used by one thread at a time (the API lock).
** Several TableFile objects, in one or several processes, may open the same file.
*/
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/record_layout.h"
#include "engine/storage/sqlite_statement.h"

namespace engine {

class TableFile {
 public:
  // Creates the table file `path` with the fields of `layout`. Fails with ADS_E_TABLE_EXISTS
  // when anything exists at path, ADS_E_FILE_OPERATION or ADS_E_TABLE_READ_ONLY when the
  // folder cannot be written. Leaves nothing behind on failure.
  static void Create(const std::string& path, const RecordLayout& layout, CharType charType);

  // Opens the existing table file `path`. With readOnly the file is never written. With
  // exclusive the caller guarantees that no other user has the file open (it holds the open
  // lock), so SQLite keeps its file lock from the first access on instead of taking it for
  // every statement. Fails with ADS_E_PATH_NOT_FOUND when there is no file, ADS_E_NOT_A_TABLE
  // when it is not one of our tables, ADS_E_TABLE_DAMAGED when it is damaged; the file is left
  // as it was.
  static std::unique_ptr<TableFile> Open(const std::string& path, bool readOnly, bool exclusive);

  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  sqlite3* Db() const { return db_; }
  const std::string& Path() const { return path_; }
  const RecordLayout& Layout() const { return *layout_; }
  CharType StoredCharType() const { return char_type_; }
  // True when the file was opened read-only or the system does not let us write it.
  bool IsReadOnly() const;

  // Properties of table_info; nothing when absent. Served from memory within a held span.
  std::optional<int64_t> IntProperty(const char* name);
  std::optional<std::string> BytesProperty(const char* name);
  // The prepared statements that begin (IMMEDIATE), commit and roll back a write transaction,
  // that mark, release and roll back to the savepoint of a write nested in a transaction that
  // is open already (see sqlite_transaction.h), and that begin a read transaction (DEFERRED:
  // the file is locked at the first read and stays so until the commit). Asking for a rollback
  // ends the held span.
  enum TransactionStep {
    kBegin,
    kCommit,
    kRollback,
    kSavepoint,
    kRelease,
    kRollbackTo,
    kBeginRead,
    kStepCount
  };
  Statement& TransactionStatement(TransactionStep step);

  // Whether this connection holds the file's write transaction (see "Held spans").
  bool IsHeld() const;
  // The highest record number, asked of `read` unless known in the held span.
  int64_t LastRecordNumber(const std::function<int64_t()>& read);
  // Record `recno` was added through this connection. REQUIRES: in a write transaction.
  void NoteRecordAdded(int64_t recno);
  // Drops what the held span knows (after changes made with SQL of the caller's own, or a
  // rollback to a savepoint).
  void ForgetHeldState();

  // Sets or (for BytesProperty with nothing) removes a property. REQUIRES: in a transaction.
  void SetIntProperty(const char* name, int64_t value);
  void SetBytesProperty(const char* name, std::optional<std::string_view> value);

 private:
  TableFile(sqlite3* db, std::string path);
  void Load();
  static int ForgetOnCommit(void* file);
  static void ForgetOnRollback(void* file);
  template <typename Known>
  static void ForgetProperty(Known& known, std::string_view name);

  sqlite3* db_;
  std::string path_;
  std::unique_ptr<RecordLayout> layout_;
  CharType char_type_ = kAnsiChars;
  std::unique_ptr<Statement> read_property_;
  std::unique_ptr<Statement> write_property_;
  std::unique_ptr<Statement> remove_property_;
  std::unique_ptr<Statement> transaction_[kStepCount];
  // What the held span knows: properties by name (nothing: absent) and the highest record
  // number.
  std::map<std::string, std::optional<int64_t>, std::less<>> held_ints_;
  std::map<std::string, std::optional<std::string>, std::less<>> held_bytes_;
  std::optional<int64_t> held_last_recno_;
};

}  // namespace engine
