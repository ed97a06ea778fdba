/*
 * Opens TableCursors on dictionary tables for rule checks and cascades, and appends rejected
 * records to fail tables. OpenRuleCursor applies the dictionary's table password and opens each
 * recorded index file that exists on disk. It also attaches a DictionaryCursorGuard granting
 * kKnownPermissions, so a rule's own change is not limited by the user's rights. RuleOrder then
 * finds the tag a rule names among those opened indexes, and CopyToFailTable copies the current
 * record field by field into a fail table it creates on demand.
 */
#include "engine/dictionary/rule_cursors.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_cursor_guard.h"
#include "engine/dictionary/dictionary_indexes.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/rights.h"
#include "engine/index/cursor_indexes.h"
#include "engine/storage/table_file.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace engine {

namespace {

// With no password recorded, the cursor is left without encryption.
void GiveTablePassword(const DictionaryFile& file, TableCursor& cursor) {
  if (const std::optional<std::string> password = TablePassword(file)) {
    cursor.EnableEncryption(*password);
  }
}

// A fail-table name without an extension gets .adt before it is made absolute through the
// dictionary file. For example, "Rejects" becomes Rejects.adt, while "Rejects.dbf" keeps its own
// extension.
std::string FailTablePath(const DictionaryFile& file, const std::string& failTable) {
  std::string path = failTable;
  if (platform::ExtensionOf(path).empty()) path += ".adt";
  return file.AbsolutePath(path);
}

}  // namespace

std::unique_ptr<TableCursor> OpenRuleCursor(const DictionaryFile& file, ObjectId table,
                                            bool writable, const std::string& exemptRule,
                                            std::shared_ptr<ConnectionFiles> files) {
  CursorOptions options;
  options.readOnly = !writable;
  options.files = files;
  auto cursor =
      std::make_unique<TableCursor>(TableFilePath(file, table), ObjectName(file, table), options);
  GiveTablePassword(file, *cursor);
  // Index files missing on disk are skipped silently. A rule that needs one of their tags then
  // fails later in RuleOrder with ADS_E_INDEX_NOT_FOUND.
  for (const std::string& path : IndexFilePaths(file, table)) {
    if (platform::FileExists(path)) cursor->Indexes().OpenFile(path);
  }
  // `files` is moved only here, after options.files has taken its copy.
  cursor->SetGuard(std::make_shared<DictionaryCursorGuard>(
      file, table, cursor->Layout(), kKnownPermissions, exemptRule, std::move(files)));
  return cursor;
}

IndexOrder& RuleOrder(TableCursor& cursor, const std::string& tag, const std::string& rule) {
  const std::shared_ptr<IndexOrder> order = cursor.Indexes().Find(tag);
  if (order == nullptr) {
    Fail(ADS_E_INDEX_NOT_FOUND,
         "table " + cursor.Name() + " has no index " + tag + " for the rule " + rule);
  }
  return *order;
}

void CopyToFailTable(const DictionaryFile& file, const std::string& failTable,
                     TableCursor& source) {
  const std::string path = FailTablePath(file, failTable);
  const RecordLayout& layout = source.Layout();
  // A missing fail table is created with the source's layout and character type. An existing one
  // keeps its own layout, and fields are matched by name below.
  if (!platform::FileExists(path)) TableFile::Create(path, layout, source.Chars());
  // Opened with default options, so not through connection files; the appended copy stands apart
  // from the connection's transaction.
  TableCursor target(path, failTable, CursorOptions{});
  GiveTablePassword(file, target);
  target.Append();
  const unsigned char* current = source.Image();
  // Snapshot of the source's current image, pending change included, taken before any blob is read
  // from the source.
  const std::vector<unsigned char> image(current, current + layout.RecordLength());
  std::string blob;
  for (size_t index = 0; index < layout.FieldCount(); ++index) {
    const FieldDescriptor& field = layout.Field(index);
    const std::optional<size_t> place = target.Layout().FindField(field.name);
    // Fields the fail table lacks and engine-maintained fields are skipped, so the target keeps
    // its own values there.
    if (!place || IsEngineMaintained(field.type)) continue;
    if (IsBlobType(field.type)) {
      source.ReadBlob(index, blob);
      target.SetBlob(*place, blob);
    } else if (target.Layout().Field(*place).length == field.length) {
      target.SetFieldRaw(*place, image.data() + field.offset, field.length);
    }
  }
  target.Write();
}

}  // namespace engine
