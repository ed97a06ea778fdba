/*
 * Lets tests see which engine calls were made and with which inputs. Each extern "C" function
 * below has the name and signature of an engine entry point, so callers in this program bind to
 * it. It appends the call's name and a text form of each input to a process-wide log. It then
 * forwards every argument to the engine's own definition, found through dlsym(RTLD_NEXT), and
 * returns that result unchanged. EngineCallLog reads and clears the one shared log; nothing here
 * locks it.
 */
#include "engine_call_log.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "client_engine.h"

namespace testsupport {

namespace {

std::vector<EngineCall>& Log() {
  // The function-local static exists as soon as the first forwarder runs, even during another
  // unit's static initialization, and it is shared by all forwarders until the process exits.
  static std::vector<EngineCall> log;
  return log;
}

std::string AsText(const char* text) {
  // A null string is logged as "(null)", so the log can tell it apart from an empty string.
  return text == nullptr ? "(null)" : text;
}

// This template is chosen only for integral types and gives their decimal text: a uint16_t holding
// 6 becomes "6". Pointers other than strings match neither overload, so buffers cannot be passed
// to Record.
template <typename T>
std::enable_if_t<std::is_integral_v<T>, std::string> AsText(T value) {
  return std::to_string(value);
}

template <typename... Args>
void Record(const char* name, const Args&... arguments) {
  // The pack expansion converts the arguments in order, so the entry holds one string per recorded
  // argument in call order. The brace initializer fills in the name first and the argument list
  // second.
  Log().push_back({name, {AsText(arguments)...}});
}

// The engine's own definition of a call that this program defines again.
template <typename Function>
Function* RealCall(const char* name) {
  // RTLD_NEXT searches only the objects after this one in lookup order. It therefore skips this
  // program's forwarder of the same name and finds the engine's definition, instead of this
  // function calling itself without end.
  void* address = dlsym(RTLD_NEXT, name);
  if (address == nullptr) {
    // A missing symbol stops the test process at once, rather than returning a code that could be
    // mistaken for an engine error.
    std::fprintf(stderr, "engine call log: %s not found in the engine\n", name);
    std::abort();
  }
  return reinterpret_cast<Function*>(address);
}

// RealCall for the forwarder `Forwarder` of this program, looked up once.
template <auto& Forwarder>
auto* Real(const char* name) {
  // The template argument is the forwarder itself, so each forwarder has its own static pointer.
  // The first call does the lookup, and later calls reuse the result. decltype gives the
  // forwarder's exact function type, so the forwarded call is type-checked against the engine's
  // signature.
  static auto* const real = RealCall<std::remove_reference_t<decltype(Forwarder)>>(name);
  return real;
}

}  // namespace

// Tests clear the log before the steps they check. Otherwise, entries from earlier calls in the
// same process stay in front.
void EngineCallLog::Clear() {
  Log().clear();
}

// Returns the live log. Entries appended later show through this reference, and any append can
// invalidate iterators taken from it.
const std::vector<EngineCall>& EngineCallLog::Calls() {
  return Log();
}

// Returns copies of the entries whose name matches exactly, in case as well, kept in call order. A
// name that was never called gives an empty vector.
std::vector<EngineCall> EngineCallLog::CallsOf(const std::string& name) {
  std::vector<EngineCall> calls;
  for (const EngineCall& call : Log()) {
    if (call.name == name) calls.push_back(call);
  }
  return calls;
}

}  // namespace testsupport

