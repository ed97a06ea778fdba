/*
 * Gathers every name a dictionary object search will return at the moment the search is created,
 * then hands the names out one by one. FindNames decides per object type how ListObjects is
 * queried: unrestricted, under a parent table, group or publication, or merged across linked
 * dictionaries. Names turns the resulting catalogue entries into strings. ObjectSearch keeps only
 * that vector and a cursor, so changes to the dictionary after creation do not alter a search
 * already under way.
 */
#include "engine/dictionary/object_search.h"

#include <algorithm>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_links.h"
#include "engine/dictionary/user_store.h"

namespace engine {

namespace {

// `prefix` is put before each name and is empty by default.
std::vector<std::string> Names(const std::vector<CatalogueEntry>& entries,
                               std::string_view prefix = {}) {
  std::vector<std::string> names;
  for (const CatalogueEntry& entry : entries)
    names.push_back(std::string(prefix) + entry.name);
  return names;
}

// The parent restriction: nothing for an empty parent, else the parent object of `kind`.
std::optional<ObjectId> ParentOf(const DictionaryFile& file, uint16_t kind,
                                 std::string_view parent) {
  // An empty parent gives no restriction, so ListObjects lists the children of every parent. A
  // non-empty parent that is unknown fails in RequireObject.
  if (parent.empty()) return std::nullopt;
  return RequireObject(file, kind, parent);
}

// Tables and views, in order of creation.
std::vector<CatalogueEntry> TablesAndViews(const DictionaryFile& file) {
  std::vector<CatalogueEntry> entries = ListObjects(file, ADS_OBJECT_TABLE);
  const std::vector<CatalogueEntry> views = ListObjects(file, ADS_OBJECT_VIEW);
  entries.insert(entries.end(), views.begin(), views.end());
  // Sorting the merged list by id interleaves the two kinds by id, for example table 4, view 5,
  // table 7, instead of listing all tables before all views.
  std::sort(entries.begin(), entries.end(),
            [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.id < b.id; });
  return entries;
}

std::vector<std::string> TablesViewsAndLinks(const DictionaryFile& file) {
  std::vector<std::string> names = Names(TablesAndViews(file));
  for (const CatalogueEntry& link : ListObjects(file, ADS_OBJECT_LINK)) {
    // Each link opens its linked dictionary and lists that dictionary's tables and views with a
    // ":LINK::" prefix; link "sales" with table "orders" gives ":sales::orders". Local names come
    // first. A link that fails to open makes the whole search fail.
    const std::unique_ptr<DictionaryFile> linked = DictionaryFile::Open(LinkedPath(file, link.id));
    const std::vector<std::string> remote = Names(TablesAndViews(*linked), ":" + link.name + "::");
    names.insert(names.end(), remote.begin(), remote.end());
  }
  return names;
}

std::vector<std::string> QualifiedTriggers(const DictionaryFile& file,
                                           std::optional<ObjectId> table) {
  std::vector<std::string> names;
  for (const CatalogueEntry& trigger : ListObjects(file, ADS_OBJECT_TRIGGER, table))
    names.push_back(ObjectName(file, ObjectParent(file, trigger.id)) + "::" + trigger.name);
  return names;
}

std::vector<std::string> FindNames(const DictionaryFile& file, uint16_t type,
                                   std::string_view parent) {
  switch (type) {
    // These types have no parent, so any parent given for them is ignored.
    case ADS_OBJECT_TABLE:
    case ADS_OBJECT_RI_RULE:
    case ADS_OBJECT_VIEW:
    case ADS_OBJECT_USER_GROUP:
    case ADS_OBJECT_PROCEDURE:
    case ADS_OBJECT_LINK:
    case ADS_OBJECT_PUBLICATION:
    case ADS_OBJECT_SUBSCRIPTION:
      return Names(ListObjects(file, type));
    case ADS_OBJECT_INDEX_FILE:
    case ADS_OBJECT_FIELD:
    case ADS_OBJECT_INDEX:
    case ADS_OBJECT_TRIGGER:
      return Names(ListObjects(file, type, ParentOf(file, ADS_OBJECT_TABLE, parent)));
    case ADS_OBJECT_USER:
      // An empty parent lists every user. Otherwise only the members of the named group are
      // listed, and an unknown group fails.
      if (parent.empty()) return Names(ListObjects(file, ADS_OBJECT_USER));
      return Names(UsersOfGroup(file, RequireObject(file, ADS_OBJECT_USER_GROUP, parent)));
    case ADS_OBJECT_ARTICLE:
      return Names(ListObjects(file, type, ParentOf(file, ADS_OBJECT_PUBLICATION, parent)));
    case ADS_OBJECT_TABLE_VIEW_LINK:
      return TablesViewsAndLinks(file);
    case ADS_OBJECT_QUALIFIED_TRIGGER:
      return QualifiedTriggers(file, ParentOf(file, ADS_OBJECT_TABLE, parent));
    default:
      Fail(ADS_E_INVALID_ARGUMENT, "object type " + std::to_string(type) + " is not listed");
  }
}

}  // namespace

// All listing and all of its errors happen here, in the constructor. Next only walks the stored
// vector.
ObjectSearch::ObjectSearch(const DictionaryFile& file, uint16_t objectType, std::string_view parent)
    : names_(FindNames(file, objectType, parent)) {}

std::optional<std::string> ObjectSearch::Next() {
  // Once `next_` reaches the end, every later call returns nothing.
  if (next_ >= names_.size()) return std::nullopt;
  return names_[next_++];
}

}  // namespace engine
