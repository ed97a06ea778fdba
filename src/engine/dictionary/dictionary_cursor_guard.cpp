#include "engine/dictionary/dictionary_cursor_guard.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/object_properties.h"
#include "engine/storage/field_value.h"
#include "engine/storage/oem_charset.h"
#include "engine/storage/table_cursor.h"

namespace engine {

namespace {

uint32_t PermissionFor(CursorChange change) {
  switch (change) {
    case CursorChange::kInsert:
      return ADS_PERMISSION_INSERT;
    case CursorChange::kUpdate:
      return ADS_PERMISSION_UPDATE;
    case CursorChange::kDelete:
      return ADS_PERMISSION_DELETE;
  }
  return 0;
}

const char* ChangeName(CursorChange change) {
  switch (change) {
    case CursorChange::kInsert:
      return "insert into";
    case CursorChange::kUpdate:
      return "update";
    case CursorChange::kDelete:
      return "delete from";
  }
  return "change";
}

}  // namespace

DictionaryCursorGuard::DictionaryCursorGuard(const DictionaryFile& file, ObjectId table,
                                             uint32_t permissions)
    : table_(ObjectName(file, table)), permissions_(permissions) {
  const bool oem = ReadShort(file, table, ADS_DD_TABLE_CHAR_TYPE) == ADS_CHARS_OEM;
  for (const CatalogueEntry& field : ListObjects(file, ADS_OBJECT_FIELD, table)) {
    if (std::optional<std::string> text = ReadText(file, field.id, ADS_DD_FIELD_DEFAULT)) {
      const bool converted =
          oem && (ReadShort(file, field.id, ADS_DD_FIELD_TYPE) == ADS_TYPE_CHARACTER ||
                  ReadShort(file, field.id, ADS_DD_FIELD_TYPE) == ADS_TYPE_CISTRING);
      if (converted) AnsiToOem(text->data(), text->size());
      defaults_.push_back({field.name, std::move(*text)});
    }
    if (ReadShort(file, field.id, ADS_DD_FIELD_REQUIRED).value_or(0) != 0) {
      required_.push_back(
          {field.name, ReadText(file, field.id, ADS_DD_FIELD_VALIDATION_MESSAGE).value_or("")});
    }
  }
}

bool DictionaryCursorGuard::Allows(CursorChange change) const {
  return (permissions_ & PermissionFor(change)) != 0;
}

void DictionaryCursorGuard::PrepareNewRecord(const RecordLayout& layout,
                                             unsigned char* image) const {
  for (const FieldDefault& value : defaults_) {
    const std::optional<size_t> index = layout.FindField(value.field);
    if (index && !IsBlobType(layout.Field(*index).type)) {
      StoreFieldText(layout, *index, value.text, image);
    }
  }
}

void DictionaryCursorGuard::BeforeStore(TableCursor& cursor, CursorChange change) {
  if (!Allows(change)) {
    Fail(ADS_E_PERMISSION_DENIED,
         std::string("the user may not ") + ChangeName(change) + " table " + table_);
  }
  if (change == CursorChange::kDelete) return;
  for (const RequiredField& field : required_) {
    const std::optional<size_t> index = cursor.Layout().FindField(field.field);
    if (index && cursor.IsFieldEmpty(*index)) {
      Fail(ADS_E_FIELD_CONSTRAINT,
           "column \"" + field.field + "\" " +
               (field.message.empty() ? std::string("is required") : field.message));
    }
  }
}

}  // namespace engine
