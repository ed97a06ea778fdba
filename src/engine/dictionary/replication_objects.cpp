/*
 * Validates and records the dictionary objects used for replication: publications, the articles
 * under them, and subscriptions that name a publication. Each kind has a property table, which
 * serves both for lookup by id and to fix each property's access. The create routines check their
 * arguments first, then add the object, its references and its stored properties inside one
 * DictionaryTransaction. Subscriptions refer to their publication, which DeletePublication
 * consults before removing it; reads of that property follow the reference to report a current
 * name. SetSubscriptionProperty adds per-property checks on top of the generic conversion before
 * it writes.
 */
#include "engine/dictionary/replication_objects.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"

namespace engine {

namespace {

constexpr PropertyAccess kRW = PropertyAccess::kReadWrite;
constexpr PropertyAccess kRO = PropertyAccess::kReadOnly;

// The option bits each kind accepts. Any other bit is rejected by RequireOptions.
constexpr uint32_t kKnownArticleOptions =
    ADS_ARTICLE_INCLUDE_NEW_COLUMNS | ADS_ARTICLE_CHANGED_COLUMNS_ONLY;
constexpr uint32_t kKnownSubscriptionOptions =
    ADS_SUBSCRIPTION_ENABLED | ADS_SUBSCRIPTION_COMPRESS | ADS_SUBSCRIPTION_ENCRYPT |
    ADS_SUBSCRIPTION_SKIP_FAILED;

// The role of an article's reference to its table or view.
constexpr int kArticleObjectRole = 1600;

// A publication exposes only its comment.
const PropertyDef kPublicationProperties[] = {kCommentProperty};

// Apart from the comment, article properties are read-only and fixed when the article is created.
const PropertyDef kArticleProperties[] = {
    kCommentProperty,
    {ADS_DD_ARTICLE_ID_COLUMNS, ValueKind::kText, kRO},
    {ADS_DD_ARTICLE_FILTER, ValueKind::kText, kRO},
    {ADS_DD_ARTICLE_OPTIONS, ValueKind::kShort, kRO},
};

// The password is write-only and secret, so it is always sealed and can be set but never read
// back. The publication is read-only and comes from a reference. Target, user, queue, forwarding
// and options stay settable.
const PropertyDef kSubscriptionProperties[] = {
    kCommentProperty,
    {ADS_DD_SUBSCRIPTION_PUBLICATION, ValueKind::kText, kRO},
    {ADS_DD_SUBSCRIPTION_TARGET, ValueKind::kText, kRW},
    {ADS_DD_SUBSCRIPTION_USER, ValueKind::kText, kRW},
    {ADS_DD_SUBSCRIPTION_PASSWORD, ValueKind::kText, PropertyAccess::kWriteOnly, true},
    {ADS_DD_SUBSCRIPTION_QUEUE, ValueKind::kText, kRW},
    {ADS_DD_SUBSCRIPTION_FORWARD, ValueKind::kShort, kRW},
    {ADS_DD_SUBSCRIPTION_OPTIONS, ValueKind::kShort, kRW},
};

const PropertyDef& ArticleDef(uint16_t id) {
  return FindPropertyDef(kArticleProperties, id, ADS_OBJECT_ARTICLE);
}

const PropertyDef& SubscriptionDef(uint16_t id) {
  return FindPropertyDef(kSubscriptionProperties, id, ADS_OBJECT_SUBSCRIPTION);
}

void RequireOptions(uint32_t options, uint32_t known, const char* what) {
  // Any bit outside `known` fails. For example, with known = A|B, the value A|C is rejected, while
  // 0 and A|B both pass.
  if ((options & ~known) != 0) {
    Fail(ADS_E_INVALID_ARGUMENT, std::string(what) + " options " + std::to_string(options));
  }
}

// The table or view an article names.
ObjectId RequirePublishedObject(const DictionaryFile& file, const std::string& name) {
  // Tables are looked up before views, so when a table and a view share a name, the table is used.
  if (const auto table = FindObject(file, ADS_OBJECT_TABLE, name)) return *table;
  if (const auto view = FindObject(file, ADS_OBJECT_VIEW, name)) return *view;
  Fail(ADS_E_NOT_IN_DICTIONARY, "table or view \"" + name + "\"");
}

// Each identifying column must be a field of the table (views are not checked).
void RequireColumns(const DictionaryFile& file, ObjectId object, const std::string& columns) {
  if (ObjectKind(file, object) != ADS_OBJECT_TABLE) return;
  // Splits on ';' and skips empty parts. "id;;code;" checks only "id" and "code".
  std::string_view rest = columns;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view column = rest.substr(0, end);
    if (!column.empty() && !FindObject(file, ADS_OBJECT_FIELD, column, object)) {
      Fail(ADS_E_FIELD_NOT_FOUND,
           "table " + ObjectName(file, object) + " has no field " + std::string(column));
    }
    // When no ';' is left, the rest is emptied and the loop ends after this column.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

// A row filter must be a logical expression over the table's fields (views are not checked).
void RequireFilter(const DictionaryFile& file, ObjectId object, const std::string& filter) {
  // An empty filter means no filter and is not compiled. The compiled expression is discarded; the
  // call serves only to reject a filter that does not compile against the table's recorded layout
  // and name.
  if (filter.empty() || ObjectKind(file, object) != ADS_OBJECT_TABLE) return;
  Expression::CompileLogical(
      filter, SchemaOfLayout(RecordedLayout(file, object), {ObjectName(file, object)}));
}

}  // namespace

std::span<const PropertyDef> PublicationProperties() {
  return kPublicationProperties;
}

std::span<const PropertyDef> ArticleProperties() {
  return kArticleProperties;
}

std::span<const PropertyDef> SubscriptionProperties() {
  return kSubscriptionProperties;
}

void CreatePublication(DictionaryFile& file, const std::string& name, const std::string& comment,
                       uint32_t options) {
  // Only 0 is accepted as publication options.
  if (options != 0) {
    Fail(ADS_E_INVALID_ARGUMENT, "publication options must be 0, not " + std::to_string(options));
  }
  DictionaryTransaction transaction(file);
  // An empty comment stores nothing.
  WriteProperty(file, AddObject(file, ADS_OBJECT_PUBLICATION, name), kCommentProperty, comment);
  transaction.Commit();
}

void DeletePublication(DictionaryFile& file, ObjectId publication) {
  // Only subscriptions that refer to the publication block its deletion here.
  for (ObjectId user : ReferencesTo(file, publication)) {
    if (ObjectKind(file, user) == ADS_OBJECT_SUBSCRIPTION) {
      Fail(ADS_E_OBJECT_IN_USE, "publication " + ObjectName(file, publication) +
                                    " is named by the subscription " + ObjectName(file, user));
    }
  }
  DictionaryTransaction transaction(file);
  RemoveObject(file, publication);
  transaction.Commit();
}

void CreateArticle(DictionaryFile& file, ObjectId publication, const std::string& object,
                   const ArticleDefinition& article) {
  RequireOptions(article.options, kKnownArticleOptions, "article");
  const ObjectId target = RequirePublishedObject(file, object);
  RequireColumns(file, target, article.idColumns);
  RequireFilter(file, target, article.filter);
  DictionaryTransaction transaction(file);
  // The article takes the target's name as the dictionary spells it, not the caller's spelling,
  // and is placed under the publication.
  const ObjectId id = AddObject(file, ADS_OBJECT_ARTICLE, ObjectName(file, target), publication);
  AddReference(file, id, kArticleObjectRole, target);
  WriteProperty(file, id, ArticleDef(ADS_DD_ARTICLE_ID_COLUMNS), article.idColumns);
  WriteProperty(file, id, ArticleDef(ADS_DD_ARTICLE_FILTER), article.filter);
  WriteProperty(file, id, ArticleDef(ADS_DD_ARTICLE_OPTIONS), int64_t{article.options});
  transaction.Commit();
}

ObjectId RequireArticle(const DictionaryFile& file, ObjectId publication,
                        const std::string& object) {
  return RequireObject(file, ADS_OBJECT_ARTICLE, object, publication);
}

void CreateSubscription(DictionaryFile& file, const std::string& name,
                        const SubscriptionDefinition& subscription) {
  // The target is the only text that must be given. Empty user, password or queue texts store
  // nothing.
  if (subscription.target.empty()) {
    Fail(ADS_E_INVALID_ARGUMENT, "no target given for the subscription");
  }
  RequireOptions(subscription.options, kKnownSubscriptionOptions, "subscription");
  DictionaryTransaction transaction(file);
  const ObjectId id = AddObject(file, ADS_OBJECT_SUBSCRIPTION, name);
  AddReference(file, id, ADS_DD_SUBSCRIPTION_PUBLICATION, subscription.publication);
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_TARGET), subscription.target);
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_USER), subscription.userName);
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_PASSWORD), subscription.password);
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_QUEUE), subscription.queue);
  // Forwarding is stored as 0 or 1.
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_FORWARD),
                int64_t{subscription.forward ? 1 : 0});
  WriteProperty(file, id, SubscriptionDef(ADS_DD_SUBSCRIPTION_OPTIONS),
                int64_t{subscription.options});
  WriteProperty(file, id, kCommentProperty, subscription.comment);
  transaction.Commit();
}

