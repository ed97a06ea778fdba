/*
 * Implements TAdsConnection. It picks a target from ConnectPath or from an alias read through
 * ReadConnectionAlias, opens it with AdsConnect60, and keeps a list of bound datasets that it
 * closes on disconnect and on destruction. Connecting waits while the form is being read, checks
 * the alias, cuts the connect string, asks for a login only on dictionary connections, and then
 * marks the connection as connected and fires its events. Disconnecting clears the handle and the
 * state before it raises any engine failure. The constructor and destructor keep
 * ConnectionRegistry in step, and a rename updates the DatabaseName of the datasets.
 */
#include "data/adscnnct/ads_connection.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/adscnnct/ads_error.h"
#include "data/adscnnct/connection_registry.h"
#include "data/adscnnct/loading_connect.h"
#include "data/adscnnct/login_request.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdata/dataset_registry.h"
#include "data/adsset/ads_ini.h"
#include "data/adsstrng/messages.h"
#include "framework/published_properties.h"
#include "framework/text.h"
#include "platform/threads.h"

namespace data {

namespace {

// Longer connect strings are cut before AdsConnect60, so a 300-character path sends only its first
// 254 characters.
constexpr size_t kMaxConnectStringLength = 254;
// Used both as the login dialog's max_length and as the cut applied to the user name and the
// password.
constexpr int kMaxLoginTextLength = 260;

// This is a substring test, not a suffix test, so any path containing ".ADD" anywhere counts;
// GetTablePath uses a stricter suffix check.
bool ContainsDictionaryExtension(std::string_view path) {
  return framework::UpperCase(path).find(".ADD") != std::string::npos;
}

// Alias types 1 and 2 map to CDX and NTX, and every other value, including 3, maps to ADT.
TAdsTableTypes TableTypeOfAlias(int aliasType) {
  switch (aliasType) {
    case 1:
      return ttAdsCDX;
    case 2:
      return ttAdsNTX;
    default:
      return ttAdsADT;
  }
}

// substr with a length past the end keeps the whole string, so shorter texts pass through
// unchanged.
std::string Cut(const std::string& text, size_t length) {
  return text.substr(0, length);
}

}  // namespace

// The thread id is taken in the initializer list, so it is already set when Add receives it.
TAdsConnection::TAdsConnection(framework::TComponent* owner)
    : framework::TComponent(owner), creating_thread_(platform::CurrentThreadId()) {
  ConnectionRegistry::Instance().Add(this, creating_thread_);
}

// Unlike DisconnectNow, this fires no BeforeConnect or AfterDisconnect and ignores AdsDisconnect's
// result. Each dataset is told to forget the connection, and DoDisconnect runs TAdsConnection's
// own version because a destructor dispatches to its own class.
TAdsConnection::~TAdsConnection() {
  if (is_connected_) {
    for (AdsBoundDataSet* dataSet : data_sets_) {
      try {
        dataSet->CloseDataSet();
      } catch (const framework::Exception&) {
        // A destructor cannot raise; the dataset's close failure goes with it.
      }
      dataSet->ReleaseStatementHandles();
      dataSet->ForgetAdsConnection();
    }
    AdsDisconnect(handle_);
    DoDisconnect();
    handle_ = 0;
    is_connected_ = false;
  } else {
    // When not connected, datasets are only detached; nothing is closed.
    for (AdsBoundDataSet* dataSet : data_sets_)
      dataSet->ForgetAdsConnection();
  }
  ConnectionRegistry::Instance().Remove(this);
}

// An equal value returns at once, so calling Connect twice does not reconnect.
void TAdsConnection::SetIsConnected(bool connected) {
  if (connected == is_connected_) return;
  if (connected) {
    ConnectNow();
  } else {
    DisconnectNow();
  }
}

void TAdsConnection::ConnectNow() {
  // While the stored form is being read, only a flag is set; Loaded connects once path, alias and
  // credentials have all been read.
  if (ComponentState().Contains(framework::csReading)) {
    connect_after_loading_ = true;
    return;
  }
  Fire(BeforeConnect);
  // An alias marked invalid is looked up again; if it is still undefined, connecting fails before
  // any engine call.
  if (!alias_valid_) {
    SetAliasName(alias_name_);
    if (!alias_valid_) throw AdsConnectionError(messages::kAliasNotValid);
  }
  const std::string connectString = GetConnectString();
  // The string is empty when neither ConnectPath nor an alias path is set.
  if (connectString.empty()) throw AdsConnectionError(messages::kNoConnectString);
  OpenServerConnection(Cut(connectString, kMaxConnectStringLength));
  // This is set only after OpenServerConnection returns, so if it throws, the connection stays
  // disconnected and AfterConnect is not fired.
  is_connected_ = true;
  if (IsDictionaryConnection()) {
    for (AdsBoundDataSet* dataSet : data_sets_)
      dataSet->ReadDefaultIndex();
  }
  Fire(AfterConnect);
  DoConnect();
}

// An assigned OnLogin replaces the dialog and edits the strings directly; otherwise the dialog
// starts with the stored user name. Either way the result becomes the stored user name, and the
// password is kept only outside design time.
void TAdsConnection::AskForLogin(std::string& userName, std::string& password) {
  if (OnLogin) {
    OnLogin(*this, userName, password);
  } else {
    framework::TLoginRequest request;
    request.database_name = Name();
    request.user_name = user_name_;
    request.max_length = kMaxLoginTextLength;
    RunLoginDialog(request, Name());
    userName = request.user_name;
    password = request.password;
  }
  user_name_ = userName;
  if (!ComponentState().Contains(framework::csDesigning)) password_ = password;
}

void TAdsConnection::OpenServerConnection(const std::string& connectString) {
  std::string userName;
  std::string password;
  // Only dictionary connections prompt; free-table connections always send empty credentials, even
  // when Username and Password are set.
  if (login_prompt_ && IsDictionaryConnection()) {
    AskForLogin(userName, password);
  } else {
    userName = user_name_;
    password = password_;
  }
  if (!IsDictionaryConnection()) {
    userName.clear();
    password.clear();
  }
  userName = Cut(userName, kMaxLoginTextLength);
  password = Cut(password, kMaxLoginTextLength);
  // handle_ is assigned only after CheckEngineResult returns, so if that call throws, the previous
  // handle_ stays in place.
  AdsHandle handle = 0;
  CheckEngineResult(
      nullptr, AdsConnect60(connectString.c_str(), ServerTypeMask(server_types_), userName.c_str(),
                            password.c_str(), ConnectOptionsWord(options_), &handle));
  handle_ = handle;
}

// Statement handles are released even when CloseDataSet threw.
void TAdsConnection::CloseBoundDataSets() {
  for (AdsBoundDataSet* dataSet : data_sets_) {
    try {
      dataSet->CloseDataSet();
    } catch (const framework::Exception&) {
      // A dataset that fails to close must not keep the connection open.
    }
    dataSet->ReleaseStatementHandles();
  }
}

void TAdsConnection::DisconnectNow() {
  Fire(BeforeDisconnect);
  CloseBoundDataSets();
  // The AdsError is built right after AdsDisconnect, because it reads the engine's last error when
  // it is constructed. It is raised only after the state is reset and AfterDisconnect and
  // OnDisconnect have fired, so a failed disconnect still ends up disconnected.
  const uint32_t result = AdsDisconnect(handle_);
  std::optional<AdsError> failure;
  if (result != ADS_OK) failure.emplace(result);
  is_connected_ = false;
  handle_ = 0;
  Fire(AfterDisconnect);
  DoDisconnect();
  if (failure) throw *failure;
}

void TAdsConnection::SetConnectPath(const std::string& path) {
  if (is_connected_) throw AdsConnectionError(messages::kConnectPathWhileConnected);
  connect_path_ = path;
  // Setting a path drops the whole alias, and the dictionary flag follows the new path.
  is_dictionary_ = ContainsDictionaryExtension(path);
  alias_name_.clear();
  alias_path_.clear();
  alias_table_type_ = 0;
}

void TAdsConnection::SetAliasName(const std::string& name) {
  if (is_connected_) throw AdsConnectionError(messages::kAliasNameWhileConnected);
  // An empty name counts as valid; an unknown name only marks the alias invalid here, and the
  // error comes at connect time.
  alias_valid_ = true;
  alias_name_ = name;
  alias_path_.clear();
  alias_table_type_ = 0;
  if (name.empty()) return;
  const ConnectionAlias alias = ReadConnectionAlias(name);
  if (!alias.defined) {
    alias_valid_ = false;
    return;
  }
  // A defined alias clears ConnectPath, so that GetConnectString returns the alias path.
  connect_path_.clear();
  alias_path_ = alias.path;
  alias_table_type_ = alias.tableType;
  is_dictionary_ = ContainsDictionaryExtension(alias_path_);
  ApplyAliasTableType();
}

void TAdsConnection::ApplyAliasTableType() {
  // Type 0 means no override. Otherwise the type is pushed onto the owner's datasets that are
  // bound here and whose DatabaseName is empty or equal to this connection's name.
  if (Owner() == nullptr || alias_table_type_ == 0) return;
  for (int i = 0; i < Owner()->ComponentCount(); ++i) {
    auto* dataSet = dynamic_cast<AdsBoundDataSet*>(Owner()->Components(i));
    if (dataSet == nullptr || dataSet->AdsConnection() != this) continue;
    const std::string databaseName = dataSet->DatabaseName();
    if (databaseName.empty() || databaseName == Name()) {
      dataSet->SetTableType(TableTypeOfAlias(alias_table_type_));
    }
  }
}

std::string TAdsConnection::GetConnectString() const {
  return connect_path_.empty() ? alias_path_ : connect_path_;
}

std::string TAdsConnection::GetTablePath() const {
  // For example, "C:\data\app.add" gives "C:\data" and "app.add" gives ".\". A path with nothing
  // before ".ADD" is returned as it is, and so is any other path.
  const std::string path = GetConnectString();
  const bool dictionaryFile = path.size() > 4 && path[path.size() - 4] == '.' &&
                              framework::UpperCase(path.substr(path.size() - 3)) == "ADD";
  if (!dictionaryFile) return path;
  // A forward slash is looked for first; when one exists, backslashes are not considered.
  if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
    return path.substr(0, slash);
  }
  if (const size_t backslash = path.rfind('\\'); backslash != std::string::npos) {
    return path.substr(0, backslash);
  }
  return ".\\";
}

