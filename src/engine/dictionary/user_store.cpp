/*
 * Stores the users and groups of a dictionary. A password goes through libsodium's
 * crypto_pwhash_str, and only the resulting hash text is written, under an engine-only property,
 * beside a failed log-in counter under another. CreateUser adds the object, its comment and its
 * hash, and optionally one group membership. SetUserPassword always resets the counter.
 * Memberships are rows of the memberships table, read back by joining on objects and ordered by
 * id.
 */
#include "engine/dictionary/user_store.h"

#include <sodium.h>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_secrets.h"

namespace engine {

namespace {

// Argon2id with two passes over 16 MiB: libsodium's interactive cost with less memory, so
// that a log-in stays quick on small machines while a guessed password still costs dearly.
constexpr unsigned long long kHashPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kHashMemory = 16u * 1024u * 1024u;

// The engine's own properties of a user.
constexpr PropertyDef kPasswordHash{-1, ValueKind::kText, PropertyAccess::kReadWrite};
// Neither engine property is listed in kUserProperties, so UserProperties does not expose them to
// callers.
constexpr PropertyDef kFailedLogIns{-2, ValueKind::kShort, PropertyAccess::kReadWrite};

// The access flags mark the password write-only and the group list read-only for callers.
constexpr PropertyDef kUserProperties[] = {
    kCommentProperty,
    {ADS_DD_USER_PASSWORD, ValueKind::kText, PropertyAccess::kWriteOnly},
    {ADS_DD_USER_GROUPS, ValueKind::kText, PropertyAccess::kReadOnly},
};

constexpr PropertyDef kGroupProperties[] = {kCommentProperty};

// Runs the prepared statement with `id` bound to its first parameter and collects column 0 as the
// id and column 1 as the name of each row; no rows gives an empty vector.
std::vector<CatalogueEntry> ReadEntries(Statement& statement, ObjectId id) {
  StatementUse use(statement);
  use->BindInt(1, id);
  std::vector<CatalogueEntry> entries;
  while (use->Step())
    entries.push_back({use->ColumnInt(0), std::string(use->ColumnBytes(1))});
  return entries;
}

}  // namespace

std::string HashPassword(std::string_view password) {
  RequireSodium();
  // crypto_pwhash_STRBYTES covers the whole hash text with its terminating zero, so returning
  // `hash` as a C string keeps all of it.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), kHashPasses, kHashMemory) != 0) {
    Fail(ADS_E_OUT_OF_MEMORY, "hashing a password");
  }
  return hash;
}

bool PasswordMatches(std::string_view hash, std::string_view password) {
  RequireSodium();
  // crypto_pwhash_str_verify reads a zero-terminated string, which a string_view does not promise,
  // hence the copy.
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::span<const PropertyDef> UserProperties() {
  return kUserProperties;
}

std::span<const PropertyDef> GroupProperties() {
  return kGroupProperties;
}

ObjectId CreateUser(DictionaryFile& file, std::string_view name, std::string_view password,
                    std::string_view description, ObjectId group) {
  const ObjectId user = AddObject(file, ADS_OBJECT_USER, name);
  WriteProperty(file, user, kCommentProperty, std::string(description));
  // Setting the password also writes a failed log-in count of 0, so a new user starts with the
  // counter stored.
  SetUserPassword(file, user, password);
  if (group != kNoObject) AddMembership(file, user, group);
  return user;
}

void SetUserPassword(DictionaryFile& file, ObjectId user, std::string_view password) {
  WriteProperty(file, user, kPasswordHash, HashPassword(password));
  SetFailedLogIns(file, user, 0);
}

bool CheckUserPassword(const DictionaryFile& file, ObjectId user, std::string_view password) {
  const std::optional<PropertyValue> hash = ReadProperty(file, user, kPasswordHash);
  // A user without a stored hash cannot be checked at all, so this is reported as a damaged
  // dictionary rather than as a wrong password.
  if (!hash) Fail(ADS_E_TABLE_DAMAGED, "user " + ObjectName(file, user) + " has no password hash");
  return PasswordMatches(std::get<std::string>(*hash), password);
}

int64_t FailedLogIns(const DictionaryFile& file, ObjectId user) {
  const std::optional<PropertyValue> count = ReadProperty(file, user, kFailedLogIns);
  // A user with no stored count reads as zero failures.
  return count ? std::get<int64_t>(*count) : 0;
}

void SetFailedLogIns(DictionaryFile& file, ObjectId user, int64_t count) {
  WriteProperty(file, user, kFailedLogIns, count);
}

void AddMembership(DictionaryFile& file, ObjectId user, ObjectId group) {
  // OR IGNORE leaves the table unchanged when the row would break one of its constraints, which is
  // how a repeated membership adds nothing.
  Statement add = file.Prepare("INSERT OR IGNORE INTO memberships VALUES (?, ?)");
  StatementUse use(add);
  use->BindInt(1, user);
  use->BindInt(2, group);
  use->Run();
}

bool RemoveMembership(DictionaryFile& file, ObjectId user, ObjectId group) {
  Statement remove = file.Prepare("DELETE FROM memberships WHERE user = ? AND user_group = ?");
  StatementUse use(remove);
  use->BindInt(1, user);
  use->BindInt(2, group);
  // The number of deleted rows tells whether the membership existed.
  return use->RunCountingChanges() > 0;
}

std::vector<CatalogueEntry> GroupsOfUser(const DictionaryFile& file, ObjectId user) {
  // Joining memberships.user_group to objects.id yields the group objects of the given user.
  Statement list = file.Prepare(
      "SELECT id, name FROM objects JOIN memberships ON user_group = id WHERE user = ? "
      "ORDER BY id");
  return ReadEntries(list, user);
}

std::vector<CatalogueEntry> UsersOfGroup(const DictionaryFile& file, ObjectId group) {
  // Same as GroupsOfUser with the join turned round: memberships.user to objects.id, filtered by
  // the group.
  Statement list = file.Prepare(
      "SELECT id, name FROM objects JOIN memberships ON user = id WHERE user_group = ? "
      "ORDER BY id");
  return ReadEntries(list, group);
}

}  // namespace engine
