// ConnectionRegistry: the process-wide list of every TAdsConnection in existence, each with
// the id of the thread that created it. Connections add themselves at creation and remove
// themselves at destruction; datasets search it to bind to a connection by name.
//
// Threading: every operation takes the registry's lock; a search holds it while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace data {

class TAdsConnection;

class ConnectionRegistry {
 public:
  struct Entry {
    TAdsConnection* connection;
    uint32_t creatingThread;
  };

  static ConnectionRegistry& Instance();

  void Add(TAdsConnection* connection, uint32_t creatingThread);
  void Remove(TAdsConnection* connection);
  // The first connection, in order of creation, for which `match` holds; null when none.
  TAdsConnection* Find(const std::function<bool(const Entry&)>& match);

 private:
  std::mutex lock_;
  std::vector<Entry> entries_;
};

}  // namespace data
