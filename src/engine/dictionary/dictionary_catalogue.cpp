/*
 * Stores the dictionary's named objects as rows of the objects table and their links as rows of
 * object_references, all through prepared statements on the DictionaryFile. Names are matched with
 * COLLATE NOCASE. A missing parent is read as 0 through ifnull, so kNoObject matches top-level
 * rows, whose parent is NULL. FindObject searches by exact kind, while AddObject and RenameObject
 * first check the wider namespace through RequireFreeName. ObjectName, ObjectKind and ObjectParent
 * each read one row and fail with ADS_E_INTERNAL if it is gone.
 */
#include "engine/dictionary/dictionary_catalogue.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

// Tables and views share the table namespace; users and groups the user namespace.
uint16_t NamespaceOf(uint16_t kind) {
  // Because a view maps to the table namespace, adding a view named like an existing table is
  // refused. FindObject still looks up by kind, so finding a table never returns a view.
  switch (kind) {
    case ADS_OBJECT_VIEW:
      return ADS_OBJECT_TABLE;
    case ADS_OBJECT_USER_GROUP:
      return ADS_OBJECT_USER;
    default:
      return kind;
  }
}

// Puts double quotes around a name for error texts; quotes inside the name are left as they are.
std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

}  // namespace

std::string KindName(uint16_t kind) {
  switch (kind) {
    case ADS_OBJECT_TABLE:
      return "table";
    case ADS_OBJECT_RI_RULE:
      return "referential-integrity rule";
    case ADS_OBJECT_INDEX_FILE:
      return "index file";
    case ADS_OBJECT_FIELD:
      return "field";
    case ADS_OBJECT_INDEX:
      return "index";
    case ADS_OBJECT_VIEW:
      return "view";
    case ADS_OBJECT_USER:
      return "user";
    case ADS_OBJECT_USER_GROUP:
      return "user group";
    case ADS_OBJECT_PROCEDURE:
      return "procedure";
    case ADS_OBJECT_LINK:
      return "link";
    case ADS_OBJECT_TRIGGER:
      return "trigger";
    case ADS_OBJECT_PUBLICATION:
      return "publication";
    case ADS_OBJECT_ARTICLE:
      return "article";
    case ADS_OBJECT_SUBSCRIPTION:
      return "subscription";
    default:
      return "object";
  }
}

std::string CheckedObjectName(const char* name, uint16_t kind) {
  // Null is tested before the std::string is built, because constructing one from a null pointer
  // is undefined.
  if (name == nullptr || *name == '\0') {
    Fail(ADS_E_INVALID_ARGUMENT, "no " + KindName(kind) + " name given");
  }
  const std::string text(name);
  // The length is counted in bytes. The error text shows only the first 20 of them, followed by
  // "...".
  if (text.size() > ADS_MAX_OBJECT_NAME) {
    Fail(ADS_E_INVALID_ARGUMENT, "the " + KindName(kind) + " name " + Quoted(text.substr(0, 20)) +
                                     "... is longer than " + std::to_string(ADS_MAX_OBJECT_NAME) +
                                     " characters");
  }
  for (unsigned char c : text) {
    // Refuses bytes below 0x20 and DEL; bytes from 0x80 up pass.
    if (c < 0x20 || c == 0x7F) {
      Fail(ADS_E_INVALID_ARGUMENT, "the " + KindName(kind) + " name holds a control character");
    }
  }
  return text;
}

std::optional<ObjectId> FindObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                                   ObjectId parent) {
  Statement find = file.Prepare(
      "SELECT id FROM objects WHERE kind = ? AND ifnull(parent, 0) = ? AND name = ? "
      "COLLATE NOCASE");
  StatementUse use(find);
  use->BindInt(1, kind);
  use->BindInt(2, parent);
  use->BindText(3, name);
  // Only the first matching row is read.
  if (!use->Step()) return std::nullopt;
  return use->ColumnInt(0);
}

ObjectId RequireObject(const DictionaryFile& file, uint16_t kind, std::string_view name,
                       ObjectId parent) {
  const std::optional<ObjectId> found = FindObject(file, kind, name, parent);
  if (!found) {
    std::string detail = KindName(kind) + " " + Quoted(name);
    // For a child object the text names its parent as well, e.g. field "qty" of "orders". Looking
    // up the parent's name fails internally if the parent is gone.
    if (parent != kNoObject) detail += " of " + Quoted(ObjectName(file, parent));
    Fail(ADS_E_NOT_IN_DICTIONARY, detail);
  }
  return *found;
}

namespace {

void RequireFreeName(const DictionaryFile& file, uint16_t kind, std::string_view name,
                     ObjectId parent, ObjectId except) {
  // except excludes one id from the clash. AddObject passes kNoObject (0), which excludes nothing.
  // RenameObject passes the object itself, so renaming "orders" to "Orders" is allowed.
  Statement find = file.Prepare(
      "SELECT kind FROM objects WHERE namespace = ? AND ifnull(parent, 0) = ? AND name = ? "
      "COLLATE NOCASE AND id <> ?");
  StatementUse use(find);
  use->BindInt(1, NamespaceOf(kind));
  use->BindInt(2, parent);
  use->BindText(3, name);
  use->BindInt(4, except);
  if (use->Step()) {
    // The text names the kind of the existing object: adding view "Orders" next to table "orders"
    // reports that a table named "Orders" exists.
    Fail(ADS_E_NAME_EXISTS, "a " + KindName(static_cast<uint16_t>(use->ColumnInt(0))) + " named " +
                                Quoted(name) + " exists");
  }
}

}  // namespace

