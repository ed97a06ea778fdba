// The system procedures that EXECUTE PROCEDURE runs.
//
// Database and security setup (a data dictionary connection; changes need the administrator's
// connection, as the matching AdsDD calls do):
//   sp_ModifyDatabase(property, value)  sets a database property by name (the names of the
//                                       ADS_DD_* database properties in client_engine.h, any
//                                       letter case); booleans as TRUE/FALSE, T/F or 1/0
//   sp_CreateUser(user, password, description)
//   sp_DropUser(user)
//   sp_ModifyUserProperty(user, property, value)  property 'USER_PASSWORD' or 'COMMENT'
//   sp_CreateGroup(group, description)
//   sp_DropGroup(group)
//   sp_AddUserToGroup(user, group)
//   sp_RemoveUserFromGroup(user, group)
//   sp_SetObjectAccessRights(object, grantee, rights)  rights letters as
//                                       AdsDDSetObjectAccessRights takes them
// Any connection:
//   sp_mgGetInstallInfo()       one row: Version (the engine's version, "1.0"), Platform,
//                               ServerType and Description
//   sp_SetStatementLimit(seconds)  the longest time a statement of the connection may run
//                               (0: no limit); a statement that runs longer stops with
//                               ADS_E_SQL (kSqlStatementLimit). One row: the previous limit
//                               as PreviousLimit.
//
// Procedure names are compared without regard to case. A wrong number of arguments, or NULL
// where a number is needed, is ADS_E_SQL (kSqlProcedureArguments); an unknown procedure
// ADS_E_SQL (kSqlUnknownProcedure); failures of the dictionary keep their own codes.
// Threads: used under the API lock.
#pragma once

#include <optional>

#include "engine/sql/engine_statement.h"
#include "engine/sql/result_set.h"
#include "engine/sql/statement_context.h"

namespace engine {

// Runs the procedure call; returns its rows when it gives some.
std::optional<ResultSet> RunSystemProcedure(const StatementContext& context,
                                            const ExecuteProcedure& call);

}  // namespace engine
