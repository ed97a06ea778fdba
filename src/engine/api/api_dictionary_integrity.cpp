// Entry points for referential-integrity rules.
#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/referential_integrity.h"

using engine::TextOrEmpty;

extern "C" {

uint32_t AdsDDCreateRefIntegrity62(AdsHandle connection, const char* name, const char* failTable,
                                   const char* parentTable, const char* parentIndex,
                                   const char* childTable, const char* childIndex,
                                   uint16_t updateRule, uint16_t deleteRule,
                                   const char* noParentMessage, const char* cascadeMessage) {
  // Every null text argument becomes empty text. Only the rule name goes through
  // CheckedObjectName.
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The fields follow the argument order: the fail table, the parent and child tables with their
    // indexes, the update and delete rules, and the two messages.
    const engine::RuleDefinition rule{TextOrEmpty(failTable),
                                      TextOrEmpty(parentTable),
                                      TextOrEmpty(parentIndex),
                                      TextOrEmpty(childTable),
                                      TextOrEmpty(childIndex),
                                      updateRule,
                                      deleteRule,
                                      TextOrEmpty(noParentMessage),
                                      TextOrEmpty(cascadeMessage)};
    // The rule is created through CreateRule without a DictionaryTransaction in this function,
    // unlike the removal below.
    engine::CreateRule(file, engine::CheckedObjectName(name, ADS_OBJECT_RI_RULE), rule);
  });
}

uint32_t AdsDDCreateRefIntegrity(AdsHandle connection, const char* name, const char* failTable,
                                 const char* parentTable, const char* parentIndex,
                                 const char* childTable, const char* childIndex,
                                 uint16_t updateRule, uint16_t deleteRule) {
  // The older form passes null for both messages, which become empty text in the newer form.
  return AdsDDCreateRefIntegrity62(connection, name, failTable, parentTable, parentIndex,
                                   childTable, childIndex, updateRule, deleteRule, nullptr,
                                   nullptr);
}

uint32_t AdsDDRemoveRefIntegrity(AdsHandle connection, const char* name) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The rule is resolved before the transaction starts, so a missing or badly named rule fails
    // without opening one.
    const engine::ObjectId rule = engine::RequireObject(
        file, ADS_OBJECT_RI_RULE, engine::CheckedObjectName(name, ADS_OBJECT_RI_RULE));
    engine::DictionaryTransaction transaction(file);
    engine::RemoveObject(file, rule);
    transaction.Commit();
  });
}

uint32_t AdsDDGetRefIntegrityProperty(AdsHandle connection, const char* name, uint16_t property,
                                      void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    // Reading a rule property needs only a dictionary connection, not an administrative one.
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    const engine::ObjectId rule = engine::RequireObject(
        file, ADS_OBJECT_RI_RULE, engine::CheckedObjectName(name, ADS_OBJECT_RI_RULE));
    engine::GetRuleProperty(file, rule, property, buffer, length);
  });
}

}  // extern "C"