std::string TAdsConnection::GetConnectionType() const {
  if (!is_connected_) return {};
  uint16_t type = 0;
  // An engine failure raises AdsError; when not connected, the method returns empty without
  // calling the engine.
  if (const uint32_t result = AdsGetConnectionType(handle_, &type); result != ADS_OK) {
    throw AdsError(result);
  }
  switch (type) {
    case 1:
      return messages::kConnectionLocal;
    case 2:
      return messages::kConnectionRemote;
    case 4:
      return messages::kConnectionInternet;
    default:
      return {};
  }
}

void TAdsConnection::RegisterDataSet(AdsBoundDataSet* dataSet) {
  // No duplicate check is made, so the same dataset can be registered twice.
  data_sets_.push_back(dataSet);
}

void TAdsConnection::UnregisterDataSet(AdsBoundDataSet* dataSet) {
  const auto found = std::find(data_sets_.begin(), data_sets_.end(), dataSet);
  if (found != data_sets_.end()) data_sets_.erase(found);
}

AdsBoundDataSet* TAdsConnection::GetDataSet(int index) const {
  // at() throws std::out_of_range for a bad index; -1 casts to a huge size_t and throws as well.
  return data_sets_.at(static_cast<size_t>(index));
}

void TAdsConnection::SetName(const std::string& name) {
  // The old name is captured before the base rename so that references to it can be found; only
  // owned connections adjust datasets.
  const std::string oldName = Name();
  framework::TComponent::SetName(name);
  if (Owner() != nullptr) AdjustDataSetNames(oldName);
}

