// Links from a data dictionary to other dictionaries.
//
// A link is a catalogue object naming another dictionary's path and the user name and
// password to log in there with; its ADS_LINK_* options say who may use it, whether it logs
// in as the current user instead, and whether the path is taken as given or relative to this
// dictionary's folder. The password is kept recoverably (sealed, dictionary_secrets.h) because
// the link must use it. Opening a link logs in to the linked dictionary and records the link
// as active on the connection that opened it.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/object_properties.h"

namespace engine {

struct LinkDefinition {
  std::string path;
  std::string userName;
  std::string password;
  uint32_t options;  // ADS_LINK_*
};

// The properties of links as callers see them (ADS_DD_COMMENT, ADS_DD_LINK_*).
std::span<const PropertyDef> LinkProperties();

// Creates the link `alias` (checked). ADS_E_INVALID_ARGUMENT for an empty path or unknown
// options, ADS_E_NAME_EXISTS. One transaction.
void CreateLink(DictionaryFile& file, const std::string& alias, const LinkDefinition& link);

// Replaces path, user name, password and options of a link. One transaction.
void ModifyLink(DictionaryFile& file, ObjectId link, const LinkDefinition& definition);

// Removes a link; a link for all users needs dropGlobal (ADS_E_INVALID_ARGUMENT otherwise).
// One transaction.
void DropLink(DictionaryFile& file, ObjectId link, bool dropGlobal);

// The absolute path of the dictionary a link leads to.
std::string LinkedPath(const DictionaryFile& file, ObjectId link);

// Opens the link `alias` for `connection`: checks that its user may use it (the administrator,
// a link for all users, or ADS_PERMISSION_LINK_ACCESS; ADS_E_PERMISSION_DENIED otherwise),
// logs in to the linked dictionary and notes the link as active on the connection.
std::shared_ptr<DictionaryConnection> OpenLink(DictionaryConnection& connection,
                                               std::string_view alias);

}  // namespace engine
