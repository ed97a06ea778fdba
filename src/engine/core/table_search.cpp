#include "engine/core/table_search.h"

#include <algorithm>

#include "platform/folder_listing.h"
#include "platform/paths.h"

namespace engine {

namespace {

bool IsTableFileName(const std::string& name) {
  return platform::HasExtension(name, ".adt") || platform::HasExtension(name, ".dbf");
}

}  // namespace

TableSearch::TableSearch(const Connection& connection, std::string_view mask) {
  const std::string pattern = connection.ResolvePath(mask.empty() ? std::string_view("*") : mask);
  folder_ = platform::FolderPart(pattern);
  names_ = platform::ListFiles(pattern);
  if (mask.empty()) std::erase_if(names_, [](const std::string& n) { return !IsTableFileName(n); });
}

std::optional<FoundTable> TableSearch::Next() {
  if (next_ >= names_.size()) return std::nullopt;
  const std::string& name = names_[next_++];
  return FoundTable{name, platform::ChangeExtension(name, ""), platform::JoinPath(folder_, name)};
}

}  // namespace engine