// Datasets that named this connection by its old name (alone or as "Owner.Name") follow the
// rename; a dataset whose owner-qualified DatabaseName now names this connection binds to it.
void TAdsConnection::AdjustDataSetNames(const std::string& oldName) {
  const std::string ownerName = Owner()->Name();
  DataSetRegistry::Instance().ForEach([&](AdsBoundDataSet& dataSet) {
    // Datasets bound to another connection are skipped. For example, with owner Form1 and a rename
    // from Db1 to Db2, the DatabaseName "Form1.Db1" becomes "Form1.Db2" and "db1" becomes "Db2".
    if (dataSet.AdsConnection() != nullptr && dataSet.AdsConnection() != this) return;
    if (!oldName.empty()) {
      const std::string databaseName = dataSet.DatabaseName();
      if (framework::SameText(databaseName, oldName)) {
        dataSet.SetDatabaseName(Name());
      } else if (framework::SameText(databaseName, ownerName + "." + oldName)) {
        dataSet.SetDatabaseName(ownerName + "." + Name());
      }
    }
    const framework::TComponent* dataSetOwner = dataSet.DataSetComponent().Owner();
    if (dataSetOwner != nullptr &&
        framework::SameText(ownerName + "." + Name(),
                            dataSetOwner->Name() + "." + dataSet.DatabaseName())) {
      dataSet.SetDatabaseName(Name());
    }
  });
}

