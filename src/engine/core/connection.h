// A connection: the engine object behind a connection handle.
//
// A folder connection gives access to the free tables of one folder; every relative table
// name and search mask is taken in that folder. Dictionary connections
// (dictionary/dictionary_connection.h) extend this with the dictionary they opened; their
// folder is the dictionary's. Higher layers keep their own per-connection state (the SQL
// session, the transaction) as extensions of the connection, which live as long as it does.
// Threads: used under the API lock only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/api/handle_table.h"

namespace engine {

// Base of the state a higher layer keeps per connection; destroyed with the connection, after
// the connection's handles (tables, statements) have been closed.
class ConnectionExtension {
 public:
  virtual ~ConnectionExtension() = default;
};

class Connection : public HandleObject {
 public:
  Connection(std::string folder, std::string userName)
      : folder_(std::move(folder)), user_name_(std::move(userName)) {}

  // The connection's folder: an absolute native path without a trailing separator.
  const std::string& Folder() const { return folder_; }
  const std::string& UserName() const { return user_name_; }

  // An absolute native path for `path` given by a caller of this connection: relative paths
  // are taken in the connection's folder; '\' separators and case differences are resolved.
  std::string ResolvePath(std::string_view path) const;

  // The connection's extension of type T (derived from ConnectionExtension), made from
  // `arguments` on first use.
  template <typename T, typename... Arguments>
  T& Extension(Arguments&&... arguments) {
    std::unique_ptr<ConnectionExtension>& slot = extensions_[std::type_index(typeid(T))];
    if (slot == nullptr) slot = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    return static_cast<T&>(*slot);
  }

  // The connection's extension of type T, or nullptr when it has not been made.
  template <typename T>
  T* FindExtension() const {
    const auto found = extensions_.find(std::type_index(typeid(T)));
    return found == extensions_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

 private:
  std::string folder_;
  std::string user_name_;
  std::map<std::type_index, std::unique_ptr<ConnectionExtension>> extensions_;
};

// The absolute native form of a caller's path: separators normalised, taken in the current
// folder when relative, existing components matched without regard to case.
std::string AbsoluteNativePath(std::string_view path);

// Opens a folder connection for `path` (relative to the current folder when not absolute).
// Fails with ADS_E_PATH_NOT_FOUND when the folder does not exist.
std::shared_ptr<Connection> OpenFolderConnection(std::string_view path, std::string_view userName);

}  // namespace engine
