/*
 * Validates, stores, removes and opens links to other dictionaries. CreateLink and ModifyLink
 * check the definition first, then write all stored values through WriteDefinition inside one
 * transaction. LinkOptions supplies the ADS_LINK_* bits that DropLink, LinkedPath and OpenLink
 * branch on. OpenLink checks who may use the link, picks the credentials, resolves the path with
 * LinkedPath, and only then logs in and notes the link on the connection.
 */
#include "engine/dictionary/dictionary_links.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/rights.h"

namespace engine {

namespace {

// Any option bit outside these three makes RequireDefinition refuse the definition.
constexpr uint32_t kKnownLinkOptions =
    ADS_LINK_FOR_ALL_USERS | ADS_LINK_USE_CURRENT_LOGIN | ADS_LINK_FIXED_PATH;

// This password property is kept out of kLinkProperties, so LinkProperties never offers it; only
// WriteDefinition and OpenLink reach it.
constexpr PropertyDef kLinkPassword{-3, ValueKind::kText, PropertyAccess::kReadWrite, true};

const PropertyDef kLinkProperties[] = {
    kCommentProperty,
    {ADS_DD_LINK_PATH, ValueKind::kText, PropertyAccess::kReadOnly},
    {ADS_DD_LINK_USER, ValueKind::kText, PropertyAccess::kReadOnly},
    {ADS_DD_LINK_OPTIONS, ValueKind::kShort, PropertyAccess::kReadOnly},
};

const PropertyDef& LinkDef(uint16_t id) {
  return FindPropertyDef(kLinkProperties, id, ADS_OBJECT_LINK);
}

// It runs before any transaction opens, so a bad definition writes nothing.
void RequireDefinition(const LinkDefinition& link) {
  if (link.path.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no path given for the link");
  if ((link.options & ~kKnownLinkOptions) != 0) {
    Fail(ADS_E_INVALID_ARGUMENT, "unknown link options " + std::to_string(link.options));
  }
}

// It writes all four values every time, so ModifyLink replaces the old definition instead of
// merging into it.
void WriteDefinition(DictionaryFile& file, ObjectId link, const LinkDefinition& definition) {
  WriteProperty(file, link, LinkDef(ADS_DD_LINK_PATH), definition.path);
  WriteProperty(file, link, LinkDef(ADS_DD_LINK_USER), definition.userName);
  WriteProperty(file, link, LinkDef(ADS_DD_LINK_OPTIONS), int64_t{definition.options});
  WriteProperty(file, link, kLinkPassword, definition.password);
}

// A link with no recorded options reads as 0, which means none of the ADS_LINK_* bits is set.
uint32_t LinkOptions(const DictionaryFile& file, ObjectId link) {
  return static_cast<uint32_t>(ReadShort(file, link, ADS_DD_LINK_OPTIONS).value_or(0));
}

}  // namespace

std::span<const PropertyDef> LinkProperties() {
  return kLinkProperties;
}

void CreateLink(DictionaryFile& file, const std::string& alias, const LinkDefinition& link) {
  RequireDefinition(link);
  DictionaryTransaction transaction(file);
  WriteDefinition(file, AddObject(file, ADS_OBJECT_LINK, alias), link);
  transaction.Commit();
}

void ModifyLink(DictionaryFile& file, ObjectId link, const LinkDefinition& definition) {
  RequireDefinition(definition);
  DictionaryTransaction transaction(file);
  WriteDefinition(file, link, definition);
  transaction.Commit();
}

void DropLink(DictionaryFile& file, ObjectId link, bool dropGlobal) {
  // This is checked before the transaction: a link for all users with dropGlobal false fails and
  // is left in place.
  if ((LinkOptions(file, link) & ADS_LINK_FOR_ALL_USERS) != 0 && !dropGlobal) {
    Fail(ADS_E_INVALID_ARGUMENT,
         "link " + ObjectName(file, link) + " serves all users: drop it globally");
  }
  DictionaryTransaction transaction(file);
  RemoveObject(file, link);
  transaction.Commit();
}

std::string LinkedPath(const DictionaryFile& file, ObjectId link) {
  const std::string path = ReadText(file, link, ADS_DD_LINK_PATH).value_or(std::string());
  // With ADS_LINK_FIXED_PATH the stored path is only made absolute in native form; otherwise it is
  // resolved against the dictionary's own folder.
  if ((LinkOptions(file, link) & ADS_LINK_FIXED_PATH) != 0) return AbsoluteNativePath(path);
  return file.AbsolutePath(path);
}

std::shared_ptr<DictionaryConnection> OpenLink(DictionaryConnection& connection,
                                               std::string_view alias) {
  const DictionaryFile& file = connection.File();
  const ObjectId link = RequireObject(file, ADS_OBJECT_LINK, alias);
  const uint32_t options = LinkOptions(file, link);
  // A link for all users skips the permission lookup; any other link needs
  // ADS_PERMISSION_LINK_ACCESS among the user's effective bits on it.
  const bool usable = (options & ADS_LINK_FOR_ALL_USERS) != 0 ||
                      (EffectivePermissions(file, connection.User(), ADS_OBJECT_LINK, link) &
                       ADS_PERMISSION_LINK_ACCESS) != 0;
  if (!usable) Fail(ADS_E_PERMISSION_DENIED, "link " + std::string(alias));
  const bool currentLogin = (options & ADS_LINK_USE_CURRENT_LOGIN) != 0;
  // With the current login, the connection's own user name and password are passed on; otherwise
  // the stored ones are used, each empty when not recorded.
  const std::string user =
      currentLogin ? connection.User().name : ReadText(file, link, ADS_DD_LINK_USER).value_or("");
  std::string password = connection.Password();
  if (!currentLogin) {
    const std::optional<PropertyValue> stored = ReadProperty(file, link, kLinkPassword);
    password = stored ? std::get<std::string>(*stored) : std::string();
  }
  const std::string path = LinkedPath(file, link);
  auto linked = OpenDictionaryConnection(path, user, password);
  // The link is noted only after OpenDictionaryConnection returns, so a failed log-in leaves no
  // active link behind.
  connection.NoteActiveLink({ObjectName(file, link), path, user});
  return linked;
}

}  // namespace engine
