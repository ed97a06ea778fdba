// Views of a data dictionary: named SELECT statements that share the tables' namespace, so
// that statements can select from a view as from a table.
//
// Threads: used under the API lock.
#pragma once

#include <span>
#include <string>

#include "engine/dictionary/object_properties.h"

namespace engine {

// The properties of views as callers see them (ADS_DD_COMMENT, ADS_DD_VIEW_STATEMENT).
std::span<const PropertyDef> ViewProperties();

// Adds the view `name` (checked) for `statement`, with `comment`. ADS_E_NAME_EXISTS when a
// table or view has the name, ADS_E_SQL when the statement is not a SELECT statement. One
// transaction.
void AddView(DictionaryFile& file, const std::string& name, const std::string& comment,
             const std::string& statement);

// Sets a view property, with the statement checked as AddView does. One transaction.
void SetViewProperty(DictionaryFile& file, ObjectId view, uint16_t id, const void* value,
                     uint16_t length);

}  // namespace engine
