#include "engine/dictionary/object_properties.h"

#include <cstring>

#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

std::string SealingContext(ObjectId object, int id) {
  return "object " + std::to_string(object) + " property " + std::to_string(id);
}

bool IsSealed(const DictionaryFile& file, const PropertySpec& spec) {
  return spec.kind == ValueKind::kText && (spec.secret || file.SealsTexts());
}

}  // namespace

const PropertySpec& FindPropertySpec(std::span<const PropertySpec> specs, uint16_t id,
                                     uint16_t kind) {
  for (const PropertySpec& spec : specs) {
    if (spec.id == id) return spec;
  }
  Fail(ADS_E_INVALID_PROPERTY, "a " + KindName(kind) + " has no property " + std::to_string(id));
}

std::optional<PropertyValue> ReadProperty(const DictionaryFile& file, ObjectId object,
                                          const PropertySpec& spec) {
  Statement read = file.Prepare("SELECT value FROM properties WHERE object = ? AND id = ?");
  StatementUse use(read);
  use->BindInt(1, object);
  use->BindInt(2, spec.id);
  if (!use->Step()) return std::nullopt;
  if (spec.kind == ValueKind::kShort) return PropertyValue(use->ColumnInt(0));
  if (IsSealed(file, spec)) {
    return PropertyValue(file.Sealer().Open(use->ColumnBytes(0), SealingContext(object, spec.id)));
  }
  return PropertyValue(std::string(use->ColumnBytes(0)));
}

void WriteProperty(DictionaryFile& file, ObjectId object, const PropertySpec& spec,
                   const PropertyValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text != nullptr && text->empty()) {
    Statement remove = file.Prepare("DELETE FROM properties WHERE object = ? AND id = ?");
    StatementUse use(remove);
    use->BindInt(1, object);
    use->BindInt(2, spec.id);
    use->Run();
    return;
  }
  Statement write = file.Prepare("INSERT OR REPLACE INTO properties VALUES (?, ?, ?)");
  StatementUse use(write);
  use->BindInt(1, object);
  use->BindInt(2, spec.id);
  std::string sealed;
  if (text == nullptr) {
    use->BindInt(3, std::get<int64_t>(value));
  } else if (IsSealed(file, spec)) {
    sealed = file.Sealer().Seal(*text, SealingContext(object, spec.id));
    use->BindBlob(3, sealed.data(), sealed.size());
  } else {
    use->BindText(3, *text);
  }
  use->Run();
}

std::optional<int64_t> ReadShort(const DictionaryFile& file, ObjectId object, int id) {
  const auto value =
      ReadProperty(file, object, {id, ValueKind::kShort, PropertyAccess::kReadWrite});
  if (!value) return std::nullopt;
  return std::get<int64_t>(*value);
}

std::optional<std::string> ReadText(const DictionaryFile& file, ObjectId object, int id) {
  const auto value = ReadProperty(file, object, {id, ValueKind::kText, PropertyAccess::kReadWrite});
  if (!value) return std::nullopt;
  return std::get<std::string>(*value);
}

PropertyValue ValueFromCaller(const PropertySpec& spec, const void* value, uint16_t length) {
  if (value == nullptr && length != 0) Fail(ADS_E_INVALID_ARGUMENT, "no property value given");
  if (spec.kind == ValueKind::kShort) {
    if (length != sizeof(uint16_t)) {
      Fail(ADS_E_INVALID_ARGUMENT, "property " + std::to_string(spec.id) +
                                       " takes a 16-bit value (length 2), not length " +
                                       std::to_string(length));
    }
    uint16_t number = 0;
    std::memcpy(&number, value, sizeof number);
    return PropertyValue(int64_t{number});
  }
  const char* characters = static_cast<const char*>(value);
  const size_t end = length == 0 ? 0 : strnlen(characters, length);
  return PropertyValue(std::string(characters == nullptr ? "" : characters, end));
}

void ValueToCaller(const PropertyValue& value, void* buffer, uint16_t* length) {
  if (length == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no length given for the property");
  if (const std::string* text = std::get_if<std::string>(&value)) {
    CopyTextOut(*text, static_cast<char*>(buffer), length);
    return;
  }
  if (buffer == nullptr || *length < sizeof(uint16_t)) {
    *length = sizeof(uint16_t);
    Fail(ADS_E_BUFFER_TOO_SMALL, "a 16-bit property needs 2 bytes");
  }
  const uint16_t number = static_cast<uint16_t>(std::get<int64_t>(value));
  std::memcpy(buffer, &number, sizeof number);
  *length = sizeof number;
}

void RequireSettable(const PropertySpec& spec) {
  if (spec.access == PropertyAccess::kReadOnly) {
    Fail(ADS_E_READ_ONLY_PROPERTY, "property " + std::to_string(spec.id));
  }
}

void RequireReadable(const PropertySpec& spec) {
  if (spec.access == PropertyAccess::kWriteOnly) {
    Fail(ADS_E_WRITE_ONLY_PROPERTY, "property " + std::to_string(spec.id));
  }
}

void GetStoredProperty(const DictionaryFile& file, ObjectId object, const PropertySpec& spec,
                       void* buffer, uint16_t* length) {
  RequireReadable(spec);
  const std::optional<PropertyValue> value = ReadProperty(file, object, spec);
  if (!value) Fail(ADS_E_PROPERTY_NOT_SET, "property " + std::to_string(spec.id));
  ValueToCaller(*value, buffer, length);
}

void SetStoredProperty(DictionaryFile& file, ObjectId object, const PropertySpec& spec,
                       const void* value, uint16_t length) {
  RequireSettable(spec);
  WriteProperty(file, object, spec, ValueFromCaller(spec, value, length));
}

void GetObjectProperty(const DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertySpec> specs, uint16_t id, void* buffer,
                       uint16_t* length) {
  GetStoredProperty(file, object, FindPropertySpec(specs, id, kind), buffer, length);
}

void SetObjectProperty(DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertySpec> specs, uint16_t id, const void* value,
                       uint16_t length) {
  const PropertySpec& spec = FindPropertySpec(specs, id, kind);
  DictionaryTransaction transaction(file);
  SetStoredProperty(file, object, spec, value, length);
  transaction.Commit();
}

}  // namespace engine
