// Property values of dictionary objects, and their passage to and from callers.
//
// Every object kind has a list of property ids (ADS_DD_*); each property holds a 16-bit value
// (a boolean or a small number) or a text, and may be read-only (the engine derives or fixes
// it), write-only (passwords) or both. Callers pass values as bytes with a 16-bit length:
// 16-bit values with length exactly 2, texts as characters whose length may count a
// terminating zero (the text ends at the first zero). The empty text is no value: storing it
// removes the property, which then reads as "not set".
//
// Texts are stored sealed (dictionary_secrets.h) when the property is a secret or the
// dictionary seals all texts; reading opens them again.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "client_engine.h"
#include "engine/dictionary/dictionary_catalogue.h"

namespace engine {

enum class ValueKind { kShort, kText };
enum class PropertyAccess { kReadWrite, kReadOnly, kWriteOnly };

struct PropertyDef {
  int id;
  ValueKind kind;
  PropertyAccess access;
  bool secret = false;  // a text kept sealed whatever the dictionary's setting
};

// A 16-bit value or a text.
using PropertyValue = std::variant<int64_t, std::string>;

// The definition of property `id` among `defs`. ADS_E_INVALID_PROPERTY naming the kind otherwise.
const PropertyDef& FindPropertyDef(std::span<const PropertyDef> defs, uint16_t id, uint16_t kind);

// ---- stored values (ids may be the engine's own negative ones)

// The stored value of (object, def.id), or nothing when it is not set.
std::optional<PropertyValue> ReadProperty(const DictionaryFile& file, ObjectId object,
                                          const PropertyDef& def);
// Stores a value; the empty text removes the property. REQUIRES: in a write transaction.
void WriteProperty(DictionaryFile& file, ObjectId object, const PropertyDef& def,
                   const PropertyValue& value);

// Shorthands for the engine's own reads of 16-bit and text properties.
std::optional<int64_t> ReadShort(const DictionaryFile& file, ObjectId object, int id);
std::optional<std::string> ReadText(const DictionaryFile& file, ObjectId object, int id);

// ---- caller values

// The value a caller gives for `def`: ADS_E_INVALID_ARGUMENT for a 16-bit value whose length
// is not 2 or a null value with a non-zero length.
PropertyValue ValueFromCaller(const PropertyDef& def, const void* value, uint16_t length);

// Hands `value` to a caller's buffer (capacity in *length, bytes out): 16-bit values as two
// bytes, texts as CopyTextOut does. ADS_E_BUFFER_TOO_SMALL with the length needed.
void ValueToCaller(const PropertyValue& value, void* buffer, uint16_t* length);

// ADS_E_READ_ONLY_PROPERTY / ADS_E_WRITE_ONLY_PROPERTY when the caller may not set / read it.
void RequireSettable(const PropertyDef& def);
void RequireReadable(const PropertyDef& def);

// The generic get of a stored property: readable check, ADS_E_PROPERTY_NOT_SET when absent,
// ValueToCaller.
void GetStoredProperty(const DictionaryFile& file, ObjectId object, const PropertyDef& def,
                       void* buffer, uint16_t* length);

// The generic set of a stored property: settable check, ValueFromCaller, WriteProperty.
// REQUIRES: in a write transaction.
void SetStoredProperty(DictionaryFile& file, ObjectId object, const PropertyDef& def,
                       const void* value, uint16_t length);

// Reads property `id` of an object of `kind` whose properties are `defs`, as
// GetStoredProperty does.
void GetObjectProperty(const DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertyDef> defs, uint16_t id, void* buffer,
                       uint16_t* length);

// Sets property `id` of an object of `kind` whose properties are `defs`, as
// SetStoredProperty does, in one transaction.
void SetObjectProperty(DictionaryFile& file, ObjectId object, uint16_t kind,
                       std::span<const PropertyDef> defs, uint16_t id, const void* value,
                       uint16_t length);

// The definition of the comment (ADS_DD_COMMENT) every object kind has.
inline constexpr PropertyDef kCommentProperty{ADS_DD_COMMENT, ValueKind::kText,
                                              PropertyAccess::kReadWrite};

}  // namespace engine
