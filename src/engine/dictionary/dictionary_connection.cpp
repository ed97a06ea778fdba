/*
 * Creates DictionaryConnection objects by opening or creating a dictionary file and logging in,
 * and finds them again from handles. The connection owns its file, and its Connection base takes
 * the file's folder and the user's name. Whether the connection is administrative comes from the
 * logged-in user's flag; that flag decides the handle kind and whether RequireAdministrative
 * passes.
 */
#include "engine/dictionary/dictionary_connection.h"

#include <algorithm>

#include "engine/api/handle_table.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/object_properties.h"
#include "engine/dictionary/user_store.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace engine {

DictionaryConnection::DictionaryConnection(std::unique_ptr<DictionaryFile> file, LoggedInUser user,
                                           std::string password)
    : Connection(file->Folder(), user.name),
      file_(std::move(file)),
      user_(std::move(user)),
      password_(std::move(password)) {}

uint16_t DictionaryConnection::HandleKind() const {
  return IsAdministrative() ? ADS_HANDLE_DICTIONARY_ADMIN : ADS_HANDLE_DICTIONARY;
}

void DictionaryConnection::RequireAdministrative() const {
  if (!IsAdministrative()) {
    Fail(ADS_E_PERMISSION_DENIED, "only the administrator may change the data dictionary");
  }
}

void DictionaryConnection::NoteActiveLink(ActiveLink link) {
  // Duplicates are judged by an exact match of alias only. A second link with the same alias but
  // another path is dropped, and the first one is kept.
  const bool known = std::any_of(active_links_.begin(), active_links_.end(),
                                 [&](const ActiveLink& l) { return l.alias == link.alias; });
  if (!known) active_links_.push_back(std::move(link));
}

bool IsDictionaryPath(std::string_view path) {
  // The folder test keeps a folder that happens to be named like "data.add" from being taken for a
  // dictionary.
  return platform::HasExtension(path, ".add") && !platform::FolderExists(path);
}

std::shared_ptr<DictionaryConnection> OpenDictionaryConnection(std::string_view path,
                                                               std::string_view userName,
                                                               std::string_view password) {
  // If LogIn throws, the unique_ptr destroys the opened file before the error leaves this
  // function.
  std::unique_ptr<DictionaryFile> file = DictionaryFile::Open(AbsoluteNativePath(path));
  LoggedInUser user = LogIn(*file, userName, password);
  return std::make_shared<DictionaryConnection>(std::move(file), std::move(user),
                                                std::string(password));
}

std::shared_ptr<DictionaryConnection> CreateDictionary(std::string_view path, bool encrypt,
                                                       std::string_view description) {
  if (path.empty()) Fail(ADS_E_PATH_NOT_FOUND, "no dictionary path given");
  std::unique_ptr<DictionaryFile> file =
      DictionaryFile::Create(AbsoluteNativePath(path), encrypt, [&](DictionaryFile& created) {
        WriteProperty(created, kDatabaseObject, kCommentProperty, std::string(description));
        CreateUser(created, kAdministratorName, "", "", kNoObject);
      });
  // The administrator is set up directly, with its flag set to true, rather than through LogIn.
  // The connection keeps an empty password.
  LoggedInUser administrator{RequireObject(*file, ADS_OBJECT_USER, kAdministratorName),
                             std::string(kAdministratorName), true};
  return std::make_shared<DictionaryConnection>(std::move(file), std::move(administrator),
                                                std::string());
}

std::shared_ptr<DictionaryConnection> FindDictionaryConnection(AdsHandle handle) {
  // A dead handle, or one of any other kind, gives null here and then ADS_E_INVALID_HANDLE.
  auto connection = HandleTable::Instance().Find<DictionaryConnection>(
      handle, {ADS_HANDLE_DICTIONARY, ADS_HANDLE_DICTIONARY_ADMIN});
  if (connection == nullptr) {
    Fail(ADS_E_INVALID_HANDLE,
         "handle " + std::to_string(handle) + " is not a data dictionary connection");
  }
  return connection;
}

std::shared_ptr<DictionaryConnection> FindAdministrativeConnection(AdsHandle handle) {
  auto connection = FindDictionaryConnection(handle);
  connection->RequireAdministrative();
  return connection;
}

}  // namespace engine
