/*
 * Stores named SELECT statements as view objects in the dictionary catalogue and lets callers
 * change their properties. Both adding a view and changing its statement pass through the same
 * SELECT check before a single transaction writes the values.
 */
#include "engine/dictionary/dictionary_views.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "platform/text_case.h"

namespace engine {

namespace {

// Entry 1 is the statement property, which AddView writes by position.
const PropertyDef kViewProperties[] = {
    kCommentProperty,
    {ADS_DD_VIEW_STATEMENT, ValueKind::kText, PropertyAccess::kReadWrite},
};

// A view's statement must be a query: its first word is SELECT.
void RequireSelect(const std::string& statement) {
  // Leading whitespace and opening parentheses are skipped, so "(SELECT ...)" is accepted.
  const size_t start = statement.find_first_not_of(" \t\r\n(");
  // An empty or blank statement leaves first empty, which fails the comparison.
  const std::string_view first = start == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(statement).substr(start, 6);
  if (!platform::EqualsIgnoreCase(first, "SELECT")) {
    Fail(ADS_E_SQL, "a view needs a SELECT statement; NativeError = 1;");
  }
}

}  // namespace

std::span<const PropertyDef> ViewProperties() {
  return kViewProperties;
}

void AddView(DictionaryFile& file, const std::string& name, const std::string& comment,
             const std::string& statement) {
  RequireSelect(statement);
  DictionaryTransaction transaction(file);
  const ObjectId view = AddObject(file, ADS_OBJECT_VIEW, name);
  WriteProperty(file, view, kViewProperties[1], statement);
  WriteProperty(file, view, kCommentProperty, comment);
  transaction.Commit();
}

void SetViewProperty(DictionaryFile& file, ObjectId view, uint16_t id, const void* value,
                     uint16_t length) {
  const PropertyDef& def = FindPropertyDef(kViewProperties, id, ADS_OBJECT_VIEW);
  const PropertyValue given = ValueFromCaller(def, value, length);
  // Only the statement is checked; a comment is written as given.
  if (id == ADS_DD_VIEW_STATEMENT) RequireSelect(std::get<std::string>(given));
  DictionaryTransaction transaction(file);
  WriteProperty(file, view, def, given);
  transaction.Commit();
}

}  // namespace engine
