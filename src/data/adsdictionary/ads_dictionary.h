// TAdsDictionary: the component that holds one administrative connection to a data dictionary
// (a ".add" file) and offers the engine's dictionary maintenance as methods: creating a
// dictionary and setting its database properties; listing its objects; binding tables, index
// files and referential-integrity rules; users, groups, rights and permissions; views,
// procedures, links, triggers and replication objects.
//
// The component keeps its own engine handle; it shares it with no connection component and no
// dataset uses it. It connects by setting IsConnected (after ConnectPath or AliasName, and a
// log-in through OnLogin or the framework's log-in dialog when LoginPrompt is set) or by
// CreateDictionary. Paths and the alias change only while disconnected.
//
// Every operation below Get/SetDatabaseProperty is a thin call of one engine function (a few
// combine several, as their comments say): texts go to the engine as NUL-terminated texts (an
// empty text as an empty text, never as an absent pointer), the component's handle goes first,
// numbers and the caller's buffers and lengths pass through unchanged, and a non-zero engine
// result is raised as EADSDatabaseError with the engine's last error text and code. No
// operation checks IsConnected first: without a connection the engine refuses the call. Thin
// calls never change the component's state.
//
// Threading: an instance is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client_engine.h"
#include "data/adscnnct/connect_options.h"
#include "data/adsdata/ads_table_types.h"
#include "data/adsdictionary/engine_codes.h"
#include "data/adsdictionary/object_options.h"
#include "data/adsdictionary/permissions.h"
#include "framework/component.h"
#include "framework/strings.h"

namespace data {

class TAdsDictionary;

// Supplies user name and password (both in and out) in place of the log-in dialog.
using TAdsDictionaryLoginEvent =
    std::function<void(TAdsDictionary& dictionary, std::string& userName, std::string& password)>;

class TAdsDictionary : public framework::TComponent {
 public:
  explicit TAdsDictionary(framework::TComponent* owner);
  // Disconnects first when connected; an engine failure of that disconnect cannot leave a
  // destructor and is dropped.
  ~TAdsDictionary() override;
  TAdsDictionary(const TAdsDictionary&) = delete;
  TAdsDictionary& operator=(const TAdsDictionary&) = delete;

  std::string ClassName() const override { return "TAdsDictionary"; }

  // ---- Connection, creation and database properties -------------------------------------

  bool IsConnected() const { return is_connected_; }
  // Connects or disconnects; setting the current value does nothing. While the component is
  // read from a stored form, true only marks it to connect at the end of loading. Connecting
  // needs a resolved path (EADSDatabaseError 5121 "A connection string must be specified prior
  // to connecting."), asks for the log-in when LoginPrompt is set, opens the engine connection
  // and refuses a handle that is not a dictionary connection (EADSDatabaseError 5121 "The Data
  // Dictionary path was invalid.", left disconnected); then OnConnect fires. Disconnecting
  // always leaves the component disconnected and fires OnDisconnect, then raises AdsError when
  // the engine failed to disconnect.
  virtual void SetIsConnected(bool connected);
  const std::string& AliasName() const { return alias_name_; }
  // Only while disconnected (EADSDatabaseError 5121 otherwise). An empty alias clears the alias
  // and the resolved path (ConnectPath keeps its text but must be set again before connecting).
  // Otherwise the alias is looked up in ads.ini: unknown, it raises EADSDatabaseError 5121
  // "TAdsDictionary.AliasName is not valid" and changes nothing; known, it clears ConnectPath
  // and resolves to the alias's path.
  virtual void SetAliasName(const std::string& alias);

 protected:
  // Fire OnConnect and OnDisconnect when assigned.
  virtual void DoConnect();
  virtual void DoDisconnect();

 public:
  TAdsServerTypes AdsServerTypes() const { return server_types_; }
  // Stores the set and sets the engine-wide server types to its mask at once (through
  // CheckEngineResult); the current set does nothing. The empty set is refused with
  // AdsSettingsError "At least one server type must be selected." and the previous set kept.
  virtual void SetAdsServerTypes(TAdsServerTypes types);
  // The path as assigned (not the alias's path).
  virtual std::string ConnectPath() const;
  // Only while disconnected (EADSDatabaseError 5121 otherwise). Clears AliasName; the path
  // becomes the resolved path.
  virtual void SetConnectPath(const std::string& path);
  // Opens the engine connection to the resolved path with the server-type mask, UserName,
  // Password and the transport of CommunicationType; no log-in is asked here.
  virtual void OpenServerConnection();
  // Closes the engine connection through CheckEngineResult; only when that succeeds is the
  // component disconnected. Fires no event.
  virtual void Disconnect();
  // Creates the dictionary file at `path` (EADSDatabaseError 5121 "IsConnected cannot be true
  // when calling CreateDictionary" when connected, before touching the disk) and leaves the
  // component connected to it as its creator, the administrator, with ConnectPath = `path`. No
  // log-in, handle test or OnConnect take place. On an engine failure nothing changes.
  virtual void CreateDictionary(const std::string& path, bool encrypt,
                                const std::string& description);
  // AdsDDSetDatabaseProperty / AdsDDGetDatabaseProperty: the value's or buffer's bytes with a
  // 16-bit length (for the getter: capacity in, value length out).
  virtual void SetDatabaseProperty(uint16_t id, const void* value, uint16_t length);
  virtual void GetDatabaseProperty(uint16_t id, void* buffer, uint16_t* length);

