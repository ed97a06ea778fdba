// Entry points for dictionary links and the links a connection has in use.
#include <memory>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_links.h"

using engine::TextOrEmpty;

namespace {

// The name is checked against the link naming rules first, then must name an existing link.
engine::ObjectId RequireLink(const engine::DictionaryFile& file, const char* name) {
  return engine::RequireObject(file, ADS_OBJECT_LINK,
                               engine::CheckedObjectName(name, ADS_OBJECT_LINK));
}

// The links a connection has in use; a folder connection has none.
std::vector<engine::ActiveLink> ActiveLinksOf(AdsHandle connection) {
  // FindConnection accepts either kind of connection. The cast then tells a dictionary connection
  // from a folder one.
  auto any = engine::FindConnection(connection);
  auto dictionary = std::dynamic_pointer_cast<engine::DictionaryConnection>(any);
  // A folder connection has no links, so the result is empty and the count reads 0.
  return dictionary == nullptr ? std::vector<engine::ActiveLink>() : dictionary->ActiveLinks();
}

}  // namespace

extern "C" {

uint32_t AdsDDCreateLink(AdsHandle connection, const char* alias, const char* path,
                         const char* userName, const char* password, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The alias is checked as a link name. The path, user, password and options go to CreateLink
    // as one group, with null texts made empty.
    engine::CreateLink(file, engine::CheckedObjectName(alias, ADS_OBJECT_LINK),
                       {TextOrEmpty(path), TextOrEmpty(userName), TextOrEmpty(password), options});
  });
}

uint32_t AdsDDModifyLink(AdsHandle connection, const char* alias, const char* path,
                         const char* userName, const char* password, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Unlike creation, modifying needs the alias to name an existing link already.
    engine::ModifyLink(file, RequireLink(file, alias),
                       {TextOrEmpty(path), TextOrEmpty(userName), TextOrEmpty(password), options});
  });
}

uint32_t AdsDDDropLink(AdsHandle connection, const char* name, uint16_t dropGlobal) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Any nonzero dropGlobal counts as true.
    engine::DropLink(file, RequireLink(file, name), dropGlobal != 0);
  });
}

uint32_t AdsDDGetLinkProperty(AdsHandle connection, const char* name, uint16_t property,
                              void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // The property is read through the shared object-property reader with the link property table,
    // from any dictionary connection.
    engine::GetObjectProperty(file, RequireLink(file, name), ADS_OBJECT_LINK,
                              engine::LinkProperties(), property, buffer, length);
  });
}

uint32_t AdsGetNumActiveLinks(AdsHandle connection, uint16_t* count) {
  return engine::RunApiCall([&] {
    // The connection is looked up before the output pointer is checked, so a bad handle is
    // reported ahead of a null count pointer.
    const std::vector<engine::ActiveLink> links = ActiveLinksOf(connection);
    engine::RequireArgument(count, "link count output");
    *count = static_cast<uint16_t>(links.size());
  });
}

uint32_t AdsGetActiveLinkInfo(AdsHandle connection, uint16_t linkNumber, char* info,
                              uint16_t* length) {
  return engine::RunApiCall([&] {
    const std::vector<engine::ActiveLink> links = ActiveLinksOf(connection);
    // Link numbers start at 1. With 3 active links, 1 to 3 are valid and 0 or 4 fail.
    if (linkNumber < 1 || linkNumber > links.size()) {
      engine::Fail(ADS_E_INVALID_ARGUMENT, "there is no active link " + std::to_string(linkNumber));
    }
    // The 1-based number is turned into a 0-based index, so link 1 is links[0].
    const engine::ActiveLink& link = links[linkNumber - 1];
    // The text is the alias, path and user name, each followed by a semicolon, with no password.
    // For example, alias a, path p and user u give "a;p;u;".
    engine::CopyTextOut(link.alias + ";" + link.path + ";" + link.userName + ";", info, length);
  });
}

}  // extern "C"
