/*
 * Runs EXECUTE PROCEDURE calls through a fixed, case-insensitive table of name, arity, dictionary
 * need and handler. RunSystemProcedure finds the entry and checks the argument count, then the
 * connection kind. Only after that does it resolve the arguments, from literals or from bound
 * parameters, to plain SQL values and call the handler. Most handlers turn their arguments to text
 * and pass them to an AdsDD dictionary call, whose failures CheckEngineCall turns into engine
 * errors, and return no rows. The install-info and statement-limit procedures return a single row
 * made by OneRow.
 */
#include "engine/sql/system_procedures.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "client_engine.h"
#include "engine/api/handle_table.h"
#include "engine/core/version.h"
#include "engine/dictionary/dictionary_properties.h"
#include "engine/sql/engine_calls.h"
#include "engine/sql/sql_errors.h"
#include "platform/text_case.h"

namespace engine {

namespace {

using Arguments = std::vector<SqlValue>;
using Procedure = std::optional<ResultSet> (*)(const StatementContext&, const Arguments&);

// One row of kProcedures. `arity` is the exact argument count required. `needsDictionary`
// restricts the procedure to dictionary connections.
struct ProcedureEntry {
  std::string_view name;
  size_t arity;
  bool needsDictionary;
  Procedure run;
};

std::string Text(const SqlValue& value) {
  return SqlValueText(value);
}

// The dictionary calls take the length as 16 bits, so text over 65535 bytes fails rather than
// being cut short.
uint16_t TextLength(const std::string& text, std::string_view what) {
  if (text.size() > std::numeric_limits<uint16_t>::max()) {
    FailSql(kSqlProcedureArguments, std::string(what) + " is too long");
  }
  return static_cast<uint16_t>(text.size());
}

// Each pair becomes one column and one cell of the single row, in the given order; the columns
// carry no type.
ResultSet OneRow(std::vector<std::pair<std::string, SqlValue>> cells) {
  ResultSet result;
  result.rows.emplace_back();
  for (auto& [name, value] : cells) {
    result.columns.push_back(ResultColumn{name, std::nullopt});
    result.rows.back().push_back(std::move(value));
  }
  return result;
}

std::optional<ResultSet> ModifyDatabase(const StatementContext& context, const Arguments& args) {
  const std::string name = Text(args[0]);
  const DatabaseProperty* property = FindDatabasePropertyByName(name);
  // A property entry that is found but has an empty name counts as unknown too.
  if (property == nullptr || std::string_view(property->name).empty()) {
    FailSql(kSqlProcedureArguments, "sp_ModifyDatabase: unknown database property " + name);
  }
  // The value text is turned into the property's stored bytes before the call, and its byte length
  // is what TextLength checks.
  const std::string bytes = DatabasePropertyBytes(*property, Text(args[1]));
  CheckEngineCall(AdsDDSetDatabaseProperty(context.connection,
                                           static_cast<uint16_t>(property->def.id), bytes.data(),
                                           TextLength(bytes, "the property value")));
  return std::nullopt;
}

std::optional<ResultSet> CreateUser(const StatementContext& context, const Arguments& args) {
  CheckEngineCall(AdsDDCreateUser(context.connection, nullptr, Text(args[0]).c_str(),
                                  Text(args[1]).c_str(), Text(args[2]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> DropUser(const StatementContext& context, const Arguments& args) {
  CheckEngineCall(AdsDDDeleteUser(context.connection, Text(args[0]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> ModifyUserProperty(const StatementContext& context,
                                            const Arguments& args) {
  const std::string property = Text(args[1]);
  uint16_t id = 0;
  // Only these two property names are accepted, in any letter case. Any other name fails before
  // the dictionary is called.
  if (platform::EqualsIgnoreCase(property, "USER_PASSWORD")) {
    id = ADS_DD_USER_PASSWORD;
  } else if (platform::EqualsIgnoreCase(property, "COMMENT")) {
    id = ADS_DD_COMMENT;
  } else {
    FailSql(kSqlProcedureArguments, "sp_ModifyUserProperty: unknown user property " + property);
  }
  const std::string value = Text(args[2]);
  CheckEngineCall(AdsDDSetUserProperty(context.connection, Text(args[0]).c_str(), id, value.data(),
                                       TextLength(value, "the property value")));
  return std::nullopt;
}

std::optional<ResultSet> CreateGroup(const StatementContext& context, const Arguments& args) {
  CheckEngineCall(
      AdsDDCreateUserGroup(context.connection, Text(args[0]).c_str(), Text(args[1]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> DropGroup(const StatementContext& context, const Arguments& args) {
  CheckEngineCall(AdsDDDeleteUserGroup(context.connection, Text(args[0]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> AddUserToGroup(const StatementContext& context, const Arguments& args) {
  // The arguments go to the call swapped: the group (second argument) first, then the user (first
  // argument).
  CheckEngineCall(
      AdsDDAddUserToGroup(context.connection, Text(args[1]).c_str(), Text(args[0]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> RemoveUserFromGroup(const StatementContext& context,
                                             const Arguments& args) {
  // Swapped the same way as in AddUserToGroup: group first, then user.
  CheckEngineCall(
      AdsDDRemoveUserFromGroup(context.connection, Text(args[1]).c_str(), Text(args[0]).c_str()));
  return std::nullopt;
}

std::optional<ResultSet> SetObjectAccessRights(const StatementContext& context,
                                               const Arguments& args) {
  CheckEngineCall(AdsDDSetObjectAccessRights(context.connection, Text(args[0]).c_str(),
                                             Text(args[1]).c_str(), Text(args[2]).c_str()));
  return std::nullopt;
}

std::string VersionText() {
  std::string version = std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
  // A space letter means no letter. For example, major 2, minor 1 and letter 'b' give "2.1b";
  // letter ' ' gives "2.1".
  if (kVersionLetter != ' ') version += kVersionLetter;
  return version;
}

std::optional<ResultSet> GetInstallInfo(const StatementContext&, const Arguments&) {
  return OneRow({{"Version", VersionText()},
                 {"Platform", std::string("Linux")},
                 {"ServerType", std::string("LOCAL")},
                 {"Description", std::string(kVersionDescription)}});
}

// The whole text must be an unsigned number that fits 32 bits. "30" gives 30, while "30s"
// (trailing characters), "-5", a value above 4294967295 and NULL all fail.
uint32_t Seconds(const SqlValue& value) {
  const std::string text = Text(value);
  uint32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (IsNull(value) || error != std::errc() || end != text.data() + text.size()) {
    FailSql(kSqlProcedureArguments,
            "sp_SetStatementLimit: \"" + text + "\" is not a number of seconds");
  }
  return seconds;
}

std::optional<ResultSet> SetStatementLimit(const StatementContext& context, const Arguments& args) {
  const uint32_t seconds = Seconds(args[0]);
  // The old limit is read before the new one is set, so the returned row reports the limit that
  // was replaced.
  const int64_t previous = context.session.StatementLimit();
  context.session.SetStatementLimit(seconds);
  return OneRow({{"PreviousLimit", previous}});
}

// Lookup is a linear scan in this order. Names differ beyond case, so the first match is the only
// one.
constexpr ProcedureEntry kProcedures[] = {
    {"sp_ModifyDatabase", 2, true, ModifyDatabase},
    {"sp_CreateUser", 3, true, CreateUser},
    {"sp_DropUser", 1, true, DropUser},
    {"sp_ModifyUserProperty", 3, true, ModifyUserProperty},
    {"sp_CreateGroup", 2, true, CreateGroup},
    {"sp_DropGroup", 1, true, DropGroup},
    {"sp_AddUserToGroup", 2, true, AddUserToGroup},
    {"sp_RemoveUserFromGroup", 2, true, RemoveUserFromGroup},
    {"sp_SetObjectAccessRights", 3, true, SetObjectAccessRights},
    {"sp_mgGetInstallInfo", 0, false, GetInstallInfo},
    {"sp_SetStatementLimit", 1, false, SetStatementLimit},
};

const ProcedureEntry& FindProcedure(const std::string& name) {
  for (const ProcedureEntry& entry : kProcedures) {
    if (platform::EqualsIgnoreCase(entry.name, name)) return entry;
  }
  // FailSql does not return here, so no entry is returned when no name matches.
  FailSql(kSqlUnknownProcedure, "no system procedure named " + name);
}

// A parameter argument's number counts from the statement's own first marker. For example, with
// firstParameter 3 and argument.parameter 1, script parameter 4 (the fifth marker) is read, and
// reading it fails when it has no bound value.
Arguments ArgumentValues(const StatementContext& context, const ExecuteProcedure& call) {
  Arguments values;
  for (const ProcedureArgument& argument : call.arguments) {
    values.push_back(argument.isParameter
                         ? context.parameters.Value(context.firstParameter + argument.parameter)
                         : argument.value);
  }
  return values;
}

// Both the plain and the administrator dictionary handle kinds pass. Whether a change needs
// administrator rights is left to the dictionary call itself.
bool IsDictionaryConnection(AdsHandle connection) {
  const uint16_t kind = HandleTable::Instance().KindOf(connection);
  return kind == ADS_HANDLE_DICTIONARY || kind == ADS_HANDLE_DICTIONARY_ADMIN;
}

}  // namespace

std::optional<ResultSet> RunSystemProcedure(const StatementContext& context,
                                            const ExecuteProcedure& call) {
  // The checks run in order: name, argument count, then connection kind. Parameter values are read
  // only after all three pass, so an unbound parameter is reported only for a valid call.
  const ProcedureEntry& procedure = FindProcedure(call.name);
  if (call.arguments.size() != procedure.arity) {
    FailSql(kSqlProcedureArguments, std::string(procedure.name) + " takes " +
                                        std::to_string(procedure.arity) + " arguments, not " +
                                        std::to_string(call.arguments.size()));
  }
  if (procedure.needsDictionary && !IsDictionaryConnection(context.connection)) {
    FailSql(kSqlNotAllowed,
            std::string(procedure.name) + " needs a connection to a data dictionary");
  }
  return procedure.run(context, ArgumentValues(context, call));
}

}  // namespace engine
