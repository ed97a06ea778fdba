// The database properties of a data dictionary.
//
// The properties that govern a database as a whole: its comment, whether log-ins are needed
// and rights are checked, the table-encryption password, the administrator's password, the
// log-in limits, and the settings a setup script gives by name (sp_ModifyDatabase). Each has
// an id (the four engine ids 103 to 106 and ids of this engine from 9001 on, see the C
// header), a name, a kind, and a default for 16-bit values, which therefore always read as a
// value; a text never given reads as "not set".
//
// Special cases: ADS_DD_ADMIN_PASSWORD is write-only and replaces the administrator's password
// hash; ADS_DD_TABLE_PASSWORD is kept recoverably (sealed, see dictionary_secrets.h) because
// every user's table opens need it, and only administrative connections may read it;
// ADS_DD_ENCRYPT_INDEXES accepts only 0 and ADS_DD_QUERY_LOG_TABLE only the empty text, as the
// engine offers neither.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/dictionary/object_properties.h"

namespace engine {

struct DatabaseProperty {
  PropertyDef def;
  const char* name;  // the name sp_ModifyDatabase knows it by; empty for the comment
  bool boolean;      // a 16-bit value stored as 0 or 1
  int64_t defaultValue;
};

// The database property of id `id`; ADS_E_INVALID_PROPERTY when there is none.
const DatabaseProperty& FindDatabaseProperty(uint16_t id);

// The database property named `name` without regard to case (as sp_ModifyDatabase names
// them), or nullptr.
const DatabaseProperty* FindDatabasePropertyByName(std::string_view name);

// The value bytes AdsDDSetDatabaseProperty takes for the text form of a value given by name:
// booleans as TRUE/FALSE, T/F or 1/0 in any case, numbers in decimal (0 to 65535), texts as
// they are. ADS_E_INVALID_ARGUMENT for a text that is not a value of the property's kind.
std::string DatabasePropertyBytes(const DatabaseProperty& property, std::string_view text);

// Sets a database property from a caller's value; the checks and effects described above.
// REQUIRES: in a write transaction.
void SetDatabaseProperty(DictionaryFile& file, uint16_t id, const void* value, uint16_t length);

// Hands a database property to a caller; `administrator` tells whether the connection may read
// the table password (ADS_E_PERMISSION_DENIED otherwise).
void GetDatabaseProperty(const DictionaryFile& file, uint16_t id, bool administrator, void* buffer,
                         uint16_t* length);

// The engine's own reads of the properties it acts on.
bool LoginRequired(const DictionaryFile& file);
bool VerifiesAccessRights(const DictionaryFile& file);
bool EncryptsNewTables(const DictionaryFile& file);
bool LoginsDisabled(const DictionaryFile& file);
std::string LoginsDisabledMessage(const DictionaryFile& file);
int64_t MaxFailedLogIns(const DictionaryFile& file);
std::optional<std::string> TablePassword(const DictionaryFile& file);

}  // namespace engine
