/*
 * Rebuilds a table file under a new field layout by copying it into a temporary file and renaming
 * that over the original. RebuildTableFile holds the table's exclusive locks, opens the old file
 * and resolves its cipher, then BuildFile creates the temporary file. Copier fills it in one write
 * transaction with counters, index stamps, records and blobs, all copied in recno order in
 * batches. Structural tags are then rebuilt from their definitions, and an encrypted table is
 * sealed again under a new salt. Only then is the old file closed and replaced. Any failure
 * removes the temporary file and its journal. AlteredLayout derives the layout from ALTER TABLE
 * actions.
 */
#include "engine/sql/table_rebuild.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/index_file.h"
#include "engine/index/index_stamps.h"
#include "engine/sql/sql_errors.h"
#include "engine/storage/blob_store.h"
#include "engine/storage/lock_manager.h"
#include "engine/storage/record_batch.h"
#include "engine/storage/record_store.h"
#include "engine/storage/sqlite_transaction.h"
#include "engine/storage/table_cipher.h"
#include "engine/storage/table_cursor.h"
#include "engine/storage/table_encryption.h"
#include "engine/storage/table_file.h"
#include "platform/paths.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// The number of records read from the old file per batch.
constexpr size_t kCopyBatch = 256;

// A field is dropped when any drop action names it, compared without regard to case.
bool IsDropped(const FieldDescriptor& field, const std::vector<AlterTableAction>& actions) {
  for (const AlterTableAction& action : actions) {
    if (!action.add && platform::EqualsIgnoreCase(action.column.name, field.name)) return true;
  }
  return false;
}

// The process id and a counter make the name differ between processes and between calls. The
// result looks like path + ".rebuilding-<pid>-<n>".
std::string RebuildName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".rebuilding-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

