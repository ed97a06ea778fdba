// A dictionary object search (AdsDDFindFirstObject): the names of the objects of one type,
// optionally restricted to one parent, taken once when the search starts and handed out in
// order of creation.
//
// What each type lists: tables, rules, views, users, groups, procedures, links, publications,
// subscriptions by name; index files, fields, indexes and triggers of the parent table (all of
// them without a parent); the users of the parent group; the articles of the parent
// publication (named by their table or view); tables and views together with the tables and
// views of every linked dictionary as ":LINK::NAME"; triggers qualified as "TABLE::TRIGGER".
// A parent is ignored for the types that have none.
//
// Threads: used under the API lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/handle_table.h"
#include "engine/dictionary/dictionary_file.h"

namespace engine {

class ObjectSearch : public HandleObject {
 public:
  // Lists the objects of objectType (ADS_OBJECT_*) under `parent` (empty: none).
  // ADS_E_INVALID_ARGUMENT for a type that is not listed, ADS_E_NOT_IN_DICTIONARY for an
  // unknown parent, and the errors of opening a linked dictionary for type 13.
  ObjectSearch(const DictionaryFile& file, uint16_t objectType, std::string_view parent);

  // The next name, or nothing after the last one.
  std::optional<std::string> Next();

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace engine
