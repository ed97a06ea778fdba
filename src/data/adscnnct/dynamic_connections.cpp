/*
 * Keeps engine handles opened by path in a list guarded by a lock, held in one function-local
 * static list. FindConnection scans the list without regard to case, AddConnection connects and
 * appends, and the list's destructor closes each handle at program end.
 */
#include "data/adscnnct/dynamic_connections.h"

#include <mutex>
#include <string>

#include "data/adsdata/ads_database_error.h"
#include "platform/text_case.h"

namespace data {

TDynamicConnList::~TDynamicConnList() {
  // The program is ending: a connection the engine no longer knows is nothing to report.
  for (const auto& entry : entries_)
    AdsDisconnect(entry->Handle());
}

AdsHandle TDynamicConnList::FindConnection(std::string_view path) {
  std::lock_guard guard(lock_);
  for (const auto& entry : entries_) {
    if (platform::EqualsIgnoreCase(entry->Path(), path)) return entry->Handle();
  }
  return 0;
}

AdsHandle TDynamicConnList::AddConnection(std::string_view path) {
  std::lock_guard guard(lock_);
  const std::string connectPath(path);
  AdsHandle handle = 0;
  // A refused connect raises here, before anything is stored, so no entry exists for a path that
  // failed.
  CheckEngineResult(nullptr, AdsConnect(connectPath.c_str(), &handle));
  try {
    entries_.push_back(std::make_unique<TDynamicConn>(handle, connectPath));
  } catch (...) {
    // If storing the entry fails, the new handle is closed and 0 returned, so no open handle goes
    // unlisted.
    AdsDisconnect(handle);
    return 0;
  }
  return handle;
}

TDynamicConnList& DynamicConnections() {
  static TDynamicConnList list;
  return list;
}

}  // namespace data
