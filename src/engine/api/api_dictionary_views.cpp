// Entry points for dictionary views and procedures.
#include <span>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/dictionary_views.h"

namespace {

// Resolves a view or procedure by name, with the name vetted under the rules of that kind.
engine::ObjectId RequireNamed(const engine::DictionaryFile& file, uint16_t kind, const char* name) {
  return engine::RequireObject(file, kind, engine::CheckedObjectName(name, kind));
}

// Procedures have only their comment; no call of this interface creates them.
std::span<const engine::PropertyDef> ProcedureProperties() {
  // This is a span of one element over kCommentProperty. The generic getter and setter therefore
  // see a definition table holding only the comment.
  return {&engine::kCommentProperty, 1};
}

}  // namespace

extern "C" {

uint32_t AdsDDAddView(AdsHandle connection, const char* name, const char* comments,
                      const char* sql) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The view is added with its comment and SQL text in one call. No transaction is opened here.
    engine::AddView(file, engine::CheckedObjectName(name, ADS_OBJECT_VIEW),
                    engine::TextOrEmpty(comments), engine::TextOrEmpty(sql));
  });
}

uint32_t AdsDDRemoveView(AdsHandle connection, const char* name) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The view is resolved before the transaction opens. Only the removal and Commit run inside
    // it.
    const engine::ObjectId view = RequireNamed(file, ADS_OBJECT_VIEW, name);
    engine::DictionaryTransaction transaction(file);
    engine::RemoveObject(file, view);
    transaction.Commit();
  });
}

uint32_t AdsDDGetViewProperty(AdsHandle connection, const char* name, uint16_t property,
                              void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // Reading goes through the generic getter with ViewProperties. Setting uses the dedicated
    // SetViewProperty.
    engine::GetObjectProperty(file, RequireNamed(file, ADS_OBJECT_VIEW, name), ADS_OBJECT_VIEW,
                              engine::ViewProperties(), property, buffer, length);
  });
}

uint32_t AdsDDSetViewProperty(AdsHandle connection, const char* name, uint16_t property,
                              const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The view must exist before SetViewProperty is reached.
    engine::SetViewProperty(file, RequireNamed(file, ADS_OBJECT_VIEW, name), property, value,
                            length);
  });
}

uint32_t AdsDDGetProcedureProperty(AdsHandle connection, const char* name, uint16_t property,
                                   void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // A procedure is found by name with no parent. Only its comment can be read.
    engine::GetObjectProperty(file, RequireNamed(file, ADS_OBJECT_PROCEDURE, name),
                              ADS_OBJECT_PROCEDURE, ProcedureProperties(), property, buffer,
                              length);
  });
}

uint32_t AdsDDSetProcedureProperty(AdsHandle connection, const char* name, uint16_t property,
                                   const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Only the comment can be set. Any other property id is measured against the one-element
    // definition table.
    engine::SetObjectProperty(file, RequireNamed(file, ADS_OBJECT_PROCEDURE, name),
                              ADS_OBJECT_PROCEDURE, ProcedureProperties(), property, value, length);
  });
}

}  // extern "C"