extern "C" {

// Each forwarder records the call's name and its input arguments (value and buffer pointers
// and outputs are left out) and calls the engine's own definition.

uint32_t AdsConnect60(const char* path, uint16_t serverTypes, const char* userName,
                      const char* password, uint32_t options, AdsHandle* connection) {
  // The call is recorded before forwarding, so it appears in the log whatever the engine returns.
  // The output handle is not recorded.
  testsupport::Record("AdsConnect60", path, serverTypes, userName, password, options);
  // The name string must be the exact symbol name, because it is what dlsym looks up.
  // Real<AdsConnect60> keys the cached pointer to this forwarder.
  return testsupport::Real<AdsConnect60>("AdsConnect60")(path, serverTypes, userName, password,
                                                         options, connection);
}

uint32_t AdsSetServerType(uint16_t serverTypes) {
  testsupport::Record("AdsSetServerType", serverTypes);
  return testsupport::Real<AdsSetServerType>("AdsSetServerType")(serverTypes);
}

uint32_t AdsDDCreate(const char* path, uint16_t encrypt, const char* description,
                     AdsHandle* connection) {
  testsupport::Record("AdsDDCreate", path, encrypt, description);
  return testsupport::Real<AdsDDCreate>("AdsDDCreate")(path, encrypt, description, connection);
}

uint32_t AdsDDSetDatabaseProperty(AdsHandle connection, uint16_t property, const void* value,
                                  uint16_t length) {
  // value is a pointer, so only its length is logged. Tests see the property number and the
  // length, but not the bytes.
  testsupport::Record("AdsDDSetDatabaseProperty", connection, property, length);
  return testsupport::Real<AdsDDSetDatabaseProperty>("AdsDDSetDatabaseProperty")(
      connection, property, value, length);
}

uint32_t AdsDDFindFirstObject(AdsHandle connection, uint16_t objectType, const char* parent,
                              char* name, uint16_t* length, AdsHandle* search) {
  // name, length and search are outputs, so only connection, objectType and parent are recorded.
  testsupport::Record("AdsDDFindFirstObject", connection, objectType, parent);
  return testsupport::Real<AdsDDFindFirstObject>("AdsDDFindFirstObject")(
      connection, objectType, parent, name, length, search);
}

uint32_t AdsDDGetIndexProperty(AdsHandle connection, const char* table, const char* index,
                               uint16_t property, void* buffer, uint16_t* length) {
  testsupport::Record("AdsDDGetIndexProperty", connection, table, index, property);
  return testsupport::Real<AdsDDGetIndexProperty>("AdsDDGetIndexProperty")(
      connection, table, index, property, buffer, length);
}

uint32_t AdsDDGetTriggerProperty(AdsHandle connection, const char* name, uint16_t property,
                                 void* buffer, uint16_t* length) {
  testsupport::Record("AdsDDGetTriggerProperty", connection, name, property);
  return testsupport::Real<AdsDDGetTriggerProperty>("AdsDDGetTriggerProperty")(
      connection, name, property, buffer, length);
}

uint32_t AdsDDAddTable(AdsHandle connection, const char* name, const char* fileName,
                       uint16_t tableType, uint16_t charType, const char* indexFiles,
                       const char* comments) {
  // All seven inputs are logged; a null indexFiles or comments argument shows up as "(null)".
  testsupport::Record("AdsDDAddTable", connection, name, fileName, tableType, charType, indexFiles,
                      comments);
  return testsupport::Real<AdsDDAddTable>("AdsDDAddTable")(connection, name, fileName, tableType,
                                                           charType, indexFiles, comments);
}

uint32_t AdsDDRemoveTable(AdsHandle connection, const char* name, uint16_t deleteFiles) {
  testsupport::Record("AdsDDRemoveTable", connection, name, deleteFiles);
  // deleteFiles is logged as its decimal value, so tests can check whether files were asked to be
  // removed.
  return testsupport::Real<AdsDDRemoveTable>("AdsDDRemoveTable")(connection, name, deleteFiles);
}

uint32_t AdsDDSetTableProperty(AdsHandle connection, const char* table, uint16_t property,
                               const void* value, uint16_t length, uint16_t validateOption,
                               const char* failTable) {
  // The value buffer is left out, but failTable, being a string, is recorded.
  testsupport::Record("AdsDDSetTableProperty", connection, table, property, length, validateOption,
                      failTable);
  return testsupport::Real<AdsDDSetTableProperty>("AdsDDSetTableProperty")(
      connection, table, property, value, length, validateOption, failTable);
}

uint32_t AdsDDDeleteIndex(AdsHandle connection, const char* table, const char* index) {
  testsupport::Record("AdsDDDeleteIndex", connection, table, index);
  return testsupport::Real<AdsDDDeleteIndex>("AdsDDDeleteIndex")(connection, table, index);
}

uint32_t AdsDDRemoveIndexFile(AdsHandle connection, const char* table, const char* indexFile,
                              uint16_t deleteFile) {
  testsupport::Record("AdsDDRemoveIndexFile", connection, table, indexFile, deleteFile);
  return testsupport::Real<AdsDDRemoveIndexFile>("AdsDDRemoveIndexFile")(connection, table,
                                                                         indexFile, deleteFile);
}

uint32_t AdsDDCreateRefIntegrity(AdsHandle connection, const char* name, const char* failTable,
                                 const char* parentTable, const char* parentIndex,
                                 const char* childTable, const char* childIndex,
                                 uint16_t updateRule, uint16_t deleteRule) {
  testsupport::Record("AdsDDCreateRefIntegrity", connection, name, failTable, parentTable,
                      parentIndex, childTable, childIndex, updateRule, deleteRule);
  return testsupport::Real<AdsDDCreateRefIntegrity>("AdsDDCreateRefIntegrity")(
      connection, name, failTable, parentTable, parentIndex, childTable, childIndex, updateRule,
      deleteRule);
}

uint32_t AdsDDCreateRefIntegrity62(AdsHandle connection, const char* name, const char* failTable,
                                   const char* parentTable, const char* parentIndex,
                                   const char* childTable, const char* childIndex,
                                   uint16_t updateRule, uint16_t deleteRule,
                                   const char* noParentMessage, const char* cascadeMessage) {
  // This call is logged under its own name, so CallsOf("AdsDDCreateRefIntegrity") does not return
  // it. Both message strings are recorded.
  testsupport::Record("AdsDDCreateRefIntegrity62", connection, name, failTable, parentTable,
                      parentIndex, childTable, childIndex, updateRule, deleteRule, noParentMessage,
                      cascadeMessage);
  return testsupport::Real<AdsDDCreateRefIntegrity62>("AdsDDCreateRefIntegrity62")(
      connection, name, failTable, parentTable, parentIndex, childTable, childIndex, updateRule,
      deleteRule, noParentMessage, cascadeMessage);
}

uint32_t AdsDDCreateUser(AdsHandle connection, const char* group, const char* userName,
                         const char* password, const char* description) {
  // The password is logged as plain text, so tests can compare it with the expected value.
  testsupport::Record("AdsDDCreateUser", connection, group, userName, password, description);
  return testsupport::Real<AdsDDCreateUser>("AdsDDCreateUser")(connection, group, userName,
                                                               password, description);
}

uint32_t AdsDDSetObjectAccessRights(AdsHandle connection, const char* object, const char* accessor,
                                    const char* rights) {
  testsupport::Record("AdsDDSetObjectAccessRights", connection, object, accessor, rights);
  return testsupport::Real<AdsDDSetObjectAccessRights>("AdsDDSetObjectAccessRights")(
      connection, object, accessor, rights);
}

uint32_t AdsDDGetPermissions(AdsHandle connection, const char* grantee, uint16_t objectType,
                             const char* object, const char* parent, uint16_t includeInherited,
                             uint32_t* permissions) {
  // Here permissions is an output pointer and is not recorded. In the grant and revoke calls
  // below, permissions is an input value and is logged.
  testsupport::Record("AdsDDGetPermissions", connection, grantee, objectType, object, parent,
                      includeInherited);
  return testsupport::Real<AdsDDGetPermissions>("AdsDDGetPermissions")(
      connection, grantee, objectType, object, parent, includeInherited, permissions);
}

uint32_t AdsDDGrantPermission(AdsHandle connection, uint16_t objectType, const char* object,
                              const char* parent, const char* grantee, uint32_t permissions) {
  testsupport::Record("AdsDDGrantPermission", connection, objectType, object, parent, grantee,
                      permissions);
  return testsupport::Real<AdsDDGrantPermission>("AdsDDGrantPermission")(
      connection, objectType, object, parent, grantee, permissions);
}

uint32_t AdsDDRevokePermission(AdsHandle connection, uint16_t objectType, const char* object,
                               const char* parent, const char* grantee, uint32_t permissions) {
  testsupport::Record("AdsDDRevokePermission", connection, objectType, object, parent, grantee,
                      permissions);
  return testsupport::Real<AdsDDRevokePermission>("AdsDDRevokePermission")(
      connection, objectType, object, parent, grantee, permissions);
}

uint32_t AdsDDCreateLink(AdsHandle connection, const char* alias, const char* path,
                         const char* userName, const char* password, uint32_t options) {
  // options is logged in decimal, alongside the alias, path and credentials.
  testsupport::Record("AdsDDCreateLink", connection, alias, path, userName, password, options);
  return testsupport::Real<AdsDDCreateLink>("AdsDDCreateLink")(connection, alias, path, userName,
                                                               password, options);
}

uint32_t AdsDDModifyLink(AdsHandle connection, const char* alias, const char* path,
                         const char* userName, const char* password, uint32_t options) {
  testsupport::Record("AdsDDModifyLink", connection, alias, path, userName, password, options);
  return testsupport::Real<AdsDDModifyLink>("AdsDDModifyLink")(connection, alias, path, userName,
                                                               password, options);
}

uint32_t AdsDDDropLink(AdsHandle connection, const char* name, uint16_t dropGlobal) {
  testsupport::Record("AdsDDDropLink", connection, name, dropGlobal);
  return testsupport::Real<AdsDDDropLink>("AdsDDDropLink")(connection, name, dropGlobal);
}

uint32_t AdsDDCreateTrigger(AdsHandle connection, const char* name, const char* table,
                            uint32_t triggerType, uint32_t event, uint32_t containerType,
                            const char* container, const char* functionName, uint32_t priority,
                            const char* comments, uint32_t options) {
  // All eleven inputs are logged in parameter order, the numeric type, event and priority values
  // included.
  testsupport::Record("AdsDDCreateTrigger", connection, name, table, triggerType, event,
                      containerType, container, functionName, priority, comments, options);
  return testsupport::Real<AdsDDCreateTrigger>("AdsDDCreateTrigger")(
      connection, name, table, triggerType, event, containerType, container, functionName, priority,
      comments, options);
}

uint32_t AdsDDCreatePublication(AdsHandle connection, const char* name, const char* comments,
                                uint32_t options) {
  // options is logged as its decimal value after the name and comments.
  testsupport::Record("AdsDDCreatePublication", connection, name, comments, options);
  return testsupport::Real<AdsDDCreatePublication>("AdsDDCreatePublication")(connection, name,
                                                                             comments, options);
}

uint32_t AdsDDCreateArticle(AdsHandle connection, const char* publication, const char* object,
                            const char* idColumns, const char* filter, uint32_t options) {
  // filter and idColumns are recorded as text, or as "(null)" when absent.
  testsupport::Record("AdsDDCreateArticle", connection, publication, object, idColumns, filter,
                      options);
  return testsupport::Real<AdsDDCreateArticle>("AdsDDCreateArticle")(
      connection, publication, object, idColumns, filter, options);
}

uint32_t AdsDDCreateSubscription(AdsHandle connection, const char* name, const char* publication,
                                 const char* target, const char* userName, const char* password,
                                 const char* replicationQueue, uint16_t forward,
                                 const char* comments, uint32_t options) {
  // forward is logged as its decimal value, and password is logged as plain text like the other
  // credentials.
  testsupport::Record("AdsDDCreateSubscription", connection, name, publication, target, userName,
                      password, replicationQueue, forward, comments, options);
  return testsupport::Real<AdsDDCreateSubscription>("AdsDDCreateSubscription")(
      connection, name, publication, target, userName, password, replicationQueue, forward,
      comments, options);
}

}  // extern "C"
