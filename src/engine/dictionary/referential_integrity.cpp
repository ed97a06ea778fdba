/*
 * Validates and records referential-integrity rules and answers reads of their properties.
 * CreateRule checks, in this order, the rule codes, both tables, the child tag, the parent's
 * primary key, the key layouts and the name. It then passes the rule to CheckExistingChildren, and
 * only after that adds the rule object, its two table references and its stored properties in one
 * transaction. The tables are kept as references, not texts, so GetRuleProperty reports their
 * current names. RuleUsingIndex scans every rule for one bound to a given table's tag.
 */
#include "engine/dictionary/referential_integrity.h"

#include <utility>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_indexes.h"
#include "engine/dictionary/rule_enforcement.h"
#include "platform/text_case.h"

namespace engine {

namespace {

constexpr PropertyAccess kRO = PropertyAccess::kReadOnly;

// Every entry except the comment is read-only, so a rule cannot be changed through property sets
// after creation. The two table entries are listed for lookup by id, but their values come from
// references.
const PropertyDef kRuleProperties[] = {
    kCommentProperty,
    {ADS_DD_RI_PARENT_TABLE, ValueKind::kText, kRO},
    {ADS_DD_RI_PARENT_INDEX, ValueKind::kText, kRO},
    {ADS_DD_RI_CHILD_TABLE, ValueKind::kText, kRO},
    {ADS_DD_RI_CHILD_INDEX, ValueKind::kText, kRO},
    {ADS_DD_RI_UPDATE_RULE, ValueKind::kShort, kRO},
    {ADS_DD_RI_DELETE_RULE, ValueKind::kShort, kRO},
    {ADS_DD_RI_FAIL_TABLE, ValueKind::kText, kRO},
    {ADS_DD_RI_NO_PARENT_MESSAGE, ValueKind::kText, kRO},
    {ADS_DD_RI_CASCADE_MESSAGE, ValueKind::kText, kRO},
};

const PropertyDef& RuleDef(uint16_t id) {
  return FindPropertyDef(kRuleProperties, id, ADS_OBJECT_RI_RULE);
}

void RequireRuleCode(uint16_t code, const char* which) {
  // Accepts the codes from ADS_RI_CASCADE through ADS_RI_SET_DEFAULT inclusive. The message spells
  // out their meanings.
  if (code < ADS_RI_CASCADE || code > ADS_RI_SET_DEFAULT) {
    Fail(ADS_E_INVALID_ARGUMENT, std::string(which) + " rule " + std::to_string(code) +
                                     " (1 cascade, 2 restrict, 3 set null, 4 set default)");
  }
}

void RequirePrimaryKey(const DictionaryFile& file, ObjectId parent, const std::string& tag) {
  // A primary key that was never set reads as empty and fails here. This also covers an empty
  // parent tag.
  const std::string primaryKey =
      ReadText(file, parent, ADS_DD_TABLE_PRIMARY_KEY).value_or(std::string());
  if (primaryKey.empty()) {
    Fail(ADS_E_INVALID_ARGUMENT,
         "the parent table " + ObjectName(file, parent) + " has no primary key");
  }
  // The comparison ignores case, so a tag "pk_id" matches the primary key "PK_ID".
  if (!platform::EqualsIgnoreCase(primaryKey, tag)) {
    Fail(ADS_E_INVALID_ARGUMENT, tag + " is not the primary key of " + ObjectName(file, parent) +
                                     " (" + primaryKey + " is)");
  }
}

// The parent's and the child's keys must be alike: the same parts, of the same types and
// lengths.
void RequireMatchingKeys(const DictionaryFile& file, const RuleDefinition& rule, ObjectId parent,
                         ObjectId child) {
  // RequireTableIndex fails for a tag the table does not have.
  const TableIndex parentKey = RequireTableIndex(file, parent, rule.parentIndex);
  const TableIndex childKey = RequireTableIndex(file, child, rule.childIndex);
  // Example: a parent key of a 10-character part followed by a 4-byte integer matches only a child
  // key with the same two parts in that order. Swapped parts fail even when keyLength is equal.
  // The loop stops at the first mismatch because `alike` turns false.
  bool alike = parentKey.keyLength == childKey.keyLength &&
               parentKey.segments.size() == childKey.segments.size();
  for (size_t i = 0; alike && i < parentKey.segments.size(); ++i) {
    alike = parentKey.segments[i].type == childKey.segments[i].type &&
            parentKey.segments[i].length == childKey.segments[i].length;
  }
  if (!alike) {
    Fail(ADS_E_INVALID_ARGUMENT, "the keys of " + rule.parentIndex + " and " + rule.childIndex +
                                     " differ in their parts, types or lengths");
  }
}

}  // namespace

std::span<const PropertyDef> RuleProperties() {
  return kRuleProperties;
}

void CreateRule(DictionaryFile& file, const std::string& name, const RuleDefinition& rule) {
  RequireRuleCode(rule.updateRule, "update");
  RequireRuleCode(rule.deleteRule, "delete");
  const ObjectId parent = RequireObject(file, ADS_OBJECT_TABLE, rule.parentTable);
  const ObjectId child = RequireObject(file, ADS_OBJECT_TABLE, rule.childTable);
  if (rule.childIndex.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no child index given");
  RequirePrimaryKey(file, parent, rule.parentIndex);
  RequireMatchingKeys(file, rule, parent, child);
  // The name is checked only after the tables and keys are validated, so a rule that is bad in
  // several ways reports the earlier fault.
  if (FindObject(file, ADS_OBJECT_RI_RULE, name)) {
    Fail(ADS_E_NAME_EXISTS, "a referential-integrity rule named \"" + name + "\" exists");
  }
  // Existing children are checked with the resolved table ids before the transaction opens. The
  // rule is recorded only if this call returns.
  CheckExistingChildren(
      file, {name, parent, child, rule.parentIndex, rule.childIndex, rule.updateRule,
             rule.deleteRule, rule.failTable, rule.noParentMessage, rule.cascadeMessage});
  DictionaryTransaction transaction(file);
  const ObjectId id = AddObject(file, ADS_OBJECT_RI_RULE, name);
  AddReference(file, id, ADS_DD_RI_PARENT_TABLE, parent);
  AddReference(file, id, ADS_DD_RI_CHILD_TABLE, child);
  // Empty texts, such as no fail table or no message, store nothing because WriteProperty removes
  // them. They later read as "not set".
  WriteProperty(file, id, RuleDef(ADS_DD_RI_PARENT_INDEX), rule.parentIndex);
  WriteProperty(file, id, RuleDef(ADS_DD_RI_CHILD_INDEX), rule.childIndex);
  WriteProperty(file, id, RuleDef(ADS_DD_RI_UPDATE_RULE), int64_t{rule.updateRule});
  WriteProperty(file, id, RuleDef(ADS_DD_RI_DELETE_RULE), int64_t{rule.deleteRule});
  WriteProperty(file, id, RuleDef(ADS_DD_RI_FAIL_TABLE), rule.failTable);
  WriteProperty(file, id, RuleDef(ADS_DD_RI_NO_PARENT_MESSAGE), rule.noParentMessage);
  WriteProperty(file, id, RuleDef(ADS_DD_RI_CASCADE_MESSAGE), rule.cascadeMessage);
  transaction.Commit();
}

std::optional<std::string> RuleUsingIndex(const DictionaryFile& file, ObjectId table,
                                          std::string_view index) {
  // Checks each rule in both its parent and its child role and returns the first match. A rule
  // missing its tag reads as empty text, which matches only an empty `index`.
  for (const CatalogueEntry& rule : ListObjects(file, ADS_OBJECT_RI_RULE)) {
    for (const auto& [tableRole, indexRole] :
         {std::pair{ADS_DD_RI_PARENT_TABLE, ADS_DD_RI_PARENT_INDEX},
          std::pair{ADS_DD_RI_CHILD_TABLE, ADS_DD_RI_CHILD_INDEX}}) {
      const std::string tag = ReadText(file, rule.id, indexRole).value_or(std::string());
      if (ReferenceTarget(file, rule.id, tableRole) == table &&
          platform::EqualsIgnoreCase(tag, index)) {
        return rule.name;
      }
    }
  }
  return std::nullopt;
}

void GetRuleProperty(const DictionaryFile& file, ObjectId rule, uint16_t id, void* buffer,
                     uint16_t* length) {
  // The lookup comes first, so an unknown id fails before any branch is taken.
  const PropertyDef& def = RuleDef(id);
  // Table properties are resolved through the rule's references, so a renamed table is reported
  // under its new name. A missing reference is reported as damage.
  if (id == ADS_DD_RI_PARENT_TABLE || id == ADS_DD_RI_CHILD_TABLE) {
    const std::optional<ObjectId> table = ReferenceTarget(file, rule, id);
    if (!table) Fail(ADS_E_TABLE_DAMAGED, "rule " + ObjectName(file, rule) + " lacks a table");
    ValueToCaller(ObjectName(file, *table), buffer, length);
    return;
  }
  // All other properties take the generic path. Every rule property is readable, so
  // RequireReadable passes.
  GetStoredProperty(file, rule, def, buffer, length);
}

}  // namespace engine
