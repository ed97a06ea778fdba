/*
 * Brings a table's field entries in the dictionary into line with a new record layout inside one
 * dictionary transaction. The named dropped index entries go first, then field entries whose names
 * the layout lacks, then entries are added for layout fields not yet recorded, each given its
 * type, length and decimals.
 */
#include "engine/dictionary/table_field_changes.h"

#include "client_engine.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/object_properties.h"

namespace engine {

namespace {

void WriteFieldProperty(DictionaryFile& file, ObjectId field, uint16_t id, int64_t value) {
  WriteProperty(file, field, FindPropertyDef(FieldProperties(), id, ADS_OBJECT_FIELD), value);
}

}  // namespace

void RecordTableFields(DictionaryFile& file, ObjectId table, const RecordLayout& layout,
                       const std::vector<std::string>& droppedIndexes) {
  // Commit is reached only after every removal and addition has succeeded.
  DictionaryTransaction transaction(file);
  for (const std::string& name : droppedIndexes) {
    if (const std::optional<ObjectId> index = FindObject(file, ADS_OBJECT_INDEX, name, table)) {
      RemoveObject(file, *index);
    }
  }
  for (const CatalogueEntry& field : ListObjects(file, ADS_OBJECT_FIELD, table)) {
    // A field is removed only when its name is absent from the layout; a field whose type changed
    // keeps its old entry.
    if (!layout.FindField(field.name)) RemoveObject(file, field.id);
  }
  for (const FieldDescriptor& field : layout.Fields()) {
    // Existing entries are skipped, so a kept field's type, length, decimals and other properties
    // are not rewritten here.
    if (FindObject(file, ADS_OBJECT_FIELD, field.name, table)) continue;
    const ObjectId id = AddObject(file, ADS_OBJECT_FIELD, field.name, table);
    WriteFieldProperty(file, id, ADS_DD_FIELD_TYPE, field.type);
    WriteFieldProperty(file, id, ADS_DD_FIELD_LENGTH, field.length);
    WriteFieldProperty(file, id, ADS_DD_FIELD_DECIMALS, field.decimals);
  }
  transaction.Commit();
}

}  // namespace engine
