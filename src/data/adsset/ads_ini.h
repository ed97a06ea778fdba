// Aliases: short names for database paths, defined in the section "Databases" of the engine's
// configuration file ads.ini as `ALIAS=path[;T]`, where the optional letter T after the first
// ";" gives the table type (N NTX, C CDX, A ADT; anything else, or none, no type).
//
// ads.ini is looked for in the folders of the environment variable "adsini_path" when it is
// set and not empty (only there), otherwise in the program folder, the current folder and the
// folders of PATH. When it is found nowhere, the bare name "ads.ini" is read from the default
// folder of initialisation files, which on this platform is /etc.
//
// Nothing here raises: a missing file, section or name, or an empty path, reads as "not
// defined". Threading: reads the disk on every call; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "data/adsdata/ads_table_types.h"

namespace data {

// The folder in which a bare initialisation-file name is read.
inline constexpr const char* kDefaultIniFolder = "/etc";

// The file name of ads.ini to read: the full name found by the search, or "ads.ini".
std::string FindAdsIni();

struct ConnectionAlias {
  bool defined = false;
  std::string path;
  int tableType = 0;  // 0 none, 1 CDX, 2 NTX, 3 ADT
};

struct DataSetAlias {
  bool defined = false;
  std::string path;
  TAdsTableTypes tableType = ttAdsADT;
};

// The alias as the connection component codes its table type.
ConnectionAlias ReadConnectionAlias(std::string_view aliasName);

// The alias as a dataset codes its table type (ttAdsADT when none is given).
DataSetAlias ReadDataSetAlias(std::string_view aliasName);

// True when `name` contains a slash or a backslash: such a name is a path, never an alias.
bool IsPathName(std::string_view name);

}  // namespace data
