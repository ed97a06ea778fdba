// The catalogue of a data dictionary: its named objects.
//
// Every object (table, field, index, index file, rule, view, user, group, procedure, link,
// trigger, publication, article, subscription) is a row of the dictionary's object table with
// its kind (the ADS_OBJECT_* code), its parent (a table for its fields, indexes, index files
// and triggers; a publication for its articles; none otherwise) and its name. Names are
// compared without regard to ASCII case and are unique among the objects of one namespace
// with the same parent; tables and views share a namespace, and so do users and groups,
// because both are named the same way by their callers. Listings come in order of creation.
//
// Threads: like the DictionaryFile, used under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/dictionary_file.h"

namespace engine {

using ObjectId = int64_t;

// "No object" where an object id is optional (no parent).
inline constexpr ObjectId kNoObject = 0;
// The database itself: the holder of the database properties.
inline constexpr ObjectId kDatabaseObject = 1;

struct CatalogueEntry {
  ObjectId id;
  std::string name;
};

// How the kind is called in error texts ("table", "user group", ...).
std::string KindName(uint16_t kind);

// The name a caller gave for an object of `kind`, checked: not null or empty, at most
// ADS_MAX_OBJECT_NAME characters, no control characters. ADS_E_INVALID_ARGUMENT otherwise.
std::string CheckedObjectName(const char* name, uint16_t kind);

// The object of `kind` named `name` (without regard to case) under `parent`, or nothing.
std::optional<ObjectId> FindObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                                   ObjectId parent = kNoObject);

// As FindObject; ADS_E_NOT_IN_DICTIONARY naming the object when there is none.
ObjectId RequireObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                       ObjectId parent = kNoObject);

// Adds an object and returns its id. ADS_E_NAME_EXISTS when its namespace under `parent`
// holds the name already. REQUIRES: in a write transaction; name checked.
ObjectId AddObject(DictionaryFile& file, uint16_t kind, std::string_view name,
                   ObjectId parent = kNoObject);

// Deletes an object with its children, properties, memberships and permissions.
// REQUIRES: in a write transaction; no other object refers to it or its children.
void RemoveObject(DictionaryFile& file, ObjectId object);

// Gives an object a new name. ADS_E_NAME_EXISTS when the name is taken by another object of
// its namespace. REQUIRES: in a write transaction; name checked.
void RenameObject(DictionaryFile& file, ObjectId object, std::string_view newName);

// The name and kind of an existing object.
std::string ObjectName(const DictionaryFile& file, ObjectId object);
uint16_t ObjectKind(const DictionaryFile& file, ObjectId object);
// The parent of an object (kNoObject when it has none).
ObjectId ObjectParent(const DictionaryFile& file, ObjectId object);

// The objects of `kind`, in order of creation: all of them, or those under `parent`.
std::vector<CatalogueEntry> ListObjects(const DictionaryFile& file, uint16_t kind,
                                        std::optional<ObjectId> parent = std::nullopt);

// A reference from `object` to `target` in `role` (the property id that reports the target):
// the target cannot be removed while it exists. REQUIRES: in a write transaction.
void AddReference(DictionaryFile& file, ObjectId object, int role, ObjectId target);
// The target of `object`'s reference in `role`, or nothing.
std::optional<ObjectId> ReferenceTarget(const DictionaryFile& file, ObjectId object, int role);
// The objects that refer to `target` or to one of its children.
std::vector<ObjectId> ReferencesTo(const DictionaryFile& file, ObjectId target);

}  // namespace engine
