/*
 * Stores, reads and converts the properties of dictionary objects, which live as rows of a
 * properties table keyed by object and property id. A caller's bytes become a PropertyValue
 * variant through ValueFromCaller. WriteProperty then binds it as an integer, as a sealed blob or
 * as plain text, and ReadProperty reverses this, opening sealed texts under the same object-and-id
 * context. GetStoredProperty and SetStoredProperty put the access checks in front of those steps,
 * and the object-level pair first finds the definition by id. Only SetObjectProperty opens and
 * commits its own transaction, so direct callers of WriteProperty or SetStoredProperty must
 * already be inside one.
 */
#include "engine/dictionary/object_properties.h"

#include <cstring>

#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

// Seal and Open both receive this text, built from the object and id the value belongs to; for
// example, object 12, property 3 gives "object 12 property 3".
std::string SealingContext(ObjectId object, int id) {
  return "object " + std::to_string(object) + " property " + std::to_string(id);
}

// Only texts are ever sealed, never 16-bit values. A secret text is sealed even when the
// dictionary does not seal texts in general.
bool IsSealed(const DictionaryFile& file, const PropertyDef& def) {
  return def.kind == ValueKind::kText && (def.secret || file.SealsTexts());
}

}  // namespace

// A linear scan where the first definition with a matching id wins. `kind` is used only to name
// the object kind in the error text.
const PropertyDef& FindPropertyDef(std::span<const PropertyDef> defs, uint16_t id, uint16_t kind) {
  for (const PropertyDef& def : defs) {
    if (def.id == id) return def;
  }
  Fail(ADS_E_INVALID_PROPERTY, "a " + KindName(kind) + " has no property " + std::to_string(id));
}

std::optional<PropertyValue> ReadProperty(const DictionaryFile& file, ObjectId object,
                                          const PropertyDef& def) {
  Statement read = file.Prepare("SELECT value FROM properties WHERE object = ? AND id = ?");
  StatementUse use(read);
  use->BindInt(1, object);
  use->BindInt(2, def.id);
  // No row means the property is not set. The empty text is never stored, because WriteProperty
  // deletes the row instead.
  if (!use->Step()) return std::nullopt;
  if (def.kind == ValueKind::kShort) return PropertyValue(use->ColumnInt(0));
  // Whether to open the bytes is decided from the definition and the dictionary's current setting
  // at read time.
  if (IsSealed(file, def)) {
    return PropertyValue(file.Sealer().Open(use->ColumnBytes(0), SealingContext(object, def.id)));
  }
  return PropertyValue(std::string(use->ColumnBytes(0)));
}

void WriteProperty(DictionaryFile& file, ObjectId object, const PropertyDef& def,
                   const PropertyValue& value) {
  // A null result means the variant holds the 16-bit (int64_t) alternative.
  const std::string* text = std::get_if<std::string>(&value);
  // Storing the empty text removes the row, so later reads report "not set". Deleting a row that
  // is absent changes nothing.
  if (text != nullptr && text->empty()) {
    Statement remove = file.Prepare("DELETE FROM properties WHERE object = ? AND id = ?");
    StatementUse use(remove);
    use->BindInt(1, object);
    use->BindInt(2, def.id);
    use->Run();
    return;
  }
  Statement write = file.Prepare("INSERT OR REPLACE INTO properties VALUES (?, ?, ?)");
  StatementUse use(write);
  use->BindInt(1, object);
  use->BindInt(2, def.id);
  // Declared outside the branch so the sealed bytes stay valid until Run, since BindBlob receives
  // only a pointer and a length.
  std::string sealed;
  if (text == nullptr) {
    use->BindInt(3, std::get<int64_t>(value));
  } else if (IsSealed(file, def)) {
    sealed = file.Sealer().Seal(*text, SealingContext(object, def.id));
    use->BindBlob(3, sealed.data(), sealed.size());
  } else {
    use->BindText(3, *text);
  }
  use->Run();
}

// Builds a throwaway definition so that ReadProperty treats the value as 16-bit. The access field
// plays no part, because ReadProperty checks no access.
std::optional<int64_t> ReadShort(const DictionaryFile& file, ObjectId object, int id) {
  const auto value =
      ReadProperty(file, object, {id, ValueKind::kShort, PropertyAccess::kReadWrite});
  if (!value) return std::nullopt;
  return std::get<int64_t>(*value);
}

