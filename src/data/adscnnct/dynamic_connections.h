// DynamicConnections: engine connections opened by path for datasets that name no connection
// component. One entry per database path (compared without regard to case); entries live for
// the whole run and their connections are closed when the program ends.
//
// Threading: FindConnection and AddConnection each run under the list's critical section. A
// dataset calls them one after the other, so two threads opening the same new path at once
// may each add an entry; later searches then return the first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client_engine.h"
#include "platform/critical_section.h"

namespace data {

class TDynamicConn {
 public:
  TDynamicConn(AdsHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  AdsHandle Handle() const { return handle_; }
  const std::string& Path() const { return path_; }

 private:
  AdsHandle handle_;
  std::string path_;
};

class TDynamicConnList {
 public:
  TDynamicConnList() = default;
  // Disconnects every entry's handle.
  ~TDynamicConnList();
  TDynamicConnList(const TDynamicConnList&) = delete;
  TDynamicConnList& operator=(const TDynamicConnList&) = delete;

  // The handle of the first entry for `path` (case-insensitive), or 0.
  AdsHandle FindConnection(std::string_view path);
  // Connects to `path` (raising EADSDatabaseError when the engine refuses), keeps the handle
  // and returns it.
  AdsHandle AddConnection(std::string_view path);

 private:
  platform::CriticalSection lock_;
  std::vector<std::unique_ptr<TDynamicConn>> entries_;
};

// The single list of the process.
TDynamicConnList& DynamicConnections();

}  // namespace data
