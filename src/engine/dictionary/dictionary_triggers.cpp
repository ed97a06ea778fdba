/*
 * Validates trigger definitions and stores each one as a child object of its table, with its
 * properties written in a single transaction. RequireTrigger resolves a caller's trigger name
 * either directly as TABLE::NAME or by searching every table, refusing a bare name that several
 * tables use. Reading properties goes through the stored values, except the table name, which is
 * taken from the trigger's parent object.
 */
#include "engine/dictionary/dictionary_triggers.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

constexpr PropertyAccess kRO = PropertyAccess::kReadOnly;

const PropertyDef kTriggerProperties[] = {
    kCommentProperty,
    {ADS_DD_TRIGGER_EVENT, ValueKind::kShort, kRO},
    {ADS_DD_TRIGGER_TYPE, ValueKind::kShort, kRO},
    {ADS_DD_TRIGGER_CONTAINER_TYPE, ValueKind::kShort, kRO},
    {ADS_DD_TRIGGER_CONTAINER, ValueKind::kText, kRO},
    {ADS_DD_TRIGGER_FUNCTION, ValueKind::kText, kRO},
    {ADS_DD_TRIGGER_PRIORITY, ValueKind::kShort, kRO},
    {ADS_DD_TRIGGER_OPTIONS, ValueKind::kShort, kRO},
    {ADS_DD_TRIGGER_TABLE, ValueKind::kText, kRO},
};

// Bit mask of every option a trigger may carry; any other bit makes a definition invalid.
constexpr uint32_t kKnownTriggerOptions =
    ADS_TRIGGER_PASS_VALUES | ADS_TRIGGER_PASS_BLOBS | ADS_TRIGGER_OWN_TRANSACTION;

const PropertyDef& TriggerDef(uint16_t id) {
  return FindPropertyDef(kTriggerProperties, id, ADS_OBJECT_TRIGGER);
}

// Fails with the label and the offending value, e.g. "trigger event 9".
void RequireOneOf(uint32_t value, std::initializer_list<uint32_t> allowed, const char* what) {
  for (uint32_t candidate : allowed) {
    if (value == candidate) return;
  }
  Fail(ADS_E_INVALID_ARGUMENT, std::string(what) + " " + std::to_string(value));
}

// Enumerations are checked before the container rule, so an unknown container type gets
// ADS_E_INVALID_ARGUMENT while a known non-SQL one gets ADS_E_UNSUPPORTED.
void RequireDefinition(const TriggerDefinition& trigger) {
  RequireOneOf(
      trigger.type,
      {ADS_TRIGGER_BEFORE, ADS_TRIGGER_INSTEAD_OF, ADS_TRIGGER_AFTER, ADS_TRIGGER_ON_CONFLICT},
      "trigger type");
  RequireOneOf(trigger.event, {ADS_TRIGGER_ON_INSERT, ADS_TRIGGER_ON_UPDATE, ADS_TRIGGER_ON_DELETE},
               "trigger event");
  RequireOneOf(trigger.containerType,
               {ADS_TRIGGER_SQL_SCRIPT, ADS_TRIGGER_SHARED_LIBRARY, ADS_TRIGGER_COMPONENT_OBJECT},
               "trigger container type");
  if (trigger.containerType != ADS_TRIGGER_SQL_SCRIPT) {
    Fail(ADS_E_UNSUPPORTED, "triggers run SQL scripts only; this engine loads no foreign code");
  }
  // A script of only spaces, tabs and line breaks counts as empty.
  if (trigger.container.find_first_not_of(" \t\r\n") == std::string::npos) {
    Fail(ADS_E_SQL, "the trigger has no SQL script; NativeError = 1;");
  }
  // Values above 65535 are refused before the priority is written to the catalogue.
  if (trigger.priority > 0xFFFF) {
    Fail(ADS_E_INVALID_ARGUMENT, "trigger priority " + std::to_string(trigger.priority));
  }
  // Example: options holding ADS_TRIGGER_PASS_VALUES plus any bit outside kKnownTriggerOptions
  // fail here.
  if ((trigger.options & ~kKnownTriggerOptions) != 0) {
    Fail(ADS_E_INVALID_ARGUMENT, "trigger options " + std::to_string(trigger.options));
  }
}

}  // namespace

std::span<const PropertyDef> TriggerProperties() {
  return kTriggerProperties;
}

void CreateTrigger(DictionaryFile& file, const std::string& name, ObjectId table,
                   const TriggerDefinition& trigger) {
  // Checked before the transaction opens, so an invalid definition writes nothing.
  RequireDefinition(trigger);
  DictionaryTransaction transaction(file);
  const ObjectId id = AddObject(file, ADS_OBJECT_TRIGGER, name, table);
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_TYPE), int64_t{trigger.type});
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_EVENT), int64_t{trigger.event});
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_CONTAINER_TYPE),
                int64_t{trigger.containerType});
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_CONTAINER), trigger.container);
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_FUNCTION), trigger.functionName);
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_PRIORITY), int64_t{trigger.priority});
  WriteProperty(file, id, TriggerDef(ADS_DD_TRIGGER_OPTIONS), int64_t{trigger.options});
  WriteProperty(file, id, kCommentProperty, trigger.comment);
  transaction.Commit();
}

ObjectId RequireTrigger(const DictionaryFile& file, std::string_view name) {
  // Only the first "::" splits the name; everything after it is the trigger name.
  const size_t separator = name.find("::");
  if (separator != std::string_view::npos) {
    const ObjectId table = RequireObject(file, ADS_OBJECT_TABLE, name.substr(0, separator));
    return RequireObject(file, ADS_OBJECT_TRIGGER, name.substr(separator + 2), table);
  }
  std::optional<ObjectId> found;
  // Every table is searched even after a match, so that a second match can be reported; e.g.
  // tables A and B each with trigger T make "T" fail, while "A::T" resolves.
  for (const CatalogueEntry& table : ListObjects(file, ADS_OBJECT_TABLE)) {
    const std::optional<ObjectId> trigger = FindObject(file, ADS_OBJECT_TRIGGER, name, table.id);
    if (trigger && found) {
      Fail(ADS_E_INVALID_ARGUMENT,
           "several tables have a trigger named " + std::string(name) + ": name it as TABLE::NAME");
    }
    if (trigger) found = trigger;
  }
  if (!found) Fail(ADS_E_NOT_IN_DICTIONARY, "trigger \"" + std::string(name) + "\"");
  return *found;
}

void GetTriggerProperty(const DictionaryFile& file, ObjectId trigger, uint16_t id, void* buffer,
                        uint16_t* length) {
  const PropertyDef& def = TriggerDef(id);
  // Not stored: read from the name of the trigger's parent table.
  if (id == ADS_DD_TRIGGER_TABLE) {
    ValueToCaller(ObjectName(file, ObjectParent(file, trigger)), buffer, length);
    return;
  }
  GetStoredProperty(file, trigger, def, buffer, length);
}

}  // namespace engine
