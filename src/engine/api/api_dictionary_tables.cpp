// Entry points for dictionary tables, their fields and their index files.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_indexes.h"
#include "engine/dictionary/dictionary_tables.h"

namespace {

// Resolves a table by name. CheckedObjectName vets the text as a table name before RequireObject
// looks it up, so callers use the returned id directly, with no check of their own.
engine::ObjectId RequireTable(const engine::DictionaryFile& file, const char* table) {
  return engine::RequireObject(file, ADS_OBJECT_TABLE,
                               engine::CheckedObjectName(table, ADS_OBJECT_TABLE));
}

// Resolves a field, index file or index (chosen by kind) inside the named table. The table's id is
// passed to RequireObject as the parent, which scopes the child lookup to that table. The table
// name is checked and looked up again on every call.
engine::ObjectId RequireChild(const engine::DictionaryFile& file, const char* table, uint16_t kind,
                              const char* name) {
  return engine::RequireObject(file, kind, engine::CheckedObjectName(name, kind),
                               RequireTable(file, table));
}

}  // namespace

extern "C" {

// Every call here that changes the dictionary goes through FindAdministrativeConnection. Read-only
// calls use FindDictionaryConnection instead.
uint32_t AdsDDAddTable(AdsHandle connection, const char* name, const char* fileName,
                       uint16_t tableType, uint16_t charType, const char* indexFiles,
                       const char* comments) {
  // RunApiCall runs the lambda within this call and turns its outcome into the returned status.
  // That is why capturing the arguments by reference is enough.
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The binding gathers the optional texts through TextOrEmpty. Only the table name is vetted
    // with CheckedObjectName before AddTable sees it.
    const engine::TableBinding binding{engine::TextOrEmpty(fileName), tableType, charType,
                                       engine::TextOrEmpty(indexFiles),
                                       engine::TextOrEmpty(comments)};
    engine::AddTable(file, engine::CheckedObjectName(name, ADS_OBJECT_TABLE), binding);
  });
}

uint32_t AdsDDRemoveTable(AdsHandle connection, const char* name, uint16_t deleteFiles) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Any non-zero deleteFiles counts as true. The table must resolve before RemoveTable is
    // reached.
    engine::RemoveTable(file, RequireTable(file, name), deleteFiles != 0);
  });
}

uint32_t AdsDDGetTableProperty(AdsHandle connection, const char* table, uint16_t property,
                               void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // The property is written into buffer and length by GetTableProperty. Only the lookup of the
    // table is done here.
    engine::GetTableProperty(file, RequireTable(file, table), property, buffer, length);
  });
}

uint32_t AdsDDSetTableProperty(AdsHandle connection, const char* table, uint16_t property,
                               const void* value, uint16_t length, uint16_t validateOption,
                               const char* failTable) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The table is looked up before the validation options are checked. A missing table is
    // therefore reported even when validateOption would also be refused.
    const engine::ObjectId id = RequireTable(file, table);
    // validateOption and failTable are checked before any property is written, so a refused option
    // leaves the table unchanged.
    engine::RequireNoValidation(validateOption, failTable);
    engine::SetTableProperty(file, id, property, value, length);
  });
}

uint32_t AdsDDGetFieldProperty(AdsHandle connection, const char* table, const char* field,
                               uint16_t property, void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // The field is looked up under the named table, not across the whole dictionary.
    engine::GetFieldProperty(file, RequireChild(file, table, ADS_OBJECT_FIELD, field), property,
                             buffer, length);
  });
}

uint32_t AdsDDSetFieldProperty(AdsHandle connection, const char* table, const char* field,
                               uint16_t property, const void* value, uint16_t length,
                               uint16_t validateOption, const char* failTable) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // This follows the same order as AdsDDSetTableProperty: field lookup first, then the
    // validation check, then the write.
    const engine::ObjectId id = RequireChild(file, table, ADS_OBJECT_FIELD, field);
    engine::RequireNoValidation(validateOption, failTable);
    engine::SetFieldProperty(file, id, property, value, length);
  });
}

uint32_t AdsDDGetIndexFileProperty(AdsHandle connection, const char* table, const char* indexFile,
                                   uint16_t property, void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // Index files have no dedicated getter. The generic GetObjectProperty reads them against the
    // IndexFileProperties table of definitions.
    engine::GetObjectProperty(file, RequireChild(file, table, ADS_OBJECT_INDEX_FILE, indexFile),
                              ADS_OBJECT_INDEX_FILE, engine::IndexFileProperties(), property,
                              buffer, length);
  });
}

uint32_t AdsDDAddIndexFile(AdsHandle connection, const char* table, const char* indexFile,
                           const char* comment) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    const engine::ObjectId id = RequireTable(file, table);
    // indexFile goes through RequireArgument before the transaction is opened. It then reaches
    // AddCheckedIndexFile as given, not through CheckedObjectName.
    engine::RequireArgument(indexFile, "index file name");
    // Commit is the last step, so a failure inside AddCheckedIndexFile leaves this transaction
    // uncommitted.
    engine::DictionaryTransaction transaction(file);
    engine::AddCheckedIndexFile(file, id, indexFile, engine::TextOrEmpty(comment));
    transaction.Commit();
  });
}

uint32_t AdsDDRemoveIndexFile(AdsHandle connection, const char* table, const char* indexFile,
                              uint16_t deleteFile) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // A non-zero deleteFile asks RemoveIndexFile to delete the file as well.
    engine::RemoveIndexFile(file, RequireChild(file, table, ADS_OBJECT_INDEX_FILE, indexFile),
                            deleteFile != 0);
  });
}

uint32_t AdsDDGetIndexProperty(AdsHandle connection, const char* table, const char* index,
                               uint16_t property, void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // GetIndexProperty takes the owning table's id as well as the index id. RequireChild resolves
    // the same table a second time to scope the index lookup.
    const engine::ObjectId owner = RequireTable(file, table);
    const engine::ObjectId tag = RequireChild(file, table, ADS_OBJECT_INDEX, index);
    engine::GetIndexProperty(file, owner, tag, property, buffer, length);
  });
}

uint32_t AdsDDDeleteIndex(AdsHandle connection, const char* table, const char* index) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Both ids come from the same table name. The index is found only under that table.
    engine::DeleteIndex(file, RequireTable(file, table),
                        RequireChild(file, table, ADS_OBJECT_INDEX, index));
  });
}

}  // extern "C"