void TAdsConnection::Loaded() {
  framework::TComponent::Loaded();
  // The flag is cleared before the deferred Connect is handed to ConnectAfterLoading.
  if (!connect_after_loading_ || is_connected_) return;
  connect_after_loading_ = false;
  ConnectAfterLoading(*this, [this] { Connect(); });
}

void TAdsConnection::ListPublishedProperties(framework::TPropertyList& list) {
  framework::TComponent::ListPublishedProperties(list);
  // The Enum getter and setter convert between the enum and an index into this array, so its order
  // must follow the enum's values.
  static constexpr std::array<std::string_view, 4> kCompressionNames = {
      "ccAdsCompressionNotSet", "ccAdsCompressInternet", "ccAdsCompressAlways",
      "ccAdsCompressNever"};
  list.String(
      "AliasName", [this] { return alias_name_; },
      [this](const std::string& v) { SetAliasName(v); });
  list.String(
      "ConnectPath", [this] { return connect_path_; },
      [this](const std::string& v) { SetConnectPath(v); });
  list.Set(
      "AdsServerTypes", kServerTypeNames, [this] { return server_types_.Mask(); },
      [this](uint64_t v) { server_types_ = TAdsServerTypes::FromMask(v); });
  list.Boolean(
      "LoginPrompt", [this] { return login_prompt_; }, [this](bool v) { login_prompt_ = v; }, true);
  list.String(
      "Username", [this] { return user_name_; }, [this](const std::string& v) { user_name_ = v; });
  list.String(
      "Password", [this] { return password_; }, [this](const std::string& v) { password_ = v; });
  list.Boolean(
      "MiddleTierConnection", [this] { return options_.middleTier; },
      [this](bool v) { options_.middleTier = v; }, false);
  list.Boolean(
      "StoreConnected", [this] { return store_connected_; },
      [this](bool v) { store_connected_ = v; }, true);
  list.Boolean(
      "StoredProcedureConnection", [this] { return options_.storedProcedure; },
      [this](bool v) { options_.storedProcedure = v; }, false);
  list.Enum(
      "Compression", kCompressionNames, [this] { return int{options_.compression}; },
      [this](int v) { options_.compression = static_cast<TAdsCompressionTypes>(v); },
      ccAdsCompressionNotSet);
  list.Enum(
      "CommunicationType", kCommunicationTypeNames, [this] { return int{options_.communication}; },
      [this](int v) { options_.communication = static_cast<TAdsCommunicationType>(v); },
      ctAdsDefault);
  list.Boolean(
      "ReadOnly", [this] { return read_only_; }, [this](bool v) { read_only_ = v; }, false);
  list.Boolean(
      "CancelOnRollback", [this] { return cancel_on_rollback_; },
      [this](bool v) { cancel_on_rollback_ = v; }, true);
  // IsConnected is written only when StoreConnected asks for it.
  framework::TPropertyList connected;
  connected.Boolean(
      "IsConnected", [this] { return is_connected_; }, [this](bool v) { SetIsConnected(v); },
      false);
  framework::TPropertyInfo info = connected.Items().front();
  // The predicate is false while disconnected, so IsConnected=True is saved only for a connection
  // that is connected and has StoreConnected set.
  info.stored = [this] { return store_connected_ && is_connected_; };
  list.Add(std::move(info));
}

}  // namespace data
