// Referential integrity kept on writes through a dictionary.
//
// The rules a table takes part in are read when its cursor opens (RulesOfTable). Before the
// cursor stores a record or deletes one, EnforceRules checks and carries them on:
//  - a child record (inserted, or its key changed) needs a parent whose primary key equals its
//    key, unless every field of its key is empty; otherwise the change is refused with
//    ADS_E_RI_VIOLATION (the rule's no-parent message when it has one), and when the rule names
//    a fail table the rejected record is copied there;
//  - a parent record whose key changes, or that is deleted, passes the change on to its
//    children by the rule's update or delete code: cascade (keys follow / children deleted),
//    restrict (refused while children exist), set null (the children's key fields emptied) or
//    set default (set to their ADS_DD_FIELD_DEFAULT values). A cascade that fails refuses the
//    change with ADS_E_RI_VIOLATION (the rule's cascade message when it has one).
// Keys are compared as the rule's tags order them, so a parent and child key match when their
// tags would store the same bytes. The children are changed through rule cursors
// (rule_cursors.h), each in its own transaction, before the parent's own change is stored.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/storage/connection_files.h"
#include "engine/storage/cursor_guard.h"
#include "engine/storage/field_descriptor.h"

namespace engine {

class TableCursor;

struct LoadedRule {
  std::string name;
  ObjectId parent;
  ObjectId child;
  std::string parentIndex;
  std::string childIndex;
  uint16_t updateRule;
  uint16_t deleteRule;
  std::string failTable;
  std::string noParentMessage;
  std::string cascadeMessage;
};

struct TableRules {
  std::vector<LoadedRule> asParent;
  std::vector<LoadedRule> asChild;
};

// The rules in which `table` is parent or child.
TableRules RulesOfTable(const DictionaryFile& file, ObjectId table);

// Checks and carries on `rules` for the change the cursor is about to store or the delete it
// is about to make (see the header comment). `storedChars` is the table's character type as
// stored. The rule cursors read and write through `files`, the cursor's connection files (may
// be null), so what a rule carries on joins the connection's transaction.
void EnforceRules(const DictionaryFile& file, const TableRules& rules, TableCursor& cursor,
                  CharType storedChars, CursorChange change,
                  const std::shared_ptr<ConnectionFiles>& files);

// Checks the existing records of `rule`'s child: those without a parent are moved to the fail
// table when the rule names one (copied there, then deleted), otherwise ADS_E_RI_VIOLATION.
void CheckExistingChildren(const DictionaryFile& file, const LoadedRule& rule);

}  // namespace engine