  // ---- Catalogue ------------------------------------------------------------------------
  // The listing operations append the names of one object type, in the engine's order, to a
  // caller's list (never cleared first). None found leaves the list as it was. On an engine
  // error the names found so far stay in the list.

  // The names of `objectType` (an ADS_OBJECT_* code) under `parent` (empty: the whole
  // dictionary).
  virtual void GetObjectNames(uint16_t objectType, const std::string& parent,
                              framework::TStrings& list);
  // As GetObjectNames with `table` as parent, keeping only the triggers whose table (property
  // 1408) is `table`, ignoring case.
  virtual void GetTriggerNamesForTable(uint16_t objectType, const std::string& table,
                                       framework::TStrings& list);
  virtual void GetTableNames(framework::TStrings& list);
  // The tables and views of this dictionary and its links, as two parallel lists: entry k of
  // `linkList` is the link through which entry k of `nameList` is reached, empty for a local
  // object.
  virtual void GetTableViewLinkNames(framework::TStrings& linkList, framework::TStrings& nameList);
  // The table's indexes held by `indexFile` (compared with the index's property 400 as a whole
  // text, ignoring case).
  virtual void GetIndexFileIndexNames(const std::string& table, const std::string& indexFile,
                                      framework::TStrings& list);
  virtual void GetIndexNames(const std::string& table, framework::TStrings& list);
  virtual void GetIndexFileNames(const std::string& table, framework::TStrings& list);
  virtual void GetIndexFileProperty(const std::string& table, const std::string& indexFile,
                                    uint16_t id, void* buffer, uint16_t* length);
  virtual void GetIndexProperty(const std::string& table, const std::string& index, uint16_t id,
                                void* buffer, uint16_t* length);
  virtual void GetProcedureProperty(const std::string& procedure, uint16_t id, void* buffer,
                                    uint16_t* length);
  virtual void GetViewNames(framework::TStrings& list);
  virtual void GetProcedureNames(framework::TStrings& list);
  virtual void GetFieldNames(const std::string& table, framework::TStrings& list);
  virtual void GetRINames(framework::TStrings& list);

  // ---- Tables, fields, indexes and index files ------------------------------------------

  // AdsDDAddTable: the engine receives the converted table type and character type before the
  // index file names (';'-separated, empty for none) and the comments.
  virtual void AddTable(const std::string& name, const std::string& fileName,
                        const std::string& indexFiles, const std::string& comments,
                        TAdsTableTypes tableType, TAdsCharTypes charType);
  // Without deleteFiles the table's files stay on disk.
  virtual void RemoveTable(const std::string& name, bool deleteFiles);
  virtual void SetTableProperty(const std::string& table, uint16_t id, const void* value,
                                uint16_t length, uint16_t validateOption,
                                const std::string& failTable);
  virtual void GetTableProperty(const std::string& table, uint16_t id, void* buffer,
                                uint16_t* length);
  virtual void SetFieldProperty(const std::string& table, const std::string& field, uint16_t id,
                                const void* value, uint16_t length, uint16_t validateOption,
                                const std::string& failTable);
  virtual void GetFieldProperty(const std::string& table, const std::string& field, uint16_t id,
                                void* buffer, uint16_t* length);
  virtual void DeleteIndex(const std::string& table, const std::string& index);
  virtual void AddIndexFile(const std::string& table, const std::string& indexFile,
                            const std::string& comment);
  virtual void RemoveIndexFile(const std::string& table, const std::string& indexFile,
                               bool deleteFile);
  virtual void RemoveRefIntegrity(const std::string& name);

  // ---- Raw object search ----------------------------------------------------------------
  // The found name arrives in the caller's buffer; the caller sets `length` to the usable size
  // before each call. The end of a search (engine code 5137) is raised like any other code.

  virtual void FindFirstObject(uint16_t objectType, const std::string& parent, char* name,
                               uint16_t& length, AdsHandle& findHandle);
  virtual void FindNextObject(AdsHandle findHandle, char* name, uint16_t& length);
  virtual void FindClose(AdsHandle findHandle);

