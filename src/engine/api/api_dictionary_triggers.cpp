// Entry points for dictionary triggers.
#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_triggers.h"

using engine::TextOrEmpty;

namespace {

// A trigger name only has to be given. It is not passed through CheckedObjectName, and it is
// looked up with no table as parent.
engine::ObjectId RequireTriggerNamed(const engine::DictionaryFile& file, const char* name) {
  engine::RequireArgument(name, "trigger name");
  return engine::RequireTrigger(file, name);
}

}  // namespace

extern "C" {

uint32_t AdsDDCreateTrigger(AdsHandle connection, const char* name, const char* table,
                            uint32_t triggerType, uint32_t event, uint32_t containerType,
                            const char* container, const char* functionName, uint32_t priority,
                            const char* comments, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The trigger name is vetted before the owning table is looked up, so a bad trigger name is
    // reported first.
    const std::string trigger = engine::CheckedObjectName(name, ADS_OBJECT_TRIGGER);
    const engine::ObjectId owner = engine::RequireObject(
        file, ADS_OBJECT_TABLE, engine::CheckedObjectName(table, ADS_OBJECT_TABLE));
    // The braced list fills the trigger settings in the order of their declaration, with the
    // optional texts going through TextOrEmpty. No transaction is opened here around
    // CreateTrigger.
    engine::CreateTrigger(file, trigger, owner,
                          {triggerType, event, containerType, TextOrEmpty(container),
                           TextOrEmpty(functionName), priority, TextOrEmpty(comments), options});
  });
}

uint32_t AdsDDRemoveTrigger(AdsHandle connection, const char* name) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The trigger is resolved before the transaction is opened. Only RemoveObject and Commit run
    // inside it.
    const engine::ObjectId trigger = RequireTriggerNamed(file, name);
    engine::DictionaryTransaction transaction(file);
    engine::RemoveObject(file, trigger);
    transaction.Commit();
  });
}

uint32_t AdsDDGetTriggerProperty(AdsHandle connection, const char* name, uint16_t property,
                                 void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // Reading uses the dedicated GetTriggerProperty. Setting goes through the generic
    // SetObjectProperty with the TriggerProperties definitions.
    engine::GetTriggerProperty(file, RequireTriggerNamed(file, name), property, buffer, length);
  });
}

uint32_t AdsDDSetTriggerProperty(AdsHandle connection, const char* name, uint16_t property,
                                 const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    engine::SetObjectProperty(file, RequireTriggerNamed(file, name), ADS_OBJECT_TRIGGER,
                              engine::TriggerProperties(), property, value, length);
  });
}

}  // extern "C"
