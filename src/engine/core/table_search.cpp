/*
 * Collects the whole result list in the constructor, from the dictionary catalogue or from a
 * folder listing depending on the connection's dynamic type. Next then hands the entries out by
 * advancing an index. Tables created or removed afterwards are not seen by the search.
 */
#include "engine/core/table_search.h"

#include <algorithm>

#include "client_engine.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_tables.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/wildcard.h"

namespace engine {

namespace {

bool IsTableFileName(const std::string& name) {
  return platform::HasExtension(name, ".adt") || platform::HasExtension(name, ".dbf");
}

std::vector<FoundTable> FolderTables(const Connection& connection, std::string_view mask) {
  // An empty mask becomes "*" in the connection's folder. Each path is joined onto the folder of
  // the resolved pattern, which is where the files were listed.
  const std::string pattern = connection.ResolvePath(mask.empty() ? std::string_view("*") : mask);
  const std::string folder = platform::FolderPart(pattern);
  std::vector<std::string> names = platform::ListFiles(pattern);
  // Only the empty mask is narrowed to .adt and .dbf files; an explicit mask such as "*.txt" keeps
  // whatever matches.
  if (mask.empty()) std::erase_if(names, [](const std::string& n) { return !IsTableFileName(n); });
  std::vector<FoundTable> found;
  for (const std::string& name : names)
    found.push_back({name, platform::ChangeExtension(name, ""), platform::JoinPath(folder, name)});
  return found;
}

std::vector<FoundTable> DictionaryTables(const DictionaryConnection& connection,
                                         std::string_view mask) {
  // Only the file-name part of the mask is matched, and any folder part is ignored; an empty
  // pattern keeps every table.
  const std::string pattern = platform::FileNamePart(mask);
  std::vector<FoundTable> found;
  for (const CatalogueEntry& table : ListObjects(connection.File(), ADS_OBJECT_TABLE)) {
    if (!pattern.empty() && !platform::MatchesMask(table.name, pattern)) continue;
    // The name is used both as file name and as table name; the path comes from the dictionary.
    found.push_back({table.name, table.name, TableFilePath(connection.File(), table.id)});
  }
  return found;
}

}  // namespace

TableSearch::TableSearch(const Connection& connection, std::string_view mask) {
  // Any connection that is not a DictionaryConnection is searched as a folder.
  const auto* dictionary = dynamic_cast<const DictionaryConnection*>(&connection);
  found_ =
      dictionary != nullptr ? DictionaryTables(*dictionary, mask) : FolderTables(connection, mask);
}

std::optional<FoundTable> TableSearch::Next() {
  // Once past the end, every later call also returns nothing, because next_ no longer advances.
  if (next_ >= found_.size()) return std::nullopt;
  return found_[next_++];
}

}  // namespace engine