  // ---- Referential integrity ------------------------------------------------------------

  // The rule codes are the engine's (1 cascade); `failTable` may be empty.
  virtual void CreateRefIntegrity(const std::string& name, const std::string& failTable,
                                  const std::string& parentTable, const std::string& parentIndex,
                                  const std::string& childTable, const std::string& childIndex,
                                  uint16_t updateRule, uint16_t deleteRule);
  // As CreateRefIntegrity, with the error texts of a child without parent and of a failed
  // cascade.
  virtual void CreateRefIntegrity62(const std::string& name, const std::string& failTable,
                                    const std::string& parentTable, const std::string& parentIndex,
                                    const std::string& childTable, const std::string& childIndex,
                                    uint16_t updateRule, uint16_t deleteRule,
                                    const std::string& noPrimaryKeyError,
                                    const std::string& cascadeError);
  virtual void GetRefIntegrityProperty(const std::string& name, uint16_t id, void* buffer,
                                       uint16_t* length);

  // ---- Views ----------------------------------------------------------------------------

  virtual void AddView(const std::string& name, const std::string& comments,
                       const std::string& statement);
  virtual void RemoveView(const std::string& name);
  virtual void GetViewProperty(const std::string& name, uint16_t id, void* buffer,
                               uint16_t* length);

  // ---- Users, groups and rights ---------------------------------------------------------

  // An empty group creates the user in no group.
  virtual void CreateUser(const std::string& group, const std::string& userName,
                          const std::string& password, const std::string& description);
  virtual void DeleteUser(const std::string& userName);
  virtual void AddUserToGroup(const std::string& group, const std::string& userName);
  virtual void RemoveUserFromGroup(const std::string& group, const std::string& userName);
  virtual void CreateUserGroup(const std::string& group, const std::string& description);
  virtual void DeleteUserGroup(const std::string& group);
  virtual void SetUserProperty(const std::string& userName, uint16_t id, const void* value,
                               uint16_t length);
  virtual void GetUserProperty(const std::string& userName, uint16_t id, void* buffer,
                               uint16_t* length);
  virtual void GetUserGroupProperty(const std::string& group, uint16_t id, void* buffer,
                                    uint16_t* length);
  virtual void SetUserGroupProperty(const std::string& group, uint16_t id, const void* value,
                                    uint16_t length);
  // Replaces the accessor's rights on the object by the engine's permission letters in
  // `rights`, passed unchanged ("RI", "RWI").
  virtual void SetObjectAccessRights(const std::string& object, const std::string& accessor,
                                     const std::string& rights);
  virtual void GetUserNames(framework::TStrings& list);
  virtual void GetUserGroupNames(framework::TStrings& list);
  // The members of `group`.
  virtual void GetGroupUserNames(const std::string& group, framework::TStrings& list);
  // What `grantee` holds on the object (with its groups' permissions when includeInherited),
  // as DecodePermissions reads the engine's bits.
  virtual TAdsPermissionTypes GetPermissions(const std::string& grantee, uint16_t objectType,
                                             const std::string& object, const std::string& parent,
                                             bool includeInherited);
  // Add or take away the permissions of `grantee`, sent as EncodePermissions gives them.
  virtual void GrantPermission(uint16_t objectType, const std::string& object,
                               const std::string& parent, const std::string& grantee,
                               TAdsPermissionTypes permissions);
  virtual void RevokePermission(uint16_t objectType, const std::string& object,
                                const std::string& parent, const std::string& grantee,
                                TAdsPermissionTypes permissions);

  // ---- Links, triggers, procedures and replication objects ------------------------------

