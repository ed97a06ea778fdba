// TAdsDictionary: state, connection, creation and database properties.
#include "data/adsdictionary/ads_dictionary.h"

#include <optional>
#include <utility>

#include "data/adscnnct/ads_error.h"
#include "data/adscnnct/loading_connect.h"
#include "data/adscnnct/login_request.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsset/ads_ini.h"
#include "data/adsset/ads_settings_error.h"
#include "data/adsstrng/messages.h"
#include "framework/published_properties.h"
#include "platform/paths.h"

namespace data {

namespace {

// The longest user name and password the log-in dialog takes for a dictionary.
constexpr int kMaxLoginTextLength = 31;

// Component-level failures use code ADS_E_COMPONENT with a fixed text and no dataset context.
[[noreturn]] void RaiseComponentError(const char* text) {
  throw EADSDatabaseError(nullptr, ADS_E_COMPONENT, text);
}

// What the log-in dialog shows as the database: the file name without folder and extension.
std::string DatabaseLabel(const std::string& path) {
  // For a path ending in "shop.add" the label is "shop".
  return platform::ChangeExtension(platform::FileNamePart(path), "");
}

}  // namespace

TAdsDictionary::TAdsDictionary(framework::TComponent* owner) : framework::TComponent(owner) {}

TAdsDictionary::~TAdsDictionary() {
  // Calls Disconnect, not DisconnectNow, so OnDisconnect does not fire during destruction.
  if (!is_connected_) return;
  try {
    Disconnect();
  } catch (const framework::Exception&) {
    // A destructor cannot raise; the engine closes the handle's objects with the process.
  }
}

void TAdsDictionary::Check(uint32_t result) {
  CheckEngineResult(nullptr, result);
}

void TAdsDictionary::SetIsConnected(bool connected) {
  // Equal values return early, so setting true while connected does not reconnect.
  if (connected == is_connected_) return;
  if (!connected) {
    DisconnectNow();
  } else if (ComponentState().Contains(framework::csReading)) {
    // While a stored form is being read, the connect is deferred to Loaded.
    connect_when_loaded_ = true;
  } else {
    ConnectNow();
  }
}

void TAdsDictionary::ConnectNow() {
  // An empty resolved path, meaning neither ConnectPath nor an alias is set, is refused before any
  // log-in or engine call.
  if (resolved_path_.empty()) RaiseComponentError(messages::kDictionaryNoConnectString);
  // The log-in runs first because it fills the user name and password that the connect sends.
  if (login_prompt_) AskForLogin();
  OpenServerConnection();
  RequireDictionaryHandle();
  DoConnect();
  // Set last, so a failure at any earlier step leaves IsConnected false.
  is_connected_ = true;
}

void TAdsDictionary::AskForLogin() {
  // An assigned OnLogin replaces the dialog entirely and edits the user name and password in
  // place.
  if (OnLogin) {
    OnLogin(*this, user_name_, password_);
    return;
  }
  framework::TLoginRequest request;
  request.database_name = DatabaseLabel(connect_path_);
  request.user_name = user_name_;
  request.password = password_;
  request.max_length = kMaxLoginTextLength;
  // A cancel raises here, before the answers are copied back, so the stored user name and password
  // stay unchanged.
  RunLoginDialog(request, Name());
  user_name_ = request.user_name;
  password_ = request.password;
}

// A path the engine opens as something else (a folder of free tables) is refused, and the
// connection it made is closed again.
void TAdsDictionary::RequireDictionaryHandle() {
  uint16_t kind = 0;
  Check(AdsGetHandleType(handle_, &kind));
  // A connection to a folder of free tables gives a handle of neither dictionary kind and is
  // refused.
  if (kind == ADS_HANDLE_DICTIONARY || kind == ADS_HANDLE_DICTIONARY_ADMIN) return;
  // The handle is zeroed before the disconnect result is checked. A failed disconnect then raises
  // in place of the invalid-path error.
  Check(AdsDisconnect(std::exchange(handle_, 0)));
  RaiseComponentError(messages::kInvalidDictionaryPath);
}

// The engine's error text is read before OnDisconnect runs, since a handler that calls the
// engine would replace it.
void TAdsDictionary::DisconnectNow() {
  std::optional<AdsError> failure;
  // The failure is held rather than raised at once, so the state is cleared and OnDisconnect fires
  // even when the engine refuses.
  if (const uint32_t result = AdsDisconnect(handle_); result != ADS_OK) failure.emplace(result);
  handle_ = 0;
  is_connected_ = false;
  DoDisconnect();
  if (failure) throw *failure;
}

void TAdsDictionary::SetAliasName(const std::string& alias) {
  if (is_connected_) RaiseComponentError(messages::kDictionaryAliasNameWhileConnected);
  if (alias.empty()) {
    alias_name_.clear();
    resolved_path_.clear();
    return;
  }
  // The lookup comes before any field changes, so an unknown alias leaves everything as it was.
  const ConnectionAlias found = ReadConnectionAlias(alias);
  if (!found.defined) RaiseComponentError(messages::kDictionaryAliasNotValid);
  // A known alias clears ConnectPath, so ConnectPath and AliasName do not both name the target.
  connect_path_.clear();
  alias_name_ = alias;
  resolved_path_ = found.path;
}

void TAdsDictionary::DoConnect() {
  if (OnConnect) OnConnect(*this);
}

void TAdsDictionary::DoDisconnect() {
  if (OnDisconnect) OnDisconnect(*this);
}

// A set without any server type is refused; the previous set stays, or, when there was none,
// the remote server alone.
void TAdsDictionary::SetAdsServerTypes(TAdsServerTypes types) {
  if (types == server_types_) return;
  // Example: with old set {stADS_LOCAL} and new set {}, the mask is 0, {stADS_LOCAL} is restored
  // and AdsSettingsError raised.
  const TAdsServerTypes old = std::exchange(server_types_, types);
  const uint16_t mask = ServerTypeMask(types);
  if (mask == 0) {
    server_types_ = old.Empty() ? TAdsServerTypes{stADS_REMOTE} : old;
    throw AdsSettingsError(messages::kNoServerTypeSelected);
  }
  // Example: {stADS_REMOTE, stADS_LOCAL} gives mask 3 (remote 2 plus local 1), set engine-wide
  // even while disconnected.
  Check(AdsSetServerType(mask));
}

std::string TAdsDictionary::ConnectPath() const {
  return connect_path_;
}

void TAdsDictionary::SetConnectPath(const std::string& path) {
  if (is_connected_) RaiseComponentError(messages::kDictionaryConnectPathWhileConnected);
  connect_path_ = path;
  alias_name_.clear();
  // The assigned path also becomes the resolved path, replacing any alias's path.
  resolved_path_ = path;
}

void TAdsDictionary::OpenServerConnection() {
  // Only the transport is chosen; the other options keep their defaults, so ctAdsTCPIP, for
  // example, gives options word 0x80.
  ConnectOptions options;
  options.communication = communication_type_;
  AdsHandle handle = 0;
  Check(AdsConnect60(resolved_path_.c_str(), ServerTypeMask(server_types_), user_name_.c_str(),
                     password_.c_str(), ConnectOptionsWord(options), &handle));
  // handle_ is written only after a successful connect, so a failed connect leaves it unchanged.
  handle_ = handle;
}

// The handle goes back to 0 with the connection, so that no later call reaches a closed one.
void TAdsDictionary::Disconnect() {
  // On a failed disconnect Check raises first, so the handle and the connected state are kept.
  Check(AdsDisconnect(handle_));
  handle_ = 0;
  is_connected_ = false;
}

void TAdsDictionary::CreateDictionary(const std::string& path, bool encrypt,
                                      const std::string& description) {
  if (is_connected_) RaiseComponentError(messages::kCreateDictionaryWhileConnected);
  AdsHandle handle = 0;
  Check(AdsDDCreate(path.c_str(), EngineFlag(encrypt), description.c_str(), &handle));
  // The handle and the creation settings change only after the engine has created the file.
  handle_ = handle;
  created_description_ = description;
  created_encrypted_ = encrypt;
  // Runs while is_connected_ is still false, since SetConnectPath refuses while connected; it also
  // clears any alias.
  SetConnectPath(path);
  is_connected_ = true;
}

void TAdsDictionary::SetDatabaseProperty(uint16_t id, const void* value, uint16_t length) {
  // There is no connection check: with handle 0 the engine refuses the call and Check raises.
  Check(AdsDDSetDatabaseProperty(handle_, id, value, length));
}

void TAdsDictionary::GetDatabaseProperty(uint16_t id, void* buffer, uint16_t* length) {
  Check(AdsDDGetDatabaseProperty(handle_, id, buffer, length));
}

void TAdsDictionary::Loaded() {
  framework::TComponent::Loaded();
  // Returns when no connect was requested, or when the component is already connected.
  if (!connect_when_loaded_ || is_connected_) return;
  // Cleared before connecting, so a failure is not tried again by a later Loaded.
  connect_when_loaded_ = false;
  // Connects through SetIsConnected, the same path as a user setting IsConnected.
  ConnectAfterLoading(*this, [this] { SetIsConnected(true); });
}

void TAdsDictionary::ListPublishedProperties(framework::TPropertyList& list) {
  framework::TComponent::ListPublishedProperties(list);
  list.String(
      "Password", [this] { return password_; }, [this](const std::string& v) { password_ = v; });
  // Stored as the set's mask and read back through SetAdsServerTypes, so loading a set also sets
  // the engine's server types.
  list.Set(
      "AdsServerTypes", kServerTypeNames, [this] { return server_types_.Mask(); },
      [this](uint64_t v) { SetAdsServerTypes(TAdsServerTypes::FromMask(v)); });
  list.Boolean(
      "IsConnected", [this] { return is_connected_; }, [this](bool v) { SetIsConnected(v); },
      false);
  list.String(
      "ConnectPath", [this] { return ConnectPath(); },
      [this](const std::string& v) { SetConnectPath(v); });
  list.String(
      "AliasName", [this] { return alias_name_; },
      [this](const std::string& v) { SetAliasName(v); });
  list.Boolean(
      "LoginPrompt", [this] { return login_prompt_; }, [this](bool v) { login_prompt_ = v; }, true);
  // CommunicationType is stored by its ordinal into kCommunicationTypeNames, with ctAdsDefault as
  // its default.
  list.Enum(
      "CommunicationType", kCommunicationTypeNames, [this] { return int{communication_type_}; },
      [this](int v) { communication_type_ = static_cast<TAdsCommunicationType>(v); }, ctAdsDefault);
  list.String(
      "UserName", [this] { return user_name_; }, [this](const std::string& v) { user_name_ = v; });
}

}  // namespace data
