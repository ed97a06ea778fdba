// Triggers of dictionary tables: stored with their properties (type, event, container,
// function, priority, options) under their table. Trigger names are unique per table; a
// trigger is named by its name alone when that is unambiguous, else as "TABLE::NAME". Only SQL
// script containers are accepted: the engine loads no foreign code.
//
// Threads: used under the API lock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/dictionary/object_properties.h"

namespace engine {

struct TriggerDefinition {
  uint32_t type;           // ADS_TRIGGER_BEFORE ...
  uint32_t event;          // ADS_TRIGGER_ON_*
  uint32_t containerType;  // ADS_TRIGGER_SQL_SCRIPT ...
  std::string container;
  std::string functionName;
  uint32_t priority;
  std::string comment;
  uint32_t options;  // ADS_TRIGGER_PASS_VALUES ...
};

// The properties of triggers as callers see them (ADS_DD_COMMENT, ADS_DD_TRIGGER_*).
std::span<const PropertyDef> TriggerProperties();

// Creates the trigger `name` (checked) on `table`. ADS_E_INVALID_ARGUMENT for an unknown type,
// event, container type or option or a priority above 65535, ADS_E_UNSUPPORTED for library and
// component containers, ADS_E_SQL for an empty script, ADS_E_NAME_EXISTS. One transaction.
void CreateTrigger(DictionaryFile& file, const std::string& name, ObjectId table,
                   const TriggerDefinition& trigger);

// The trigger named `name` or "TABLE::NAME". ADS_E_NOT_IN_DICTIONARY when there is none,
// ADS_E_INVALID_ARGUMENT when a bare name fits triggers of several tables.
ObjectId RequireTrigger(const DictionaryFile& file, std::string_view name);

// Reads a trigger property (ADS_DD_TRIGGER_TABLE is its table's name).
void GetTriggerProperty(const DictionaryFile& file, ObjectId trigger, uint16_t id, void* buffer,
                        uint16_t* length);

}  // namespace engine