// The throwaway definition is not secret, so the text is opened only when the dictionary seals all
// texts.
std::optional<std::string> ReadText(const DictionaryFile& file, ObjectId object, int id) {
  const auto value = ReadProperty(file, object, {id, ValueKind::kText, PropertyAccess::kReadWrite});
  if (!value) return std::nullopt;
  return std::get<std::string>(*value);
}

PropertyValue ValueFromCaller(const PropertyDef& def, const void* value, uint16_t length) {
  // A null value with length 0 passes this check. It then yields the empty text for a text
  // property, or fails the length check for a 16-bit one.
  if (value == nullptr && length != 0) Fail(ADS_E_INVALID_ARGUMENT, "no property value given");
  if (def.kind == ValueKind::kShort) {
    if (length != sizeof(uint16_t)) {
      Fail(ADS_E_INVALID_ARGUMENT, "property " + std::to_string(def.id) +
                                       " takes a 16-bit value (length 2), not length " +
                                       std::to_string(length));
    }
    uint16_t number = 0;
    // Copies the bytes instead of casting the pointer, so the caller's buffer need not be aligned.
    // The number is taken in host byte order.
    std::memcpy(&number, value, sizeof number);
    return PropertyValue(int64_t{number});
  }
  const char* characters = static_cast<const char*>(value);
  // strnlen stops at the first zero within `length`: "abc\0" with length 4 and "abc" with length 3
  // both give "abc". Length 0 skips the call, so a null pointer is never read.
  const size_t end = length == 0 ? 0 : strnlen(characters, length);
  return PropertyValue(std::string(characters == nullptr ? "" : characters, end));
}

void ValueToCaller(const PropertyValue& value, void* buffer, uint16_t* length) {
  if (length == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no length given for the property");
  if (const std::string* text = std::get_if<std::string>(&value)) {
    CopyTextOut(*text, static_cast<char*>(buffer), length);
    return;
  }
  // *length is set to 2 before failing, so the caller learns the size it needs.
  if (buffer == nullptr || *length < sizeof(uint16_t)) {
    *length = sizeof(uint16_t);
    Fail(ADS_E_BUFFER_TOO_SMALL, "a 16-bit property needs 2 bytes");
  }
  // The cast keeps only the low 16 bits of the stored value.
  const uint16_t number = static_cast<uint16_t>(std::get<int64_t>(value));
  std::memcpy(buffer, &number, sizeof number);
  *length = sizeof number;
}

// kReadWrite passes both this check and RequireReadable.
void RequireSettable(const PropertyDef& def) {
  if (def.access == PropertyAccess::kReadOnly) {
    Fail(ADS_E_READ_ONLY_PROPERTY, "property " + std::to_string(def.id));
  }
}

void RequireReadable(const PropertyDef& def) {
  if (def.access == PropertyAccess::kWriteOnly) {
    Fail(ADS_E_WRITE_ONLY_PROPERTY, "property " + std::to_string(def.id));
  }
}

void GetStoredProperty(const DictionaryFile& file, ObjectId object, const PropertyDef& def,
                       void* buffer, uint16_t* length) {
  // The access check comes before the read, so a write-only value is never fetched for a caller.
  RequireReadable(def);
  const std::optional<PropertyValue> value = ReadProperty(file, object, def);
  if (!value) Fail(ADS_E_PROPERTY_NOT_SET, "property " + std::to_string(def.id));
  ValueToCaller(*value, buffer, length);
}

void SetStoredProperty(DictionaryFile& file, ObjectId object, const PropertyDef& def,
                       const void* value, uint16_t length) {
  RequireSettable(def);
  WriteProperty(file, object, def, ValueFromCaller(def, value, length));
}

void GetObjectProperty(const DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertyDef> defs, uint16_t id, void* buffer,
                       uint16_t* length) {
  GetStoredProperty(file, object, FindPropertyDef(defs, id, kind), buffer, length);
}

void SetObjectProperty(DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertyDef> defs, uint16_t id, const void* value,
                       uint16_t length) {
  // The definition is found before the transaction opens, so an unknown id fails without starting
  // one. Commit is reached only after the set returns.
  const PropertyDef& def = FindPropertyDef(defs, id, kind);
  DictionaryTransaction transaction(file);
  SetStoredProperty(file, object, def, value, length);
  transaction.Commit();
}

}  // namespace engine
