// Referential-integrity rules of a data dictionary.
//
// A rule links a parent table, through its primary-key tag, to a child table and the child's
// tag over the foreign key: every child key must exist among the parent keys. Its update and
// delete rules (ADS_RI_*) say what a change of a parent key does to the children; its fail
// table receives child records that break it; its two messages replace the engine's texts
// for a child without parent and for a cascade that fails. A rule refers to both tables, which
// therefore cannot be removed while it exists.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/dictionary/object_properties.h"

namespace engine {

struct RuleDefinition {
  std::string failTable;
  std::string parentTable;
  std::string parentIndex;
  std::string childTable;
  std::string childIndex;
  uint16_t updateRule;  // ADS_RI_*
  uint16_t deleteRule;  // ADS_RI_*
  std::string noParentMessage;
  std::string cascadeMessage;
};

// The properties of rules as callers see them (ADS_DD_COMMENT, ADS_DD_RI_*).
std::span<const PropertyDef> RuleProperties();

// Creates the rule `name` (checked). ADS_E_INVALID_ARGUMENT for an unknown rule code, an empty
// tag name, a parent tag that is not the parent's primary key (ADS_DD_TABLE_PRIMARY_KEY), or
// keys that differ in their parts, types or lengths; ADS_E_NOT_IN_DICTIONARY for an unknown
// table or tag; ADS_E_NAME_EXISTS. Existing child records without parent are moved to the fail
// table when the rule names one (rule_enforcement.h), else the creation fails with
// ADS_E_RI_VIOLATION. The rule itself is recorded in one transaction.
void CreateRule(DictionaryFile& file, const std::string& name, const RuleDefinition& rule);

// The name of a rule that uses the tag `index` of `table` (as its parent's or its child's
// tag), or nothing.
std::optional<std::string> RuleUsingIndex(const DictionaryFile& file, ObjectId table,
                                          std::string_view index);

// Reads a rule property (the tables by their current names).
void GetRuleProperty(const DictionaryFile& file, ObjectId rule, uint16_t id, void* buffer,
                     uint16_t* length);

}  // namespace engine
