// TAdsDictionary: views, procedures, links, triggers, publications, articles and subscriptions.
#include "data/adsdictionary/ads_dictionary.h"
#include "data/adsdictionary/link_calls.h"

namespace data {

// Thin wrappers over the engine's data dictionary calls for views, procedures, links, triggers,
// publications, articles and subscriptions, all working on the dictionary held in handle_. Each
// create, remove, get or set method passes its strings to the engine as C strings and hands the
// engine's result to Check. Option enums and flags are turned into engine values by the Engine*
// and ModifyLinkOptions helpers before the call. Each Get*Names method does no engine call of its
// own and goes through GetObjectNames, with an object type and, where the objects belong to
// something, a parent name.
void TAdsDictionary::AddView(const std::string& name, const std::string& comments,
                             const std::string& statement) {
  Check(AdsDDAddView(handle_, name.c_str(), comments.c_str(), statement.c_str()));
}

// The view is named only by its bare name; no parent or table is involved.
void TAdsDictionary::RemoveView(const std::string& name) {
  Check(AdsDDRemoveView(handle_, name.c_str()));
}

// As with the catalogue lookups, the caller sets *length to the capacity of buffer before the
// call, since the same pointer is handed to the engine unchanged.
void TAdsDictionary::GetViewProperty(const std::string& name, uint16_t id, void* buffer,
                                     uint16_t* length) {
  Check(AdsDDGetViewProperty(handle_, name.c_str(), id, buffer, length));
}

// The value is passed as raw bytes with its byte length; the meaning of both depends on the
// property id.
void TAdsDictionary::SetViewProperty(const std::string& name, uint16_t id, const void* value,
                                     uint16_t length) {
  Check(AdsDDSetViewProperty(handle_, name.c_str(), id, value, length));
}

// Procedures can be changed here, but this file neither creates nor lists them; their names come
// from GetProcedureNames.
void TAdsDictionary::SetProcedureProperty(const std::string& procedure, uint16_t id,
                                          const void* value, uint16_t length) {
  Check(AdsDDSetProcedureProperty(handle_, procedure.c_str(), id, value, length));
}

// The link is looked up by the alias it was created or modified under.
void TAdsDictionary::GetLinkProperty(const std::string& name, uint16_t id, void* buffer,
                                     uint16_t* length) {
  Check(AdsDDGetLinkProperty(handle_, name.c_str(), id, buffer, length));
}

// Unlike ModifyLink, the options are not converted here: strings and options go unchanged to
// CreateDictionaryLink.
void TAdsDictionary::CreateLink(const std::string& alias, const std::string& path,
                                const std::string& userName, const std::string& password,
                                TAdsLinkOptions options) {
  Check(CreateDictionaryLink(handle_, alias, path, userName, password, options));
}

// The options pass through ModifyLinkOptions, so the values given to the engine for a change may
// differ from those used at creation.
void TAdsDictionary::ModifyLink(const std::string& alias, const std::string& path,
                                const std::string& userName, const std::string& password,
                                TAdsLinkOptions options) {
  Check(AdsDDModifyLink(handle_, alias.c_str(), path.c_str(), userName.c_str(), password.c_str(),
                        ModifyLinkOptions(options)));
}

// dropGlobal is forwarded to DropDictionaryLink as given.
void TAdsDictionary::DropLink(const std::string& name, bool dropGlobal) {
  Check(DropDictionaryLink(handle_, name, dropGlobal));
}

// Link names have no parent, so the search starts from an empty parent name.
void TAdsDictionary::GetLinkNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_LINK, "", list);
}

void TAdsDictionary::CreateTrigger(const std::string& name, const std::string& table,
                                   TAdsTriggerEventType eventType, TAdsTriggerType triggerType,
                                   TAdsTriggerContainerType containerType,
                                   const std::string& container, const std::string& functionName,
                                   uint32_t priority, const std::string& comments,
                                   TAdsTriggerOptions options) {
  // The engine takes the trigger type before the event type, the reverse of this method's
  // parameter order; keep the mapping when editing either list.
  Check(AdsDDCreateTrigger(handle_, name.c_str(), table.c_str(), EngineTriggerType(triggerType),
                           EngineTriggerEvent(eventType), EngineTriggerContainer(containerType),
                           container.c_str(), functionName.c_str(), priority, comments.c_str(),
                           EngineTriggerOptions(options)));
}

// A bare name can match triggers of several tables; the catalogue code builds "table::trigger"
// names to pick one.
void TAdsDictionary::RemoveTrigger(const std::string& name) {
  Check(AdsDDRemoveTrigger(handle_, name.c_str()));
}

// The same naming applies here: a trigger name qualified with its table reaches that table's
// trigger.
void TAdsDictionary::GetTriggerProperty(const std::string& name, uint16_t id, void* buffer,
                                        uint16_t* length) {
  Check(AdsDDGetTriggerProperty(handle_, name.c_str(), id, buffer, length));
}

