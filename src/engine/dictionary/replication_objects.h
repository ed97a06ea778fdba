// Replication objects of a data dictionary: publications, their articles and subscriptions.
//
// A publication groups articles; an article names a table or view of the dictionary (it is
// listed under that name), the columns that identify its rows and a row filter; a subscription
// names a publication and a target dictionary with the user name and password to log in there
// (kept recoverably, sealed) and the table that collects the changes. The engine keeps these
// objects and reports them; it sends no changes to targets.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/dictionary/object_properties.h"

namespace engine {

struct ArticleDefinition {
  std::string idColumns;  // ';'-separated; empty: the primary key
  std::string filter;     // empty: all rows
  uint32_t options;       // ADS_ARTICLE_*
};

struct SubscriptionDefinition {
  ObjectId publication;
  std::string target;
  std::string userName;
  std::string password;
  std::string queue;
  bool forward;
  std::string comment;
  uint32_t options;  // ADS_SUBSCRIPTION_*
};

std::span<const PropertyDef> PublicationProperties();
std::span<const PropertyDef> ArticleProperties();
std::span<const PropertyDef> SubscriptionProperties();

// Creates a publication (options must be 0: ADS_E_INVALID_ARGUMENT). One transaction.
void CreatePublication(DictionaryFile& file, const std::string& name, const std::string& comment,
                       uint32_t options);

// Deletes a publication with its articles. ADS_E_OBJECT_IN_USE while a subscription names it.
// One transaction.
void DeletePublication(DictionaryFile& file, ObjectId publication);

// Adds the table or view `object` to the publication. ADS_E_NOT_IN_DICTIONARY for an unknown
// object, ADS_E_FIELD_NOT_FOUND for an identifying column the table does not have, the
// expression errors for a filter that is not a logical expression over the table's fields,
// ADS_E_INVALID_ARGUMENT for unknown options, ADS_E_NAME_EXISTS when the publication has the
// object. One transaction.
void CreateArticle(DictionaryFile& file, ObjectId publication, const std::string& object,
                   const ArticleDefinition& article);

// The article of `object` in the publication; ADS_E_NOT_IN_DICTIONARY when there is none.
ObjectId RequireArticle(const DictionaryFile& file, ObjectId publication,
                        const std::string& object);

// Creates a subscription. ADS_E_INVALID_ARGUMENT for an empty target or unknown options.
// One transaction.
void CreateSubscription(DictionaryFile& file, const std::string& name,
                        const SubscriptionDefinition& subscription);

// Reads and sets subscription properties (the publication is read-only, the password
// write-only, the options checked). The setter runs in one transaction.
void GetSubscriptionProperty(const DictionaryFile& file, ObjectId subscription, uint16_t id,
                             void* buffer, uint16_t* length);
void SetSubscriptionProperty(DictionaryFile& file, ObjectId subscription, uint16_t id,
                             const void* value, uint16_t length);

}  // namespace engine
