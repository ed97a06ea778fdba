/*
 * Binds table files into a data dictionary as catalogue objects and serves the table and field
 * properties that callers read and set. Binding checks the type, the name and the file before one
 * transaction records the path, the types and one field object per field taken from the file's own
 * layout. The recorded layout is later read back by RecordedLayout, which backs recreating a
 * missing file and checking field defaults and limits against the field's type. Encryption is
 * never stored in the catalogue: it is read from the table file each time and changed by rewriting
 * the file with the dictionary's table password. Most setters run their checks first and write the
 * value in a single transaction, so a failed check leaves the dictionary unchanged.
 */
#include "engine/dictionary/dictionary_tables.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_indexes.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/storage/field_value.h"
#include "engine/storage/table_cursor.h"
#include "engine/storage/table_file.h"
#include "platform/files.h"
#include "platform/path_resolution.h"
#include "platform/paths.h"

namespace engine {

namespace {

// Short aliases that keep the property tables below readable.
constexpr PropertyAccess kRW = PropertyAccess::kReadWrite;
constexpr PropertyAccess kRO = PropertyAccess::kReadOnly;

// Every property a caller may name on a table, with its value kind and whether callers may set it;
// TableDef looks ids up here.
const PropertyDef kTableProperties[] = {
    kCommentProperty,
    {ADS_DD_TABLE_PATH, ValueKind::kText, kRO},
    {ADS_DD_TABLE_PRIMARY_KEY, ValueKind::kText, kRW},
    {ADS_DD_TABLE_AUTO_CREATE, ValueKind::kShort, kRW},
    {ADS_DD_TABLE_TYPE, ValueKind::kShort, kRO},
    {ADS_DD_TABLE_CHAR_TYPE, ValueKind::kShort, kRO},
    {ADS_DD_TABLE_DEFAULT_INDEX, ValueKind::kText, kRW},
    {ADS_DD_TABLE_ENCRYPTION, ValueKind::kShort, kRW},
};

// Every property a caller may name on a field; type, length and decimals are read-only because
// they mirror the table file's layout.
const PropertyDef kFieldProperties[] = {
    kCommentProperty,
    {ADS_DD_FIELD_TYPE, ValueKind::kShort, kRO},
    {ADS_DD_FIELD_LENGTH, ValueKind::kShort, kRO},
    {ADS_DD_FIELD_DECIMALS, ValueKind::kShort, kRO},
    {ADS_DD_FIELD_DEFAULT, ValueKind::kText, kRW},
    {ADS_DD_FIELD_REQUIRED, ValueKind::kShort, kRW},
    {ADS_DD_FIELD_MINIMUM, ValueKind::kText, kRW},
    {ADS_DD_FIELD_MAXIMUM, ValueKind::kText, kRW},
    {ADS_DD_FIELD_VALIDATION_MESSAGE, ValueKind::kText, kRW},
};

const PropertyDef& TableDef(uint16_t id) {
  return FindPropertyDef(kTableProperties, id, ADS_OBJECT_TABLE);
}

const PropertyDef& FieldDef(uint16_t id) {
  return FindPropertyDef(kFieldProperties, id, ADS_OBJECT_FIELD);
}

// Any type other than ADS_TABLE_ADT gets ".dbf", so NTX and CDX tables share that extension.
std::string DefaultExtension(uint16_t tableType) {
  return tableType == ADS_TABLE_ADT ? ".adt" : ".dbf";
}

// The absolute path of a table file named by a caller: relative names are taken in the
// dictionary's folder, a name without extension gets the type's.
std::string ResolveTableFile(const DictionaryFile& file, std::string_view fileName,
                             uint16_t tableType) {
  // An empty name fails here rather than resolving to the dictionary's folder itself.
  if (fileName.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no table file name given");
  std::string path(fileName);
  // Example: "orders" bound as an ADT table becomes "orders.adt"; "orders.dat" keeps its extension
  // whatever the type.
  if (platform::ExtensionOf(path).empty()) path += DefaultExtension(tableType);
  return file.AbsolutePath(path);
}

void RequireTableType(uint16_t tableType, uint16_t charType) {
  // Accepts every value from ADS_TABLE_NTX through ADS_TABLE_ADT inclusive.
  if (tableType < ADS_TABLE_NTX || tableType > ADS_TABLE_ADT) {
    Fail(ADS_E_INVALID_ARGUMENT, "table type " + std::to_string(tableType));
  }
  if (charType != ADS_CHARS_ANSI && charType != ADS_CHARS_OEM) {
    Fail(ADS_E_INVALID_ARGUMENT, "character type " + std::to_string(charType));
  }
}

// Compares the new path with every bound table's resolved absolute path as strings; a table whose
// path record is missing makes TableFilePath fail here.
void RequireUnboundFile(const DictionaryFile& file, const std::string& path) {
  for (const CatalogueEntry& table : ListObjects(file, ADS_OBJECT_TABLE)) {
    if (TableFilePath(file, table.id) == path) {
      Fail(ADS_E_NAME_EXISTS, path + " is in the dictionary already as table " + table.name);
    }
  }
}

// Opens a dictionary table's file for a look at it (shared, read-only), giving it the table
// password when it is encrypted.
std::unique_ptr<TableCursor> InspectTableFile(const DictionaryFile& file, const std::string& path,
                                              const std::string& name) {
  // Read-only opening lets the file be inspected without changing it.
  CursorOptions options;
  options.readOnly = true;
  auto cursor = std::make_unique<TableCursor>(path, name, options);
  if (cursor->IsEncrypted()) {
    const std::optional<std::string> password = TablePassword(file);
    // An encrypted file cannot be read without the password, so binding it is refused instead of
    // recording a table nobody could open.
    if (!password) {
      Fail(ADS_E_WRONG_PASSWORD, "table " + name +
                                     " is encrypted and the dictionary has no "
                                     "table password");
    }
    cursor->EnableEncryption(*password);
  }
  return cursor;
}

// Creates one field object per field, as a child of the table, in the layout's order;
// RecordedLayout later reads them back in catalogue order.
void RecordFields(DictionaryFile& file, ObjectId table, const RecordLayout& layout) {
  for (const FieldDescriptor& field : layout.Fields()) {
    const ObjectId id = AddObject(file, ADS_OBJECT_FIELD, field.name, table);
    WriteProperty(file, id, FieldDef(ADS_DD_FIELD_TYPE), int64_t{field.type});
    WriteProperty(file, id, FieldDef(ADS_DD_FIELD_LENGTH), int64_t{field.length});
    WriteProperty(file, id, FieldDef(ADS_DD_FIELD_DECIMALS), int64_t{field.decimals});
  }
}

// These shorts are written when the table is added, so a missing one means the catalogue is
// damaged rather than that a default applies.
int64_t RecordedShort(const DictionaryFile& file, ObjectId object, int id) {
  const std::optional<int64_t> value = ReadShort(file, object, id);
  if (!value) {
    Fail(ADS_E_TABLE_DAMAGED,
         "the dictionary lacks property " + std::to_string(id) + " of " + ObjectName(file, object));
  }
  return *value;
}

bool IsStoredEncrypted(const DictionaryFile& file, ObjectId table) {
  const std::string path = TableFilePath(file, table);
  // A table whose file has gone counts as plain, which lets AnyTableEncrypted and GetTableProperty
  // work for tables still to be recreated.
  if (!platform::FileExists(path)) return false;
  CursorOptions options;
  options.readOnly = true;
  return TableCursor(path, ObjectName(file, table), options).IsEncrypted();
}

// Encrypts or decrypts the table's file with the dictionary's table password.
void ChangeTableEncryption(const DictionaryFile& file, ObjectId table, bool encrypt) {
  const std::string name = ObjectName(file, table);
  const std::optional<std::string> password = TablePassword(file);
  // Without a table password there is no key to encrypt or decrypt with, so the file is left
  // untouched.
  if (!password) {
    Fail(ADS_E_ENCRYPTION_NOT_ENABLED, "the dictionary has no table password for table " + name);
  }
  CursorOptions options;
  // Opened exclusively because the whole file is rewritten; it must be closed by every other user.
  options.exclusive = true;
  TableCursor cursor(TableFilePath(file, table), name, options);
  cursor.EnableEncryption(*password);
  if (encrypt) {
    cursor.Encrypt();
  } else {
    cursor.Decrypt();
  }
}

// Checks that a text is a value of the field's type (for defaults and limits).
void RequireFieldValue(const DictionaryFile& file, ObjectId field, const PropertyValue& value) {
  // The property is text-valued, so the variant holds a string by the time setters call this.
  const std::string& text = std::get<std::string>(value);
  const ObjectId table = ObjectParent(file, field);
  const RecordLayout layout = RecordedLayout(file, table);
  const std::optional<size_t> index = layout.FindField(ObjectName(file, field));
  // A field missing from the recorded layout, or a blob field, is not checked and the value is
  // accepted as given.
  if (!index || IsBlobType(layout.Field(*index).type)) return;
  std::vector<unsigned char> image = layout.NullRecord();
  // The record image is scratch space and is discarded; storing the text into a blank record is
  // what checks that it fits the field's type.
  StoreFieldText(layout, *index, text, image.data());
}

// Checks that `tag` (unless empty) names an index of the table, a unique one when asked.
void RequireTag(const DictionaryFile& file, ObjectId table, const std::string& tag,
                bool mustBeUnique) {
  // An empty tag clears the primary key or default index, so it needs no index.
  if (tag.empty()) return;
  const TableIndex index = RequireTableIndex(file, table, tag);
  // A primary key must be unique; the default index may be any index of the table.
  if (mustBeUnique && (index.definition.options & ADS_INDEX_UNIQUE) == 0) {
    Fail(ADS_E_INVALID_ARGUMENT, "the primary key " + tag + " of table " + ObjectName(file, table) +
                                     " is not a unique index");
  }
}

}  // namespace

std::span<const PropertyDef> TableProperties() {
  return kTableProperties;
}

std::span<const PropertyDef> FieldProperties() {
  return kFieldProperties;
}

// Every check before the transaction runs against the file and the catalogue only, so a failed
// bind writes nothing.
void AddTable(DictionaryFile& file, const std::string& name, const TableBinding& binding) {
  RequireTableType(binding.tableType, binding.charType);
  // Tables and views share one namespace, so either kind of object blocks the name.
  if (FindObject(file, ADS_OBJECT_TABLE, name) || FindObject(file, ADS_OBJECT_VIEW, name)) {
    Fail(ADS_E_NAME_EXISTS, "the dictionary has a table or view named " + name);
  }
  const std::string path = ResolveTableFile(file, binding.fileName, binding.tableType);
  RequireUnboundFile(file, path);
  // The cursor stays open until the function returns, holding the file while its layout and
  // character type are recorded.
  const std::unique_ptr<TableCursor> cursor = InspectTableFile(file, path, name);
  if (cursor->Type() != binding.tableType) {
    Fail(ADS_E_TABLE_TYPE_MISMATCH, path + " holds a table of type " +
                                        std::to_string(cursor->Type()) + ", not " +
                                        std::to_string(binding.tableType));
  }
  DictionaryTransaction transaction(file);
  const ObjectId table = AddObject(file, ADS_OBJECT_TABLE, name);
  WriteProperty(file, table, kCommentProperty, binding.comment);
  WriteProperty(file, table, TableDef(ADS_DD_TABLE_PATH), file.RecordedPath(path));
  WriteProperty(file, table, TableDef(ADS_DD_TABLE_TYPE), int64_t{binding.tableType});
  // The character type comes from the file; binding.charType is only checked for being a known
  // value.
  WriteProperty(file, table, TableDef(ADS_DD_TABLE_CHAR_TYPE), int64_t{cursor->Chars()});
  RecordFields(file, table, cursor->Layout());
  RecordStructuralIndexes(file, table);
  AddCheckedIndexFiles(file, table, binding.indexFiles);
  // Commit comes last, so a failure in the field or index steps leaves the transaction
  // uncommitted.
  transaction.Commit();
}

void RemoveTable(DictionaryFile& file, ObjectId table, bool deleteFiles) {
  // Only the first referring object is named in the error, though several may refer to the table.
  const std::vector<ObjectId> users = ReferencesTo(file, table);
  if (!users.empty()) {
    Fail(ADS_E_OBJECT_IN_USE, "table " + ObjectName(file, table) + " is named by the " +
                                  KindName(ObjectKind(file, users.front())) + " " +
                                  ObjectName(file, users.front()));
  }
  std::vector<std::string> files;
  // Index file paths are gathered before RemoveObject drops the table's catalogue entries, since
  // they could not be looked up afterwards.
  if (deleteFiles) files = IndexFilePaths(file, table);
  const std::string tablePath = TableFilePath(file, table);
  std::optional<TableLocks> exclusiveUse;
  // The lock is taken only when files will be deleted and the table file exists; it lives until
  // return, across the deletions.
  if (deleteFiles && platform::FileExists(tablePath)) {
    exclusiveUse.emplace(tablePath, ObjectName(file, table), false, true);
  }
  DictionaryTransaction transaction(file);
  RemoveObject(file, table);
  if (deleteFiles) {
    // The table file is appended after the index files, so index files are deleted first.
    files.push_back(tablePath);
    for (const std::string& path : files) {
      // Files already gone are skipped, so deleting an unbound or half-removed table is no error.
      if (!platform::FileExists(path)) continue;
      const platform::FileStatus status = platform::DeleteFile(path);
      if (!status.ok()) Fail(ADS_E_FILE_OPERATION, status.message());
    }
  }
  transaction.Commit();
}

// The recorded path may be relative to the dictionary's folder; AbsolutePath turns it back into a
// full path.
std::string TableFilePath(const DictionaryFile& file, ObjectId table) {
  const std::optional<std::string> recorded = ReadText(file, table, ADS_DD_TABLE_PATH);
  if (!recorded) Fail(ADS_E_TABLE_DAMAGED, "table " + ObjectName(file, table) + " has no path");
  return file.AbsolutePath(*recorded);
}

uint16_t RecordedTableType(const DictionaryFile& file, ObjectId table) {
  return static_cast<uint16_t>(RecordedShort(file, table, ADS_DD_TABLE_TYPE));
}

uint16_t RecordedCharType(const DictionaryFile& file, ObjectId table) {
  return static_cast<uint16_t>(RecordedShort(file, table, ADS_DD_TABLE_CHAR_TYPE));
}

// Rebuilds the field list from the field objects recorded at bind time, not from the table file,
// so it works while the file is missing.
RecordLayout RecordedLayout(const DictionaryFile& file, ObjectId table) {
  std::vector<FieldDescriptor> fields;
  for (const CatalogueEntry& field : ListObjects(file, ADS_OBJECT_FIELD, table)) {
    FieldDescriptor descriptor;
    descriptor.name = field.name;
    descriptor.type = static_cast<uint16_t>(RecordedShort(file, field.id, ADS_DD_FIELD_TYPE));
    descriptor.length = static_cast<uint32_t>(RecordedShort(file, field.id, ADS_DD_FIELD_LENGTH));
    descriptor.decimals =
        static_cast<uint16_t>(RecordedShort(file, field.id, ADS_DD_FIELD_DECIMALS));
    fields.push_back(std::move(descriptor));
  }
  return RecordLayout(static_cast<engine::TableType>(RecordedTableType(file, table)),
                      std::move(fields));
}

// Encryption follows only when the dictionary encrypts new tables and has a table password;
// otherwise the new file stays plain.
void CreateTableFromRecord(const DictionaryFile& file, ObjectId table) {
  const std::string path = TableFilePath(file, table);
  TableFile::Create(path, RecordedLayout(file, table),
                    static_cast<CharType>(RecordedCharType(file, table)));
  if (EncryptsNewTables(file) && TablePassword(file)) ChangeTableEncryption(file, table, true);
}

// Opens table files one by one and stops at the first encrypted one.
bool AnyTableEncrypted(const DictionaryFile& file) {
  for (const CatalogueEntry& table : ListObjects(file, ADS_OBJECT_TABLE)) {
    if (IsStoredEncrypted(file, table.id)) return true;
  }
  return false;
}

void GetTableProperty(const DictionaryFile& file, ObjectId table, uint16_t id, void* buffer,
                      uint16_t* length) {
  // Looked up before the switch so an unknown id fails even for the computed properties.
  const PropertyDef& def = TableDef(id);
  switch (id) {
    case ADS_DD_TABLE_AUTO_CREATE:
      // A table never given the auto-create flag reads as 0.
      ValueToCaller(ReadShort(file, table, id).value_or(0), buffer, length);
      return;
    case ADS_DD_TABLE_ENCRYPTION:
      // Reported from the file's current state, never from the catalogue.
      ValueToCaller(int64_t{IsStoredEncrypted(file, table) ? 1 : 0}, buffer, length);
      return;
    default:
      GetStoredProperty(file, table, def, buffer, length);
  }
}

void SetTableProperty(DictionaryFile& file, ObjectId table, uint16_t id, const void* value,
                      uint16_t length) {
  // The definition and settability are checked before any value is converted or written.
  const PropertyDef& def = TableDef(id);
  RequireSettable(def);
  PropertyValue given = ValueFromCaller(def, value, length);
  switch (id) {
    case ADS_DD_TABLE_ENCRYPTION:
      // Returns without writing: encryption lives in the file, so nothing is stored in the
      // catalogue.
      ChangeTableEncryption(file, table, std::get<int64_t>(given) != 0);
      return;
    case ADS_DD_TABLE_AUTO_CREATE:
      // Any nonzero value is stored as 1, e.g. 5 becomes 1.
      given = int64_t{std::get<int64_t>(given) != 0 ? 1 : 0};
      break;
    case ADS_DD_TABLE_PRIMARY_KEY:
      // Primary key tags must name a unique index of this table; see RequireTag.
      RequireTag(file, table, std::get<std::string>(given), true);
      break;
    case ADS_DD_TABLE_DEFAULT_INDEX:
      RequireTag(file, table, std::get<std::string>(given), false);
      break;
    default:
      break;
  }
  DictionaryTransaction transaction(file);
  WriteProperty(file, table, def, given);
  transaction.Commit();
}

void GetFieldProperty(const DictionaryFile& file, ObjectId field, uint16_t id, void* buffer,
                      uint16_t* length) {
  const PropertyDef& def = FieldDef(id);
  if (id == ADS_DD_FIELD_REQUIRED) {
    // A field never marked required reads as 0.
    ValueToCaller(ReadShort(file, field, id).value_or(0), buffer, length);
    return;
  }
  GetStoredProperty(file, field, def, buffer, length);
}

void SetFieldProperty(DictionaryFile& file, ObjectId field, uint16_t id, const void* value,
                      uint16_t length) {
  const PropertyDef& def = FieldDef(id);
  RequireSettable(def);
  PropertyValue given = ValueFromCaller(def, value, length);
  switch (id) {
    case ADS_DD_FIELD_DEFAULT:
    case ADS_DD_FIELD_MINIMUM:
    case ADS_DD_FIELD_MAXIMUM:
      // Defaults and limits are checked against the field's recorded type before they are stored.
      RequireFieldValue(file, field, given);
      break;
    case ADS_DD_FIELD_REQUIRED:
      // Stored as 0 or 1, so e.g. 7 is written as 1.
      given = int64_t{std::get<int64_t>(given) != 0 ? 1 : 0};
      break;
    default:
      break;
  }
  DictionaryTransaction transaction(file);
  WriteProperty(file, field, def, given);
  transaction.Commit();
}

void RequireNoValidation(uint16_t validateOption, const char* failTable) {
  // Passes only for option 0 with a null or empty fail table; any other combination fails.
  if (validateOption != 0 || (failTable != nullptr && *failTable != '\0')) {
    Fail(ADS_E_UNSUPPORTED,
         "existing records are not validated when a property changes: validate option 0 and no "
         "fail table only");
  }
}

}  // namespace engine
