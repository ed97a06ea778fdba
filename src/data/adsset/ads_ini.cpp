/*
 * Reads alias entries from ads.ini. FindAdsIni picks the file, then ReadAliasEntry splits the
 * Databases entry at its first ';'. The two public readers map the type letter to the codes used
 * by connections or datasets. Every call searches and reads the file afresh, and no state is kept
 * between calls.
 */
#include "data/adsset/ads_ini.h"

#include <cctype>
#include <optional>

#include "platform/environment.h"
#include "platform/file_search.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace data {

namespace {

constexpr const char* kAdsIniName = "ads.ini";
constexpr const char* kDatabasesSection = "Databases";

// The raw entry: the path before the first ";" and the upper-cased letter after it (0 when
// there is none).
struct AliasEntry {
  std::string path;
  char typeLetter = 0;
};

AliasEntry ReadAliasEntry(std::string_view aliasName) {
  std::string file = FindAdsIni();
  // Only the bare fallback name lacks a '/', so it is read from kDefaultIniFolder.
  if (file.find('/') == std::string::npos) file = platform::JoinPath(kDefaultIniFolder, file);
  const std::string value =
      platform::IniFile(file).ReadString(kDatabasesSection, std::string(aliasName), "");
  const size_t separator = value.find(';');
  // With no ';' the whole value is the path and there is no type letter.
  if (separator == std::string::npos) return {value, 0};
  // A ';' at the very end gives '\0'. For example, "/data/sales;n" gives path "/data/sales" and
  // letter 'N', while "/data/sales;" gives letter 0.
  const char letter = separator + 1 < value.size() ? value[separator + 1] : '\0';
  return {value.substr(0, separator),
          static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))};
}

}  // namespace

std::string FindAdsIni() {
  const std::optional<std::string> folders = platform::ReadEnvironmentVariable("adsini_path");
  const std::optional<std::string> found =
      folders && !folders->empty()
          ? platform::SearchFileIn(kAdsIniName, platform::SplitFolderList(*folders))
          : platform::SearchFile(kAdsIniName);
  // When the search finds nothing, the bare name is returned for ReadAliasEntry to place.
  return found.value_or(kAdsIniName);
}

ConnectionAlias ReadConnectionAlias(std::string_view aliasName) {
  const AliasEntry entry = ReadAliasEntry(aliasName);
  int type = 0;
  switch (entry.typeLetter) {
    case 'N':
      type = 2;
      break;
    case 'C':
      type = 1;
      break;
    case 'A':
      type = 3;
      break;
    default:
      break;
  }
  // An alias is defined only when its path is non-empty, so ";A" is undefined even though it
  // carries a type letter.
  return {!entry.path.empty(), entry.path, type};
}

DataSetAlias ReadDataSetAlias(std::string_view aliasName) {
  const AliasEntry entry = ReadAliasEntry(aliasName);
  // ADT is the default, so 'A', an unknown letter and no letter all give ttAdsADT.
  TAdsTableTypes type = ttAdsADT;
  switch (entry.typeLetter) {
    case 'N':
      type = ttAdsNTX;
      break;
    case 'C':
      type = ttAdsCDX;
      break;
    default:
      break;
  }
  return {!entry.path.empty(), entry.path, type};
}

bool IsPathName(std::string_view name) {
  // Both separators are checked regardless of platform.
  return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos;
}

}  // namespace data