void RemoveRebuildFiles(const std::string& path) {
  // Failures of unlink are ignored, so a file that was never made is no error.
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

// Where each new field's value comes from: the old field of the same name, if any.
std::vector<std::optional<size_t>> SourceFields(const RecordLayout& old,
                                                const RecordLayout& fresh) {
  // Fields are matched by name. A new field with no old counterpart gets nothing, which leaves it
  // null in every copied record.
  std::vector<std::optional<size_t>> sources;
  for (const FieldDescriptor& field : fresh.Fields())
    sources.push_back(old.FindField(field.name));
  return sources;
}

// The plain image of a stored record (opened when it is sealed).
void PlainImage(std::string_view stored, const RecordLayout& layout, const TableCipher* cipher,
                std::vector<unsigned char>& image, const std::string& tableName) {
  // A stored record whose length equals the layout's is plain. A sealed one is exactly kOverhead
  // bytes longer and must open with the cipher. Any other length, a missing cipher or a failed
  // open means the table is damaged.
  image.resize(layout.RecordLength());
  if (stored.size() == layout.RecordLength()) {
    std::memcpy(image.data(), stored.data(), stored.size());
    return;
  }
  if (cipher == nullptr || stored.size() != layout.RecordLength() + TableCipher::kOverhead ||
      !cipher->Open(stored, image.data())) {
    Fail(ADS_E_TABLE_DAMAGED, "a record of table " + tableName + " does not open");
  }
}

// The plain form of a stored blob value of a record whose image was `sealed`.
std::string PlainBlob(const std::string& stored, bool sealed, const TableCipher* cipher,
                      const std::string& tableName) {
  // Values of plain records, and empty values, are returned unchanged.
  if (!sealed || stored.empty()) return stored;
  if (cipher == nullptr || stored.size() < TableCipher::kOverhead) {
    Fail(ADS_E_TABLE_DAMAGED, "a value of table " + tableName + " does not open");
  }
  std::string plain(stored.size() - TableCipher::kOverhead, '\0');
  if (!cipher->Open(stored, reinterpret_cast<unsigned char*>(plain.data()))) {
    Fail(ADS_E_TABLE_DAMAGED, "a value of table " + tableName + " does not open");
  }
  return plain;
}

class Copier {
 public:
  Copier(TableFile& old, TableFile& fresh, const TableCipher* cipher, std::string tableName)
      : old_(old),
        fresh_(fresh),
        cipher_(cipher),
        table_name_(std::move(tableName)),
        sources_(SourceFields(old.Layout(), fresh.Layout())),
        old_records_(old),
        old_blobs_(old),
        new_records_(fresh),
        new_blobs_(fresh) {}

  // Everything is written inside a single transaction, so a failure leaves nothing committed in
  // the temporary file, which is then removed. A counter the old file lacks is written as 0.
  void Run() {
    WriteTransaction transaction(fresh_);
    for (const char* counter : {"last_autoinc", "row_version"}) {
      fresh_.SetIntProperty(counter, old_.IntProperty(counter).value_or(0));
    }
    CarryIndexStamps();
    std::optional<int64_t> after;
    for (;;) {
      // `after` starts empty and then holds the last recno copied, so each batch continues past
      // the previous one. An empty batch ends the loop.
      old_records_.ReadBatch(after, Direction::kForward, true, kCopyBatch, batch_);
      if (batch_.Size() == 0) break;
      for (size_t i = 0; i < batch_.Size(); ++i)
        CopyRecord(batch_.At(i));
      after = batch_.At(batch_.Size() - 1).recno;
    }
    transaction.Commit();
  }

 private:
  // The table keeps the identity its extra index files know it by (index/index_stamps.h); a
  // new data version makes those files stale, so they are rebuilt over the new fields when
  // they are opened next.
  void CarryIndexStamps() {
    // Only tables with extra index files get the stamps. The identity is carried over unchanged
    // and data_version is raised by one above the old one.
    if (!HasExtraIndexes(old_)) return;
    fresh_.SetBytesProperty("index_identity", TableIdentity(old_));
    fresh_.SetIntProperty("extra_indexes", 1);
    fresh_.SetIntProperty("data_version", ReadDataVersion(old_) + 1);
  }

  void CopyRecord(const StoredRecord& record) {
    const RecordLayout& oldLayout = old_.Layout();
    const RecordLayout& newLayout = fresh_.Layout();
    PlainImage(record.bytes, oldLayout, cipher_, old_image_, table_name_);
    // PlainImage has already accepted the stored length, so any length other than the layout's
    // means the record was sealed.
    const bool sealed = record.bytes.size() != oldLayout.RecordLength();
    // The copy starts from a null record, so fields with no source stay null.
    new_image_ = newLayout.NullRecord();
    for (size_t j = 0; j < sources_.size(); ++j) {
      if (!sources_[j]) continue;
      const FieldDescriptor& from = oldLayout.Field(*sources_[j]);
      const FieldDescriptor& to = newLayout.Field(j);
      // The new field's length in bytes is copied from the old field's offset into the new field's
      // offset.
      std::memcpy(new_image_.data() + to.offset, old_image_.data() + from.offset, to.length);
    }
    // Records keep their recno, so blobs and deleted marks below stay on the same rows.
    new_records_.Insert(
        record.recno,
        std::string_view(reinterpret_cast<const char*>(new_image_.data()), new_image_.size()));
    // Deleted records are copied too and then marked deleted again, not skipped.
    if (record.deleted) new_records_.SetDeleted(record.recno, true);
    for (size_t j = 0; j < sources_.size(); ++j) {
      if (!sources_[j] || !IsBlobType(newLayout.Field(j).type)) continue;
      // Blobs are keyed by the 1-based field number. Old field index 2 is read as field 3 and
      // written under the new field's own number.
      old_blobs_.Read(record.recno, static_cast<int64_t>(*sources_[j] + 1), blob_);
      // Empty values are not written, so the new file stores no empty blobs.
      if (blob_.empty()) continue;
      new_blobs_.Write(record.recno, static_cast<int64_t>(j + 1),
                       PlainBlob(blob_, sealed, cipher_, table_name_));
    }
  }

  TableFile& old_;
  TableFile& fresh_;
  const TableCipher* cipher_;
  std::string table_name_;
  std::vector<std::optional<size_t>> sources_;
  RecordStore old_records_;
  BlobStore old_blobs_;
  RecordStore new_records_;
  BlobStore new_blobs_;
  RecordBatch batch_;
  std::vector<unsigned char> old_image_;
  std::vector<unsigned char> new_image_;
  std::string blob_;
};

// The cipher that opens the table, or null for a plain table.
std::unique_ptr<TableCipher> CipherOf(TableFile& file, const std::optional<std::string>& password,
                                      const std::string& tableName) {
  // A plain table needs no password and gets no cipher. An encrypted table without a password
  // fails with ADS_E_ENCRYPTION_NOT_ENABLED, and a missing or mismatched key check fails as a
  // wrong password.
  const StoredEncryption stored = ReadStoredEncryption(file);
  if (!stored.IsEncrypted()) return nullptr;
  if (!password) Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "table " + tableName);
  auto cipher = std::make_unique<TableCipher>(*password, *stored.salt);
  if (!stored.check || cipher->KeyCheck() != *stored.check) {
    Fail(ADS_E_WRONG_PASSWORD, "table " + tableName);
  }
  return cipher;
}

