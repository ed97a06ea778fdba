/*
 * Lists the regular files of one folder whose names match a mask, sorted for display. ListFiles
 * splits the mask into a folder part and a name mask. It walks the folder with error codes,
 * filters each entry with IsListed and sorts the names with ListingOrder.
 */
#include "platform/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/path_resolution.h"
#include "platform/paths.h"
#include "platform/text_case.h"
#include "platform/wildcard.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

bool IsListed(const fs::directory_entry& entry, std::string_view name_mask) {
  const std::string name = entry.path().filename().string();
  // Names starting with '.' are hidden. is_regular_file follows links and gives false on error, so
  // folders and broken links are left out.
  if (name.front() == '.' || !MatchesMask(name, name_mask)) return false;
  std::error_code ignored;
  return entry.is_regular_file(ignored);
}

bool ListingOrder(const std::string& a, const std::string& b) {
  const int folded = CompareIgnoreCase(a, b);
  // Case-insensitive order comes first, with byte order as the tie-break so the order is total:
  // "A.adt", "a.adt", "B.adt".
  return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

std::vector<std::string> ListFiles(std::string_view mask) {
  const std::string folder_part = FolderPart(mask);
  const std::string folder = folder_part.empty() ? "." : ResolvePath(folder_part);
  const std::string name_mask = FileNamePart(mask);
  std::vector<std::string> names;
  std::error_code error;
  // A failed open or a failed step stops the loop; the names gathered so far are still sorted and
  // returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (IsListed(*it, name_mask)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), ListingOrder);
  return names;
}

}  // namespace platform
