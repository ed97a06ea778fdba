// Entry points for the dictionary catalogue: object searches and renaming.
#include <memory>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/handle_table.h"
#include "engine/api/text_output.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/object_search.h"

using engine::Fail;

namespace {

// Accepts the search only if the connection is a dictionary connection, the handle is an object
// search, and that search was registered with this connection as its parent.
std::shared_ptr<engine::ObjectSearch> FindSearch(AdsHandle connection, AdsHandle search) {
  engine::FindDictionaryConnection(connection);
  auto& handles = engine::HandleTable::Instance();
  auto found = handles.Find<engine::ObjectSearch>(search, {ADS_HANDLE_OBJECT_SEARCH});
  if (found == nullptr || handles.ParentOf(search) != connection) {
    Fail(ADS_E_INVALID_HANDLE, "not a dictionary search of this connection");
  }
  return found;
}

void WriteNext(engine::ObjectSearch& search, char* name, uint16_t* length) {
  const std::optional<std::string> next = search.Next();
  // When the search is used up, the call fails with ADS_E_NO_MORE_OBJECTS instead of writing an
  // empty name.
  if (!next) Fail(ADS_E_NO_MORE_OBJECTS);
  engine::CopyTextOut(*next, name, length);
}

// Renames the articles that publish a renamed table or view, which are listed under its name.
void RenameArticlesOf(engine::DictionaryFile& file, engine::ObjectId object,
                      const std::string& newName) {
  // Only the articles among the objects that refer to the renamed one are renamed; other
  // referencing objects keep their names.
  for (engine::ObjectId user : engine::ReferencesTo(file, object)) {
    if (engine::ObjectKind(file, user) == ADS_OBJECT_ARTICLE) {
      engine::RenameObject(file, user, newName);
    }
  }
}

}  // namespace

extern "C" {

uint32_t AdsDDFindFirstObject(AdsHandle connection, uint16_t objectType, const char* parent,
                              char* name, uint16_t* length, AdsHandle* search) {
  return engine::RunApiCall([&] {
    engine::RequireArgument(search, "search handle output");
    *search = 0;
    auto dictionary = engine::FindDictionaryConnection(connection);
    auto started = std::make_shared<engine::ObjectSearch>(dictionary->File(), objectType,
                                                          engine::TextOrEmpty(parent));
    // The first name is written before the handle is registered. If nothing matches, the call
    // fails and no search handle is created.
    WriteNext(*started, name, length);
    *search = engine::HandleTable::Instance().Add(ADS_HANDLE_OBJECT_SEARCH, connection, started);
  });
}

uint32_t AdsDDFindNextObject(AdsHandle connection, AdsHandle search, char* name, uint16_t* length) {
  // The search resumes from its own position; each call yields one more name.
  return engine::RunApiCall([&] { WriteNext(*FindSearch(connection, search), name, length); });
}

uint32_t AdsDDFindClose(AdsHandle connection, AdsHandle search) {
  return engine::RunApiCall([&] {
    FindSearch(connection, search);
    // The handle is validated as a search of this connection before it is removed.
    engine::HandleTable::Instance().Remove(search);
  });
}

uint32_t AdsDDRenameObject(AdsHandle connection, const char* name, const char* newName,
                           uint16_t objectType, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Only tables and views can be renamed, and the options must be 0. Both checks run before any
    // name is resolved.
    if (objectType != ADS_OBJECT_TABLE && objectType != ADS_OBJECT_VIEW) {
      Fail(ADS_E_INVALID_ARGUMENT, "only tables and views can be renamed");
    }
    if (options != 0) Fail(ADS_E_INVALID_ARGUMENT, "rename options must be 0");
    // Both names are checked and the object is resolved before the transaction starts, so a bad
    // name fails without opening one.
    const engine::ObjectId object =
        engine::RequireObject(file, objectType, engine::CheckedObjectName(name, objectType));
    const std::string renamed = engine::CheckedObjectName(newName, objectType);
    engine::DictionaryTransaction transaction(file);
    engine::RenameObject(file, object, renamed);
    RenameArticlesOf(file, object, renamed);
    // The object and its articles are renamed under one transaction, with a single Commit after
    // both.
    transaction.Commit();
  });
}

}  // extern "C"
