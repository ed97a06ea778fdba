/*
 * Applies a dictionary table's field rules and the user's permissions to changes made through a
 * table cursor. The constructor reads each field's required flag, default, minimum, maximum and
 * validation message once, keeping only the fields the record layout holds. Limits are turned into
 * encoded key bytes, so each later check is a byte comparison. PrepareNewRecord writes the
 * defaults into a new image. BeforeStore checks permission first; for inserts and updates it then
 * checks required fields and limits; in every case it ends with the table's referential-integrity
 * rules.
 */
#include "engine/dictionary/dictionary_cursor_guard.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/object_properties.h"
#include "engine/expr/image_record_accessor.h"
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
  // A change not handled by the switch maps to 0, which Allows refuses.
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

[[noreturn]] void RefuseValue(const std::string& field, const std::string& message,
                              const char* what) {
  // The field's validation message, when set, replaces the standard wording.
  Fail(ADS_E_FIELD_CONSTRAINT,
       "column \"" + field + "\" " + (message.empty() ? std::string(what) : message));
}

}  // namespace

DictionaryCursorGuard::DictionaryCursorGuard(const DictionaryFile& file, ObjectId table,
                                             const RecordLayout& layout, uint32_t permissions,
                                             const std::string& exemptRule,
                                             std::shared_ptr<ConnectionFiles> files)
    : file_(file),
      table_id_(table),
      exempt_rule_(exemptRule),
      table_(ObjectName(file, table)),
      layout_(layout),
      chars_(static_cast<CharType>(RecordedCharType(file, table))),
      permissions_(permissions),
      files_(std::move(files)) {
  // OEM conversion is applied when the table's recorded character type is OEM, so dictionary texts
  // are stored the way record text is.
  for (const CatalogueEntry& field : ListObjects(file, ADS_OBJECT_FIELD, table))
    ReadField(file, field, chars_ == kOemChars);
}

void DictionaryCursorGuard::ReadField(const DictionaryFile& file, const CatalogueEntry& field,
                                      bool oem) {
  const std::optional<size_t> index = layout_.FindField(field.name);
  // Fields named in the dictionary but missing from the layout are skipped.
  if (!index) return;
  const std::string message =
      ReadText(file, field.id, ADS_DD_FIELD_VALIDATION_MESSAGE).value_or("");
  // The required flag is recorded before the blob test, so blob fields can be required too.
  if (ReadShort(file, field.id, ADS_DD_FIELD_REQUIRED).value_or(0) != 0) {
    required_.push_back({field.name, message});
  }
  // Blob fields get no defaults and no limits.
  if (IsBlobType(layout_.Field(*index).type)) return;
  const bool stringField = IsStringType(layout_.Field(*index).type);
  if (std::optional<std::string> text = ReadText(file, field.id, ADS_DD_FIELD_DEFAULT)) {
    // Only string fields of OEM tables are converted; numeric and date texts are kept as they are.
    if (oem && stringField) AnsiToOem(text->data(), text->size());
    defaults_.push_back({field.name, std::move(*text)});
  }
  const std::optional<std::string> minimum = ReadText(file, field.id, ADS_DD_FIELD_MINIMUM);
  const std::optional<std::string> maximum = ReadText(file, field.id, ADS_DD_FIELD_MAXIMUM);
  if (!minimum && !maximum) return;
  // The key expression is just the field's name, so limits and stored values are encoded the same
  // way.
  FieldLimits limits{*index, KeyExpression::Compile(field.name, SchemaOfLayout(layout_, {})),
                     std::nullopt, std::nullopt, message};
  if (minimum) limits.minimum = LimitKey(limits, *minimum, oem && stringField);
  if (maximum) limits.maximum = LimitKey(limits, *maximum, oem && stringField);
  limits_.push_back(std::move(limits));
}

// The key bytes of the field holding the value `text`.
std::optional<std::string> DictionaryCursorGuard::LimitKey(FieldLimits& limits, std::string text,
                                                           bool oem) const {
  if (oem) AnsiToOem(text.data(), text.size());
  // The limit text is stored in a null record image at the field's position and then encoded,
  // which gives it the same byte form as a stored value.
  std::vector<unsigned char> image = layout_.NullRecord();
  StoreFieldText(layout_, limits.index, text, image.data());
  ImageRecordAccessor record(layout_, chars_, nullptr);
  record.Bind(image.data(), 0, false);
  std::string key;
  limits.key.Encode(record, key);
  return key;
}

void DictionaryCursorGuard::CheckLimits(const unsigned char* image) {
  ImageRecordAccessor record(layout_, chars_, nullptr);
  record.Bind(image, 0, false);
  std::string key;
  for (FieldLimits& limits : limits_) {
    // Empty fields skip the limit checks; only the required check can refuse them.
    if (layout_.IsFieldEmpty(limits.index, image)) continue;
    limits.key.Encode(record, key);
    const std::string& field = layout_.Field(limits.index).name;
    // Encoded keys are compared as byte strings, so the order is the encoding's order.
    if (limits.minimum && key < *limits.minimum) {
      RefuseValue(field, limits.message, "is below its minimum");
    }
    if (limits.maximum && key > *limits.maximum) {
      RefuseValue(field, limits.message, "is above its maximum");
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
    // Fields are found by name in the layout given here, and names that layout lacks are skipped.
    if (index) StoreFieldText(layout, *index, value.text, image);
  }
}

void DictionaryCursorGuard::BeforeStore(TableCursor& cursor, CursorChange change) {
  // Permission is checked first, so a refused delete fails before any other check.
  if (!Allows(change)) {
    Fail(ADS_E_PERMISSION_DENIED,
         std::string("the user may not ") + ChangeName(change) + " table " + table_);
  }
  if (change != CursorChange::kDelete) {
    for (const RequiredField& field : required_) {
      const std::optional<size_t> index = cursor.Layout().FindField(field.field);
      // Required fields are checked in the cursor's current image.
      if (index && cursor.IsFieldEmpty(*index)) {
        RefuseValue(field.field, field.message, "is required");
      }
    }
    CheckLimits(cursor.Image());
  }
  // The table's rules are read from the dictionary again on every store.
  TableRules rules = RulesOfTable(file_, table_id_);
  // Only the child-side rule named exempt_rule_ is dropped; every other rule, parent-side ones
  // included, is still enforced.
  std::erase_if(rules.asChild, [&](const LoadedRule& rule) { return rule.name == exempt_rule_; });
  EnforceRules(file_, rules, cursor, chars_, change, files_);
}

}  // namespace engine