void TAdsDictionary::SetTriggerProperty(const std::string& name, uint16_t id, const void* value,
                                        uint16_t length) {
  Check(AdsDDSetTriggerProperty(handle_, name.c_str(), id, value, length));
}

// An empty parent lists the triggers of the whole dictionary.
void TAdsDictionary::GetTriggerNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_TRIGGER, "", list);
}

// Returns whatever the engine lists under the table; GetTriggerNamesForTable additionally keeps
// only triggers whose table property matches.
void TAdsDictionary::GetTableTriggerNames(const std::string& table, framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_TRIGGER, table, list);
}

// Same listing as GetTriggerNames but with the qualified trigger object type.
void TAdsDictionary::GetQualifiedTriggerNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_QUALIFIED_TRIGGER, "", list);
}

void TAdsDictionary::GetTableQualifiedTriggerNames(const std::string& table,
                                                   framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_QUALIFIED_TRIGGER, table, list);
}

// Subscriptions are named on their own, without the publication they follow.
void TAdsDictionary::GetSubscriptionProperty(const std::string& name, uint16_t id, void* buffer,
                                             uint16_t* length) {
  Check(AdsDDGetSubscriptionProperty(handle_, name.c_str(), id, buffer, length));
}

void TAdsDictionary::SetSubscriptionProperty(const std::string& name, uint16_t id,
                                             const void* value, uint16_t length) {
  Check(AdsDDSetSubscriptionProperty(handle_, name.c_str(), id, value, length));
}

void TAdsDictionary::CreateSubscription(const std::string& name, const std::string& publication,
                                        const std::string& target, const std::string& userName,
                                        const std::string& password,
                                        const std::string& replicationQueue, bool forward,
                                        const std::string& comments,
                                        TAdsSubscriptionOptions options) {
  // The forward flag is converted by EngineFlag; the other strings, including an empty queue or
  // comment, are passed as they are.
  Check(AdsDDCreateSubscription(handle_, name.c_str(), publication.c_str(), target.c_str(),
                                userName.c_str(), password.c_str(), replicationQueue.c_str(),
                                EngineFlag(forward), comments.c_str(),
                                EngineSubscriptionOptions(options)));
}

// Only the subscription is removed; its publication is not touched.
void TAdsDictionary::DeleteSubscription(const std::string& name) {
  Check(AdsDDDeleteSubscription(handle_, name.c_str()));
}

void TAdsDictionary::GetSubscriptionNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_SUBSCRIPTION, "", list);
}

void TAdsDictionary::GetPublicationProperty(const std::string& name, uint16_t id, void* buffer,
                                            uint16_t* length) {
  Check(AdsDDGetPublicationProperty(handle_, name.c_str(), id, buffer, length));
}

void TAdsDictionary::SetPublicationProperty(const std::string& name, uint16_t id, const void* value,
                                            uint16_t length) {
  Check(AdsDDSetPublicationProperty(handle_, name.c_str(), id, value, length));
}

// Options are converted by EnginePublicationOptions before the call.
void TAdsDictionary::CreatePublication(const std::string& name, const std::string& comments,
                                       TAdsPublicationOptions options) {
  Check(AdsDDCreatePublication(handle_, name.c_str(), comments.c_str(),
                               EnginePublicationOptions(options)));
}

void TAdsDictionary::DeletePublication(const std::string& name) {
  Check(AdsDDDeletePublication(handle_, name.c_str()));
}

// Publications have no parent, so an empty parent name is searched.
void TAdsDictionary::GetPublicationNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_PUBLICATION, "", list);
}

// An article is found by the pair of its publication and object name, not by the object alone.
void TAdsDictionary::GetArticleProperty(const std::string& publication, const std::string& object,
                                        uint16_t id, void* buffer, uint16_t* length) {
  Check(AdsDDGetArticleProperty(handle_, publication.c_str(), object.c_str(), id, buffer, length));
}

void TAdsDictionary::SetArticleProperty(const std::string& publication, const std::string& object,
                                        uint16_t id, const void* value, uint16_t length) {
  Check(AdsDDSetArticleProperty(handle_, publication.c_str(), object.c_str(), id, value, length));
}

// idColumns and filter go to the engine as text; empty strings are passed through as empty C
// strings.
void TAdsDictionary::CreateArticle(const std::string& publication, const std::string& object,
                                   const std::string& idColumns, const std::string& filter,
                                   TAdsArticleOptions options) {
  Check(AdsDDCreateArticle(handle_, publication.c_str(), object.c_str(), idColumns.c_str(),
                           filter.c_str(), EngineArticleOptions(options)));
}

// Deleting needs both names, so the same object can stay an article of other publications.
void TAdsDictionary::DeleteArticle(const std::string& publication, const std::string& object) {
  Check(AdsDDDeleteArticle(handle_, publication.c_str(), object.c_str()));
}

// The publication is the parent of the search, so only its articles are listed.
void TAdsDictionary::GetArticleNames(const std::string& publication, framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_ARTICLE, publication, list);
}

}  // namespace data