ObjectId AddObject(DictionaryFile& file, uint16_t kind, std::string_view name, ObjectId parent) {
  RequireFreeName(file, kind, name, parent, kNoObject);
  Statement add =
      file.Prepare("INSERT INTO objects(kind, namespace, parent, name) VALUES (?, ?, ?, ?)");
  StatementUse use(add);
  use->BindInt(1, kind);
  use->BindInt(2, NamespaceOf(kind));
  // With no parent, the third parameter stays unbound and is stored as NULL; this is why lookups
  // wrap the parent in ifnull.
  if (parent != kNoObject) use->BindInt(3, parent);
  use->BindText(4, name);
  use->Run();
  // The id is the rowid of the row just inserted on this database connection.
  return sqlite3_last_insert_rowid(file.Db());
}

void RemoveObject(DictionaryFile& file, ObjectId object) {
  // Only the row with this id is deleted here. The precondition that no references remain is the
  // caller's to check, for instance with ReferencesTo.
  Statement remove = file.Prepare("DELETE FROM objects WHERE id = ?");
  StatementUse use(remove);
  use->BindInt(1, object);
  use->Run();
}

void RenameObject(DictionaryFile& file, ObjectId object, std::string_view newName) {
  // The object's own kind and parent choose the namespace to check, and the object itself is
  // excluded from the clash.
  RequireFreeName(file, ObjectKind(file, object), newName, ObjectParent(file, object), object);
  Statement rename = file.Prepare("UPDATE objects SET name = ? WHERE id = ?");
  StatementUse use(rename);
  use->BindText(1, newName);
  use->BindInt(2, object);
  use->Run();
}

namespace {

struct ObjectRow {
  uint16_t kind;
  ObjectId parent;
  std::string name;
};

ObjectRow ReadObject(const DictionaryFile& file, ObjectId object) {
  Statement read = file.Prepare("SELECT kind, ifnull(parent, 0), name FROM objects WHERE id = ?");
  StatementUse use(read);
  use->BindInt(1, object);
  // A missing id gives ADS_E_INTERNAL rather than ADS_E_NOT_IN_DICTIONARY, since ids come from the
  // catalogue itself and not from callers.
  if (!use->Step()) Fail(ADS_E_INTERNAL, "dictionary object " + std::to_string(object) + " gone");
  return {static_cast<uint16_t>(use->ColumnInt(0)), use->ColumnInt(1),
          std::string(use->ColumnBytes(2))};
}

}  // namespace

std::string ObjectName(const DictionaryFile& file, ObjectId object) {
  return ReadObject(file, object).name;
}

uint16_t ObjectKind(const DictionaryFile& file, ObjectId object) {
  return ReadObject(file, object).kind;
}

ObjectId ObjectParent(const DictionaryFile& file, ObjectId object) {
  return ReadObject(file, object).parent;
}

std::vector<CatalogueEntry> ListObjects(const DictionaryFile& file, uint16_t kind,
                                        std::optional<ObjectId> parent) {
  Statement list = file.Prepare(
      "SELECT id, name FROM objects WHERE kind = ?1 AND (?2 IS NULL OR parent = ?2) ORDER BY id");
  StatementUse use(list);
  use->BindInt(1, kind);
  if (parent) use->BindInt(2, *parent);
  std::vector<CatalogueEntry> entries;
  while (use->Step())
    entries.push_back({use->ColumnInt(0), std::string(use->ColumnBytes(1))});
  return entries;
}

void AddReference(DictionaryFile& file, ObjectId object, int role, ObjectId target) {
  // Values are given in the table's column order: object, role, target.
  Statement add = file.Prepare("INSERT INTO object_references VALUES (?, ?, ?)");
  StatementUse use(add);
  use->BindInt(1, object);
  use->BindInt(2, role);
  use->BindInt(3, target);
  use->Run();
}

std::optional<ObjectId> ReferenceTarget(const DictionaryFile& file, ObjectId object, int role) {
  Statement find =
      file.Prepare("SELECT target FROM object_references WHERE object = ? AND role = ?");
  StatementUse use(find);
  use->BindInt(1, object);
  use->BindInt(2, role);
  // Only the first row is read; with no reference in this role, the result is nothing.
  if (!use->Step()) return std::nullopt;
  return use->ColumnInt(0);
}

std::vector<ObjectId> ReferencesTo(const DictionaryFile& file, ObjectId target) {
  Statement find = file.Prepare(
      "SELECT DISTINCT object FROM object_references WHERE target = ?1 "
      "OR target IN (SELECT id FROM objects WHERE parent = ?1) ORDER BY object");
  StatementUse use(find);
  use->BindInt(1, target);
  std::vector<ObjectId> objects;
  while (use->Step())
    objects.push_back(use->ColumnInt(0));
  return objects;
}

}  // namespace engine
