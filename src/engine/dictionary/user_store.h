// Users and user groups of a data dictionary.
//
// Users and groups are catalogue objects (ADS_OBJECT_USER, ADS_OBJECT_USER_GROUP) sharing one
// namespace. The administrator "ADSSYS" is a user every dictionary has from its creation; it
// cannot be deleted. A user's password is kept only as a libsodium password hash
// (crypto_pwhash_str: Argon2id with its salt and cost parameters in the hash text), never in
// plain or recoverable form; a log-in is checked against the hash. Each user also carries a
// count of failed log-ins in a row, which a successful log-in or a new password resets.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary/object_properties.h"

namespace engine {

// The administrator's user name.
inline constexpr std::string_view kAdministratorName = "ADSSYS";

// The password hash of `password` (a text that records algorithm, salt and cost).
std::string HashPassword(std::string_view password);

// True when `password` is the one `hash` was made from.
bool PasswordMatches(std::string_view hash, std::string_view password);

// The properties of users and of groups as callers see them (ADS_DD_COMMENT,
// ADS_DD_USER_PASSWORD, ADS_DD_USER_GROUPS; groups: ADS_DD_COMMENT).
std::span<const PropertyDef> UserProperties();
std::span<const PropertyDef> GroupProperties();

// Creates user `name` with `password` and `description`, member of `group` unless it is
// kNoObject. ADS_E_NAME_EXISTS when a user or group has the name. REQUIRES: in a write
// transaction; name checked.
ObjectId CreateUser(DictionaryFile& file, std::string_view name, std::string_view password,
                    std::string_view description, ObjectId group);

// Replaces a user's password and clears their failed log-ins. REQUIRES: in a write transaction.
void SetUserPassword(DictionaryFile& file, ObjectId user, std::string_view password);

// True when `password` is the user's password.
bool CheckUserPassword(const DictionaryFile& file, ObjectId user, std::string_view password);

// The user's failed log-ins in a row, and its update. REQUIRES for the setter: in a write
// transaction.
int64_t FailedLogIns(const DictionaryFile& file, ObjectId user);
void SetFailedLogIns(DictionaryFile& file, ObjectId user, int64_t count);

// Makes the user a member of the group (nothing when already one). REQUIRES: in a write
// transaction.
void AddMembership(DictionaryFile& file, ObjectId user, ObjectId group);

// Ends a membership; false when there was none. REQUIRES: in a write transaction.
bool RemoveMembership(DictionaryFile& file, ObjectId user, ObjectId group);

// The groups of a user, and the users of a group, in order of creation.
std::vector<CatalogueEntry> GroupsOfUser(const DictionaryFile& file, ObjectId user);
std::vector<CatalogueEntry> UsersOfGroup(const DictionaryFile& file, ObjectId group);

}  // namespace engine
