// A dictionary connection: the engine object behind a handle of kind ADS_HANDLE_DICTIONARY (a
// user's connection) or ADS_HANDLE_DICTIONARY_ADMIN (the administrator's).
//
// It is a Connection whose folder is the dictionary's folder, so relative table paths are
// taken there, and it holds its own open DictionaryFile and the user who logged in. Only an
// administrative connection may change the dictionary. It also remembers the links to other
// dictionaries that its statements have opened (AdsGetNumActiveLinks).
//
// Threads: used under the API lock.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client_engine.h"
#include "engine/core/connection.h"
#include "engine/dictionary/dictionary_file.h"
#include "engine/dictionary/login.h"

namespace engine {

// A link to another dictionary opened through this connection.
struct ActiveLink {
  std::string alias;
  std::string path;
  std::string userName;
};

class DictionaryConnection : public Connection {
 public:
  DictionaryConnection(std::unique_ptr<DictionaryFile> file, LoggedInUser user,
                       std::string password);
  DictionaryConnection(const DictionaryConnection&) = delete;
  DictionaryConnection& operator=(const DictionaryConnection&) = delete;

  DictionaryFile& File() const { return *file_; }
  const LoggedInUser& User() const { return user_; }
  bool IsAdministrative() const { return user_.administrator; }
  // ADS_HANDLE_DICTIONARY_ADMIN for the administrator, else ADS_HANDLE_DICTIONARY.
  uint16_t HandleKind() const;
  // The password this connection logged in with (for links that log in as the current user).
  const std::string& Password() const { return password_; }

  // ADS_E_PERMISSION_DENIED unless this is an administrative connection.
  void RequireAdministrative() const;

  // The links opened so far, in order of opening; NoteActiveLink adds one unless its alias is
  // there already.
  const std::vector<ActiveLink>& ActiveLinks() const { return active_links_; }
  void NoteActiveLink(ActiveLink link);

 private:
  std::unique_ptr<DictionaryFile> file_;
  LoggedInUser user_;
  std::string password_;
  std::vector<ActiveLink> active_links_;
};

// True when `path` names a dictionary: it has the extension ".add" (any case) and is not a
// folder.
bool IsDictionaryPath(std::string_view path);

// Opens the dictionary file `path` (relative to the current folder when not absolute) and logs
// in as userName (see login.h). Fails as DictionaryFile::Open and LogIn.
std::shared_ptr<DictionaryConnection> OpenDictionaryConnection(std::string_view path,
                                                               std::string_view userName,
                                                               std::string_view password);

// Creates the dictionary file `path` with the administrator ADSSYS (empty password) and the
// comment `description`, and returns the administrator's connection to it. encrypt seals every
// text of the catalogue. Fails as DictionaryFile::Create.
std::shared_ptr<DictionaryConnection> CreateDictionary(std::string_view path, bool encrypt,
                                                       std::string_view description);

// The dictionary connection of a live handle of kind 6 or 7; ADS_E_INVALID_HANDLE otherwise.
std::shared_ptr<DictionaryConnection> FindDictionaryConnection(AdsHandle handle);

// As FindDictionaryConnection, and ADS_E_PERMISSION_DENIED unless it is administrative.
std::shared_ptr<DictionaryConnection> FindAdministrativeConnection(AdsHandle handle);

}  // namespace engine