void GetSubscriptionProperty(const DictionaryFile& file, ObjectId subscription, uint16_t id,
                             void* buffer, uint16_t* length) {
  const PropertyDef& def = SubscriptionDef(id);
  if (id == ADS_DD_SUBSCRIPTION_PUBLICATION) {
    // Read through the reference, so a renamed publication is reported under its current name.
    const std::optional<ObjectId> publication = ReferenceTarget(file, subscription, id);
    if (!publication) Fail(ADS_E_TABLE_DAMAGED, "subscription without publication");
    ValueToCaller(ObjectName(file, *publication), buffer, length);
    return;
  }
  GetStoredProperty(file, subscription, def, buffer, length);
}

void SetSubscriptionProperty(DictionaryFile& file, ObjectId subscription, uint16_t id,
                             const void* value, uint16_t length) {
  const PropertyDef& def = SubscriptionDef(id);
  // The settable check comes first, which turns away the read-only publication property before any
  // conversion.
  RequireSettable(def);
  PropertyValue given = ValueFromCaller(def, value, length);
  if (id == ADS_DD_SUBSCRIPTION_OPTIONS) {
    // The checked value comes from a 16-bit caller value, so only the low 16 option bits can be
    // set through this path.
    RequireOptions(static_cast<uint32_t>(std::get<int64_t>(given)), kKnownSubscriptionOptions,
                   "subscription");
  }
  // Any non-zero forwarding value is stored as 1; for example, 5 is stored as 1.
  if (id == ADS_DD_SUBSCRIPTION_FORWARD) given = int64_t{std::get<int64_t>(given) != 0 ? 1 : 0};
  // An empty text would delete the row in WriteProperty, so an empty target is refused. An empty
  // user, queue or password removes that property instead.
  if (id == ADS_DD_SUBSCRIPTION_TARGET && std::get<std::string>(given).empty()) {
    Fail(ADS_E_INVALID_ARGUMENT, "a subscription needs a target");
  }
  DictionaryTransaction transaction(file);
  WriteProperty(file, subscription, def, given);
  transaction.Commit();
}

}  // namespace engine
