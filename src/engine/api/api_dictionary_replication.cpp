// Entry points for publications, articles and subscriptions.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/dictionary_connection.h"
#include "engine/dictionary/replication_objects.h"

using engine::ObjectId;
using engine::TextOrEmpty;

namespace {

// The name is checked against the rules for that kind of object, then must name an existing object
// of that kind.
ObjectId RequireNamed(const engine::DictionaryFile& file, uint16_t kind, const char* name) {
  return engine::RequireObject(file, kind, engine::CheckedObjectName(name, kind));
}

// The publication must exist, and the object name is checked with the table naming rules before
// the article is looked up within that publication.
ObjectId RequireArticleOf(const engine::DictionaryFile& file, const char* publication,
                          const char* object) {
  // The same rules apply whether the article publishes a table or a view, since only the table
  // check is used.
  return engine::RequireArticle(file, RequireNamed(file, ADS_OBJECT_PUBLICATION, publication),
                                engine::CheckedObjectName(object, ADS_OBJECT_TABLE));
}

// Removes one object in one transaction.
void RemoveInTransaction(engine::DictionaryFile& file, ObjectId object) {
  // The object is resolved by the caller before this runs, so a missing name fails before any
  // transaction opens.
  engine::DictionaryTransaction transaction(file);
  engine::RemoveObject(file, object);
  transaction.Commit();
}

}  // namespace

extern "C" {

uint32_t AdsDDCreatePublication(AdsHandle connection, const char* name, const char* comments,
                                uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The name is checked as a publication name. A null comment becomes empty text.
    engine::CreatePublication(file, engine::CheckedObjectName(name, ADS_OBJECT_PUBLICATION),
                              TextOrEmpty(comments), options);
  });
}

uint32_t AdsDDDeletePublication(AdsHandle connection, const char* name) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // A publication is removed through DeletePublication, not through the generic
    // RemoveInTransaction used for articles and subscriptions.
    engine::DeletePublication(file, RequireNamed(file, ADS_OBJECT_PUBLICATION, name));
  });
}

uint32_t AdsDDGetPublicationProperty(AdsHandle connection, const char* name, uint16_t property,
                                     void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    // Reading a publication property needs only a dictionary connection. It goes through the
    // shared reader with the publication property table.
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    engine::GetObjectProperty(file, RequireNamed(file, ADS_OBJECT_PUBLICATION, name),
                              ADS_OBJECT_PUBLICATION, engine::PublicationProperties(), property,
                              buffer, length);
  });
}

uint32_t AdsDDSetPublicationProperty(AdsHandle connection, const char* name, uint16_t property,
                                     const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    // Writing a publication property needs an administrative connection and uses the same property
    // table as the reader.
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    engine::SetObjectProperty(file, RequireNamed(file, ADS_OBJECT_PUBLICATION, name),
                              ADS_OBJECT_PUBLICATION, engine::PublicationProperties(), property,
                              value, length);
  });
}

uint32_t AdsDDCreateArticle(AdsHandle connection, const char* publication, const char* object,
                            const char* idColumns, const char* filter, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The publication must already exist. The object name is checked as a table name, and the id
    // columns, filter and options travel together, with null texts made empty.
    engine::CreateArticle(file, RequireNamed(file, ADS_OBJECT_PUBLICATION, publication),
                          engine::CheckedObjectName(object, ADS_OBJECT_TABLE),
                          {TextOrEmpty(idColumns), TextOrEmpty(filter), options});
  });
}

uint32_t AdsDDDeleteArticle(AdsHandle connection, const char* publication, const char* object) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The article is found within its publication by object name, then removed under its own
    // transaction.
    RemoveInTransaction(file, RequireArticleOf(file, publication, object));
  });
}

uint32_t AdsDDGetArticleProperty(AdsHandle connection, const char* publication, const char* object,
                                 uint16_t property, void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // The article is found inside the named publication, so the same object name under a different
    // publication resolves to a different article.
    engine::GetObjectProperty(file, RequireArticleOf(file, publication, object), ADS_OBJECT_ARTICLE,
                              engine::ArticleProperties(), property, buffer, length);
  });
}

uint32_t AdsDDSetArticleProperty(AdsHandle connection, const char* publication, const char* object,
                                 uint16_t property, const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Changing an article property needs an administrative connection. The lookup matches the one
    // the reader uses.
    engine::SetObjectProperty(file, RequireArticleOf(file, publication, object), ADS_OBJECT_ARTICLE,
                              engine::ArticleProperties(), property, value, length);
  });
}

uint32_t AdsDDCreateSubscription(AdsHandle connection, const char* name, const char* publication,
                                 const char* target, const char* userName, const char* password,
                                 const char* replicationQueue, uint16_t forward,
                                 const char* comments, uint32_t options) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The subscription name is checked before the publication is resolved, so a bad name is
    // reported even when the publication is missing.
    const std::string subscription = engine::CheckedObjectName(name, ADS_OBJECT_SUBSCRIPTION);
    // The publication is passed by id, and any nonzero forward counts as true. The other texts
    // become empty when null.
    engine::CreateSubscription(
        file, subscription,
        {RequireNamed(file, ADS_OBJECT_PUBLICATION, publication), TextOrEmpty(target),
         TextOrEmpty(userName), TextOrEmpty(password), TextOrEmpty(replicationQueue), forward != 0,
         TextOrEmpty(comments), options});
  });
}

uint32_t AdsDDDeleteSubscription(AdsHandle connection, const char* name) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // The subscription must exist. It is removed under its own transaction.
    RemoveInTransaction(file, RequireNamed(file, ADS_OBJECT_SUBSCRIPTION, name));
  });
}

uint32_t AdsDDGetSubscriptionProperty(AdsHandle connection, const char* name, uint16_t property,
                                      void* buffer, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::DictionaryFile& file = engine::FindDictionaryConnection(connection)->File();
    // Subscriptions have their own property reader, with no property table passed in, unlike
    // publications and articles.
    engine::GetSubscriptionProperty(file, RequireNamed(file, ADS_OBJECT_SUBSCRIPTION, name),
                                    property, buffer, length);
  });
}

uint32_t AdsDDSetSubscriptionProperty(AdsHandle connection, const char* name, uint16_t property,
                                      const void* value, uint16_t length) {
  return engine::RunApiCall([&] {
    engine::DictionaryFile& file = engine::FindAdministrativeConnection(connection)->File();
    // Setting a subscription property needs an administrative connection and uses the
    // subscription-specific setter.
    engine::SetSubscriptionProperty(file, RequireNamed(file, ADS_OBJECT_SUBSCRIPTION, name),
                                    property, value, length);
  });
}

}  // extern "C"
