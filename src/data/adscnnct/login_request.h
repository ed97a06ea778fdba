// The log-in question that the connection and the dictionary components ask before they connect
// to a data dictionary: the framework's log-in dialog under the caption "Database Login", whose
// cancel ends the connect with the framework's database error.
//
// Threading: the dialog runs on the calling thread (see framework/login_dialog.h).
#pragma once

#include <string>

#include "framework/login_dialog.h"

namespace data {

// Shows the log-in dialog for `request` with the caption "Database Login"; the answers are left
// in request.user_name and request.password. Raises EDatabaseError "Cannot connect to database
// '<componentName>'" when the dialog is cancelled.
void RunLoginDialog(framework::TLoginRequest& request, const std::string& componentName);

}  // namespace data
