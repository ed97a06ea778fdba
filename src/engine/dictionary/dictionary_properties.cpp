/*
 * Describes, reads and writes the properties stored on the dictionary's database object.
 * kDatabaseProperties is the one table that FindDatabaseProperty and FindDatabasePropertyByName
 * search. DatabasePropertyBytes turns a setup script's text into the caller bytes that
 * SetDatabaseProperty takes. SetDatabaseProperty normalises booleans, routes or checks the special
 * properties and then writes the value. Reads go through ReadDatabaseShort, so 16-bit values fall
 * back to their table default.
 */
#include "engine/dictionary/dictionary_properties.h"

#include <charconv>
#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/user_store.h"
#include "platform/text_case.h"

namespace engine {

namespace {

constexpr PropertyAccess kRW = PropertyAccess::kReadWrite;
constexpr ValueKind kShort = ValueKind::kShort;
constexpr ValueKind kText = ValueKind::kText;

// Every default here is 0, so an unset 16-bit property reads as 0, which is off for the booleans.
const DatabaseProperty kDatabaseProperties[] = {
    {kCommentProperty, "", false, 0},
    {{ADS_DD_LOGIN_REQUIRED, kShort, kRW}, "Log_In_Required", true, 0},
    {{ADS_DD_VERIFY_ACCESS_RIGHTS, kShort, kRW}, "Verify_Access_Rights", true, 0},
    {{ADS_DD_TABLE_PASSWORD, kText, kRW, true}, "Encrypt_Table_Password", false, 0},
    {{ADS_DD_ENCRYPT_NEW_TABLES, kShort, kRW}, "Encrypt_New_Table", true, 0},
    {{ADS_DD_ADMIN_PASSWORD, kText, PropertyAccess::kWriteOnly}, "ADMIN_PASSWORD", false, 0},
    {{ADS_DD_VERSION_MAJOR, kShort, kRW}, "Version_Major", false, 0},
    {{ADS_DD_VERSION_MINOR, kShort, kRW}, "Version_Minor", false, 0},
    {{ADS_DD_DEFAULT_TABLE_PATH, kText, kRW}, "Default_Table_Path", false, 0},
    {{ADS_DD_TEMP_TABLE_PATH, kText, kRW}, "Temp_Table_Path", false, 0},
    {{ADS_DD_ENABLE_INTERNET, kShort, kRW}, "Enable_Internet", true, 0},
    {{ADS_DD_INTERNET_SECURITY, kShort, kRW}, "Internet_Security_Level", false, 0},
    {{ADS_DD_MAX_FAILED_ATTEMPTS, kShort, kRW}, "Max_Failed_Attempts", false, 0},
    {{ADS_DD_LOGINS_DISABLED, kShort, kRW}, "Logins_Disabled", true, 0},
    {{ADS_DD_LOGINS_DISABLED_MESSAGE, kText, kRW}, "Logins_Disabled_Msg", false, 0},
    {{ADS_DD_ENCRYPT_INDEXES, kShort, kRW}, "Encrypt_Indexes", true, 0},
    {{ADS_DD_QUERY_LOG_TABLE, kText, kRW}, "Query_Log_Table", false, 0},
};

// When the property was never stored, it falls back to the table default; FindDatabaseProperty
// fails first for an id not in the table.
int64_t ReadDatabaseShort(const DictionaryFile& file, uint16_t id) {
  const DatabaseProperty& property = FindDatabaseProperty(id);
  return ReadShort(file, kDatabaseObject, id).value_or(property.defaultValue);
}

// Case is ignored, so "true", "t" and "1" all give true; anything outside the six spellings gives
// no value.
std::optional<bool> BooleanFromText(std::string_view text) {
  for (const char* yes : {"TRUE", "T", "1"}) {
    if (platform::EqualsIgnoreCase(text, yes)) return true;
  }
  for (const char* no : {"FALSE", "F", "0"}) {
    if (platform::EqualsIgnoreCase(text, no)) return false;
  }
  return std::nullopt;
}

// It copies the number's two bytes in the machine's own byte order, so 1 becomes raw bytes and not
// the text "1".
std::string ShortBytes(uint16_t number) {
  std::string bytes(sizeof number, '\0');
  std::memcpy(bytes.data(), &number, sizeof number);
  return bytes;
}

// Refuses a new table password while dictionary tables are encrypted under the old one.
void RequireTablePasswordChangeable(const DictionaryFile& file, const PropertyValue& value) {
  const std::string& password = std::get<std::string>(value);
  // Setting the same password again is always allowed; an unset password compares as empty text.
  if (TablePassword(file).value_or(std::string()) == password) return;
  // Only a real change is refused, and only while some dictionary table is encrypted.
  if (AnyTableEncrypted(file)) {
    Fail(ADS_E_OBJECT_IN_USE,
         "the table password cannot change while dictionary tables are encrypted with it");
  }
}

void RequireOffered(const DatabaseProperty& property, const PropertyValue& value) {
  // ADS_DD_ENCRYPT_INDEXES passes only as 0; the other property routed here,
  // ADS_DD_QUERY_LOG_TABLE, passes only as empty text.
  const bool offered = property.def.id == ADS_DD_ENCRYPT_INDEXES
                           ? std::get<int64_t>(value) == 0
                           : std::get<std::string>(value).empty();
  if (!offered) {
    Fail(ADS_E_UNSUPPORTED,
         std::string(property.name) + ": " +
             (property.def.id == ADS_DD_ENCRYPT_INDEXES ? "index keys are not encrypted"
                                                        : "no query log is kept"));
  }
}

}  // namespace

const DatabaseProperty& FindDatabaseProperty(uint16_t id) {
  for (const DatabaseProperty& property : kDatabaseProperties) {
    if (property.def.id == id) return property;
  }
  Fail(ADS_E_INVALID_PROPERTY, "a database has no property " + std::to_string(id));
}

const DatabaseProperty* FindDatabasePropertyByName(std::string_view name) {
  for (const DatabaseProperty& property : kDatabaseProperties) {
    // Entries with an empty name are skipped, so the comment can never be found by name.
    if (*property.name != '\0' && platform::EqualsIgnoreCase(name, property.name)) {
      return &property;
    }
  }
  return nullptr;
}

std::string DatabasePropertyBytes(const DatabaseProperty& property, std::string_view text) {
  if (property.def.kind == ValueKind::kText) return std::string(text);
  // Booleans map to 1 or 0, so "t" and "1" produce the same bytes.
  if (property.boolean) {
    const std::optional<bool> flag = BooleanFromText(text);
    if (!flag) {
      Fail(ADS_E_INVALID_ARGUMENT,
           std::string(property.name) + " takes TRUE or FALSE, not '" + std::string(text) + "'");
    }
    return ShortBytes(*flag ? 1 : 0);
  }
  uint16_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Parsing into uint16_t rejects "70000" as out of range and "-1" as no number; the end check
  // rejects trailing text such as "12x".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    Fail(ADS_E_INVALID_ARGUMENT, std::string(property.name) +
                                     " takes a number from 0 to 65535, not '" + std::string(text) +
                                     "'");
  }
  return ShortBytes(number);
}

