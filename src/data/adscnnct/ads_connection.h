// TAdsConnection: the component that owns one client-engine connection — to a folder of free
// tables, to a data dictionary (a path containing ".ADD"), or to the target of an ads.ini
// alias. Datasets bind to it and get from it the engine handle, the table folder and the
// table type an alias imposes; it closes them when it disconnects.
//
// The connection is switched between targets by setting ConnectPath (or AliasName), Username
// and Password while disconnected and then IsConnected. Connecting fires BeforeConnect,
// AfterConnect, OnConnect; disconnecting BeforeDisconnect, AfterDisconnect, OnDisconnect.
// A dictionary connection with LoginPrompt asks for user name and password through OnLogin
// or the framework's log-in dialog hook.
//
// Every connection is listed in ConnectionRegistry from construction to destruction.
// Threading: a connection is used by one thread at a time (usually the one that made it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adscnnct/connect_options.h"
#include "data/adsdata/ads_bound_dataset.h"
#include "framework/component.h"

namespace data {

class TAdsConnection;

// Supplies user name and password (both in and out) in place of the log-in dialog.
using TAdsDatabaseLoginEvent =
    std::function<void(TAdsConnection& connection, std::string& userName, std::string& password)>;

class TAdsConnection : public framework::TComponent {
 public:
  explicit TAdsConnection(framework::TComponent* owner);
  // Closes the bound datasets and the engine connection; engine failures other than an
  // already invalid handle cannot be raised from here and are dropped.
  ~TAdsConnection() override;

  std::string ClassName() const override { return "TAdsConnection"; }

  // Connection state. Setting the current value does nothing.
  bool IsConnected() const { return is_connected_; }
  virtual void SetIsConnected(bool connected);
  virtual void Connect() { SetIsConnected(true); }
  virtual void Disconnect() { SetIsConnected(false); }
  virtual AdsHandle ConnectionHandle() const { return handle_; }

  // Where to connect. ConnectPath and AliasName may change only while disconnected
  // (AdsConnectionError otherwise); setting either clears the other (AliasName only when the
  // alias is defined).
  virtual std::string ConnectPath() const { return connect_path_; }
  virtual void SetConnectPath(const std::string& path);
  const std::string& AliasName() const { return alias_name_; }
  virtual void SetAliasName(const std::string& name);
  // ConnectPath when set, else the alias path.
  virtual std::string GetConnectString() const;
  // The folder of this connection's free tables: the connect string, or for a dictionary path
  // ending in ".ADD" its folder (".\" when it has none).
  virtual std::string GetTablePath() const;
  // The table type the alias imposes: 0 none, 1 CDX, 2 NTX, 3 ADT.
  virtual int GetAliasTableType() const { return alias_table_type_; }
  // True when the upper-cased connect path or alias path contains ".ADD".
  virtual bool IsDictionaryConnection() const { return is_dictionary_; }
  // "Local", "Remote", "Internet" or empty (also when not connected).
  virtual std::string GetConnectionType() const;

  // Engine settings, sent at connect.
  TAdsServerTypes AdsServerTypes() const { return server_types_; }
  void SetAdsServerTypes(TAdsServerTypes types) { server_types_ = types; }
  bool LoginPrompt() const { return login_prompt_; }
  void SetLoginPrompt(bool prompt) { login_prompt_ = prompt; }
  const std::string& Username() const { return user_name_; }
  void SetUsername(const std::string& name) { user_name_ = name; }
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& password) { password_ = password; }
  bool MiddleTierConnection() const { return options_.middleTier; }
  void SetMiddleTierConnection(bool on) { options_.middleTier = on; }
  bool StoredProcedureConnection() const { return options_.storedProcedure; }
  void SetStoredProcedureConnection(bool on) { options_.storedProcedure = on; }
  TAdsCompressionTypes Compression() const { return options_.compression; }
  void SetCompression(TAdsCompressionTypes compression) { options_.compression = compression; }
  TAdsCommunicationType CommunicationType() const { return options_.communication; }
  void SetCommunicationType(TAdsCommunicationType type) { options_.communication = type; }
  bool StoreConnected() const { return store_connected_; }
  void SetStoreConnected(bool store) { store_connected_ = store; }
  // Bound datasets open their tables and statements read-only.
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool readOnly) { read_only_ = readOnly; }
  // A rollback first cancels pending edits of the bound datasets.
  bool CancelOnRollback() const { return cancel_on_rollback_; }
  void SetCancelOnRollback(bool cancel) { cancel_on_rollback_ = cancel; }
  // The id of the thread that created the connection.
  uint32_t CreatingThread() const { return creating_thread_; }

  // Bound datasets, in registration order (a dataset may appear more than once).
  virtual void RegisterDataSet(AdsBoundDataSet* dataSet);
  // Removes the first occurrence.
  virtual void UnregisterDataSet(AdsBoundDataSet* dataSet);
  virtual AdsBoundDataSet* GetDataSet(int index) const;
  virtual int DataSetCount() const { return static_cast<int>(data_sets_.size()); }

  // Renames the connection and adjusts the DatabaseName of the datasets that used the old
  // name (see the implementation).
  void SetName(const std::string& name) override;
  // Connects now when IsConnected was read as True from the stored form.
  void Loaded() override;
  void ListPublishedProperties(framework::TPropertyList& list) override;

  framework::TNotifyEvent BeforeConnect, AfterConnect, OnConnect;
  framework::TNotifyEvent BeforeDisconnect, AfterDisconnect, OnDisconnect;
  framework::TNotifyEvent BeforeCommit, AfterCommit, BeforeRollback, AfterRollback;
  TAdsDatabaseLoginEvent OnLogin;

 protected:
  virtual void DoConnect() { Fire(OnConnect); }
  virtual void DoDisconnect() { Fire(OnDisconnect); }
  virtual void DoBeforeCommit() { Fire(BeforeCommit); }
  virtual void DoAfterCommit() { Fire(AfterCommit); }
  virtual void DoBeforeRollback() { Fire(BeforeRollback); }
  virtual void DoAfterRollback() { Fire(AfterRollback); }
  // Asks for the log-in where needed and opens the engine connection for `connectString`.
  virtual void OpenServerConnection(const std::string& connectString);

 private:
  void Fire(const framework::TNotifyEvent& event) {
    if (event) event(*this);
  }
  void ConnectNow();
  void DisconnectNow();
  void AskForLogin(std::string& userName, std::string& password);
  void CloseBoundDataSets();
  void ApplyAliasTableType();
  void AdjustDataSetNames(const std::string& oldName);

  AdsHandle handle_ = 0;
  bool is_connected_ = false;
  std::string connect_path_;
  std::string alias_name_;
  std::string alias_path_;
  int alias_table_type_ = 0;
  bool alias_valid_ = true;
  bool is_dictionary_ = false;
  bool connect_after_loading_ = false;
  TAdsServerTypes server_types_;
  bool login_prompt_ = true;
  std::string user_name_;
  std::string password_;
  ConnectOptions options_;
  bool store_connected_ = true;
  bool read_only_ = false;
  bool cancel_on_rollback_ = true;
  uint32_t creating_thread_;
  std::vector<AdsBoundDataSet*> data_sets_;
};

}  // namespace data
