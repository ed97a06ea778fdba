// Entry points for data dictionaries as a whole: creation and database properties.
#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/handle_table.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_properties.h"

extern "C" {

uint32_t AdsDDCreate(const char* path, uint16_t encrypt, const char* description,
                     AdsHandle* connection) {
  return engine::RunApiCall([&] {
    engine::RequireArgument(connection, "connection handle output");
    *connection = 0;
    // Any nonzero encrypt value counts as true. A null path or description becomes empty text.
    auto created = engine::CreateDictionary(engine::TextOrEmpty(path), encrypt != 0,
                                            engine::TextOrEmpty(description));
    *connection = engine::HandleTable::Instance().Add(created->HandleKind(), 0, created);
  });
}

uint32_t AdsDDSetDatabaseProperty(AdsHandle connection, uint16_t property, const void* value,
                                  uint16_t length) {
  return engine::RunApiCall([&] {
    // Setting a property needs FindAdministrativeConnection, while reading one uses any dictionary
    // connection.
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    engine::DictionaryTransaction transaction(file);
    // The change is written inside a transaction that commits only after SetDatabaseProperty
    // returns.
    engine::SetDatabaseProperty(file, property, value, length);
    transaction.Commit();
  });
}

uint32_t AdsDDGetDatabaseProperty(AdsHandle connection, uint16_t property, void* buffer,
                                  uint16_t* length) {
  return engine::RunApiCall([&] {
    auto dictionary = engine::FindDictionaryConnection(connection);
    // The getter is told whether the connection is administrative, so what it returns can depend
    // on that.
    engine::GetDatabaseProperty(dictionary->File(), property, dictionary->IsAdministrative(),
                                buffer, length);
  });
}

}  // extern "C"