void SetDatabaseProperty(DictionaryFile& file, uint16_t id, const void* value, uint16_t length) {
  const DatabaseProperty& property = FindDatabaseProperty(id);
  RequireSettable(property.def);
  PropertyValue given = ValueFromCaller(property.def, value, length);
  // Booleans are normalised before anything else, so a caller's 5 is stored as 1.
  if (property.boolean) given = int64_t{std::get<int64_t>(given) != 0 ? 1 : 0};
  switch (id) {
    // The administrator password goes to the administrator's user record and returns early, so no
    // database property is written for it.
    case ADS_DD_ADMIN_PASSWORD:
      SetUserPassword(file, RequireObject(file, ADS_OBJECT_USER, kAdministratorName),
                      std::get<std::string>(given));
      return;
    case ADS_DD_TABLE_PASSWORD:
      RequireTablePasswordChangeable(file, given);
      break;
    case ADS_DD_ENCRYPT_INDEXES:
    case ADS_DD_QUERY_LOG_TABLE:
      RequireOffered(property, given);
      break;
    default:
      break;
  }
  // This is reached for every id except the administrator password, and only after any check above
  // has passed.
  WriteProperty(file, kDatabaseObject, property.def, given);
}

void GetDatabaseProperty(const DictionaryFile& file, uint16_t id, bool administrator, void* buffer,
                         uint16_t* length) {
  const DatabaseProperty& property = FindDatabaseProperty(id);
  RequireReadable(property.def);
  // This check comes after RequireReadable, so a readable table password is still refused to a
  // connection that is not administrative.
  if (id == ADS_DD_TABLE_PASSWORD && !administrator) {
    Fail(ADS_E_PERMISSION_DENIED, "only the administrator may read the table password");
  }
  // 16-bit values go through ReadDatabaseShort, so a value never set comes back as its default;
  // texts are handed back as stored.
  if (property.def.kind == ValueKind::kShort) {
    ValueToCaller(ReadDatabaseShort(file, id), buffer, length);
    return;
  }
  GetStoredProperty(file, kDatabaseObject, property.def, buffer, length);
}

bool LoginRequired(const DictionaryFile& file) {
  return ReadDatabaseShort(file, ADS_DD_LOGIN_REQUIRED) != 0;
}

bool VerifiesAccessRights(const DictionaryFile& file) {
  return ReadDatabaseShort(file, ADS_DD_VERIFY_ACCESS_RIGHTS) != 0;
}

bool EncryptsNewTables(const DictionaryFile& file) {
  return ReadDatabaseShort(file, ADS_DD_ENCRYPT_NEW_TABLES) != 0;
}

bool LoginsDisabled(const DictionaryFile& file) {
  return ReadDatabaseShort(file, ADS_DD_LOGINS_DISABLED) != 0;
}

std::string LoginsDisabledMessage(const DictionaryFile& file) {
  return ReadText(file, kDatabaseObject, ADS_DD_LOGINS_DISABLED_MESSAGE).value_or(std::string());
}

int64_t MaxFailedLogIns(const DictionaryFile& file) {
  return ReadDatabaseShort(file, ADS_DD_MAX_FAILED_ATTEMPTS);
}

// No value means the dictionary has no table password; FindDictionaryTable and BindCreatedTable
// use that to leave tables unencrypted.
std::optional<std::string> TablePassword(const DictionaryFile& file) {
  const std::optional<PropertyValue> password =
      ReadProperty(file, kDatabaseObject, FindDatabaseProperty(ADS_DD_TABLE_PASSWORD).def);
  if (!password) return std::nullopt;
  return std::get<std::string>(*password);
}

}  // namespace engine