  virtual void GetLinkProperty(const std::string& name, uint16_t id, void* buffer,
                               uint16_t* length);
  // Options as CreateLinkOptions converts them.
  virtual void CreateLink(const std::string& alias, const std::string& path,
                          const std::string& userName, const std::string& password,
                          TAdsLinkOptions options);
  virtual void DropLink(const std::string& name, bool dropGlobal);
  virtual void GetLinkNames(framework::TStrings& list);
  // The engine receives the trigger type before the event type, each converted, and the
  // options as EngineTriggerOptions gives them.
  virtual void CreateTrigger(const std::string& name, const std::string& table,
                             TAdsTriggerEventType eventType, TAdsTriggerType triggerType,
                             TAdsTriggerContainerType containerType, const std::string& container,
                             const std::string& functionName, uint32_t priority,
                             const std::string& comments, TAdsTriggerOptions options);
  virtual void RemoveTrigger(const std::string& name);
  virtual void GetTriggerProperty(const std::string& name, uint16_t id, void* buffer,
                                  uint16_t* length);
  virtual void SetTriggerProperty(const std::string& name, uint16_t id, const void* value,
                                  uint16_t length);
  virtual void GetTriggerNames(framework::TStrings& list);
  virtual void GetTableTriggerNames(const std::string& table, framework::TStrings& list);
  // Triggers named "TABLE::TRIGGER".
  virtual void GetQualifiedTriggerNames(framework::TStrings& list);
  virtual void GetTableQualifiedTriggerNames(const std::string& table, framework::TStrings& list);
  // Options as ModifyLinkOptions converts them (bit 1 is always sent).
  virtual void ModifyLink(const std::string& alias, const std::string& path,
                          const std::string& userName, const std::string& password,
                          TAdsLinkOptions options);
  virtual void SetViewProperty(const std::string& name, uint16_t id, const void* value,
                               uint16_t length);
  virtual void SetProcedureProperty(const std::string& procedure, uint16_t id, const void* value,
                                    uint16_t length);
  virtual void GetSubscriptionProperty(const std::string& name, uint16_t id, void* buffer,
                                       uint16_t* length);
  virtual void SetSubscriptionProperty(const std::string& name, uint16_t id, const void* value,
                                       uint16_t length);
  // `forward` as a 16-bit 0 or 1, the options as EngineSubscriptionOptions gives them.
  virtual void CreateSubscription(const std::string& name, const std::string& publication,
                                  const std::string& target, const std::string& userName,
                                  const std::string& password, const std::string& replicationQueue,
                                  bool forward, const std::string& comments,
                                  TAdsSubscriptionOptions options);
  virtual void DeleteSubscription(const std::string& name);
  virtual void GetSubscriptionNames(framework::TStrings& list);
  virtual void GetPublicationProperty(const std::string& name, uint16_t id, void* buffer,
                                      uint16_t* length);
  virtual void SetPublicationProperty(const std::string& name, uint16_t id, const void* value,
                                      uint16_t length);
  // The engine receives options 0 (it offers no publication options).
  virtual void CreatePublication(const std::string& name, const std::string& comments,
                                 TAdsPublicationOptions options);
  virtual void DeletePublication(const std::string& name);
  virtual void GetPublicationNames(framework::TStrings& list);
  virtual void GetArticleProperty(const std::string& publication, const std::string& object,
                                  uint16_t id, void* buffer, uint16_t* length);
  virtual void SetArticleProperty(const std::string& publication, const std::string& object,
                                  uint16_t id, const void* value, uint16_t length);
  // Options as EngineArticleOptions converts them.
  virtual void CreateArticle(const std::string& publication, const std::string& object,
                             const std::string& idColumns, const std::string& filter,
                             TAdsArticleOptions options);
  virtual void DeleteArticle(const std::string& publication, const std::string& object);
  // The articles of `publication`.
  virtual void GetArticleNames(const std::string& publication, framework::TStrings& list);

  // ---- Plain settings -------------------------------------------------------------------
  // They take effect at the next connect.

  const std::string& UserName() const { return user_name_; }
  void SetUserName(const std::string& name) { user_name_ = name; }
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& password) { password_ = password; }
  bool LoginPrompt() const { return login_prompt_; }
  void SetLoginPrompt(bool prompt) { login_prompt_ = prompt; }
  TAdsCommunicationType CommunicationType() const { return communication_type_; }
  void SetCommunicationType(TAdsCommunicationType type) { communication_type_ = type; }
  // What is connected to: ConnectPath, or the alias's path.
  const std::string& ResolvedPath() const { return resolved_path_; }
  // The engine handle; 0 while disconnected.
  AdsHandle Handle() const { return handle_; }
  // The encryption flag and description last given to CreateDictionary.
  bool CreatedEncrypted() const { return created_encrypted_; }
  const std::string& CreatedDescription() const { return created_description_; }

  // Connects now when IsConnected was read as true from a stored form; an error goes to the
  // application's exception handler at design time and is raised otherwise.
  void Loaded() override;
  void ListPublishedProperties(framework::TPropertyList& list) override;

  TAdsDictionaryLoginEvent OnLogin;
  framework::TNotifyEvent OnConnect;
  framework::TNotifyEvent OnDisconnect;

 private:
  // Raises a non-zero engine result as EADSDatabaseError (CheckEngineResult without dataset).
  static void Check(uint32_t result);
  void ConnectNow();
  void DisconnectNow();
  void AskForLogin();
  void RequireDictionaryHandle();

  AdsHandle handle_ = 0;
  bool connect_when_loaded_ = false;
  TAdsServerTypes server_types_;
  std::string user_name_;
  std::string password_;
  bool is_connected_ = false;
  std::string connect_path_;
  bool login_prompt_ = true;
  std::string alias_name_;
  std::string resolved_path_;
  bool created_encrypted_ = false;
  std::string created_description_;
  TAdsCommunicationType communication_type_ = ctAdsDefault;
};

}  // namespace data