// Whether an engine error says that an expression no longer compiles over the table's fields.
bool IsExpressionFailure(const EngineError& error) {
  // Only these three codes let a tag be left out. Any other error stops the rebuild.
  return error.Code() == ADS_E_FIELD_NOT_FOUND || error.Code() == ADS_E_EXPRESSION_SYNTAX ||
         error.Code() == ADS_E_EXPRESSION_TYPE;
}

// Makes the old file's structural tags in the new file and builds their keys; a tag whose key
// or condition names a field that is gone is left out. Returns the names left out.
std::vector<std::string> CarryStructuralTags(TableFile& old, const std::string& temporary,
                                             const std::string& path,
                                             const std::string& tableName) {
  std::vector<std::string> dropped;
  const std::vector<StoredTag> tags = IndexFile(old).ReadTags();
  if (tags.empty()) return dropped;
  // Tags come from the old file's index but are built on the temporary file through an exclusive
  // cursor.
  CursorOptions options;
  // Expressions may name the table (ALIAS->FIELD) by its own name, not the temporary one.
  options.alias = platform::ChangeExtension(platform::FileNamePart(path), "");
  options.exclusive = true;
  TableCursor cursor(temporary, tableName, options);
  for (const StoredTag& tag : tags) {
    try {
      cursor.Indexes().CreateTag("", tag.definition);
    } catch (const EngineError& error) {
      if (!IsExpressionFailure(error)) throw;
      dropped.push_back(tag.definition.name);
    }
  }
  return dropped;
}

std::vector<std::string> BuildFile(const std::string& temporary, const std::string& path,
                                   TableFile& old, const RecordLayout& layout,
                                   const TableCipher* cipher,
                                   const std::optional<std::string>& password,
                                   const std::string& tableName) {
  // The new file is made with the old file's stored character type.
  TableFile::Create(temporary, layout, old.StoredCharType());
  {
    // The block closes this handle before CarryStructuralTags opens its own cursor on the same
    // file.
    std::unique_ptr<TableFile> fresh = TableFile::Open(temporary, false, true);
    Copier(old, *fresh, cipher, tableName).Run();
  }
  std::vector<std::string> dropped = CarryStructuralTags(old, temporary, path, tableName);
  // Sealing comes after the copy and the tags, so both work on plain records. A new salt is drawn
  // rather than the old one reused.
  if (cipher != nullptr) {
    std::unique_ptr<TableFile> fresh = TableFile::Open(temporary, false, true);
    const std::string salt = TableCipher::NewSalt();
    EncryptTableFile(*fresh, TableCipher(*password, salt), salt);
  }
  return dropped;
}

}  // namespace

// Every dropped column is checked to exist before anything is built, so an unknown name fails with
// nothing changed.
RecordLayout AlteredLayout(const RecordLayout& old, const std::vector<AlterTableAction>& actions) {
  for (const AlterTableAction& action : actions) {
    if (!action.add && !old.FindField(action.column.name)) {
      FailSql(kSqlUnknownColumn, "the table has no column named " + action.column.name);
    }
  }
  std::vector<FieldDescriptor> fields;
  for (const FieldDescriptor& field : old.Fields()) {
    // Kept fields keep their order and have their offset set to 0. Added columns follow in action
    // order. For example, fields A, B, C with "drop B, add D" give A, C, D.
    if (IsDropped(field, actions)) continue;
    FieldDescriptor kept = field;
    kept.offset = 0;
    fields.push_back(std::move(kept));
  }
  for (const AlterTableAction& action : actions) {
    if (action.add) fields.push_back(action.column);
  }
  return RecordLayout(old.Type(), std::move(fields));
}

std::vector<std::string> RebuildTableFile(const std::string& path, const std::string& tableName,
                                          const RecordLayout& layout,
                                          const std::optional<std::string>& password) {
  // The locks stay held for the whole function, across the copy and the rename.
  const TableLocks exclusiveUse(path, tableName, false, true);
  std::unique_ptr<TableFile> old = TableFile::Open(path, false, false);
  const std::unique_ptr<TableCipher> cipher = CipherOf(*old, password, tableName);
  const std::string temporary = RebuildName(path);
  std::vector<std::string> dropped;
  try {
    dropped = BuildFile(temporary, path, *old, layout, cipher.get(), password, tableName);
    // The old file is closed before the temporary file is renamed onto its path.
    old.reset();
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
      Fail(ADS_E_FILE_OPERATION, "cannot replace " + path + " (" + std::strerror(errno) + ")");
    }
  } catch (...) {
    RemoveRebuildFiles(temporary);
    throw;
  }
  // The names of the structural tags that were left out because their expressions no longer
  // compile over the new fields.
  return dropped;
}

}  // namespace engine
