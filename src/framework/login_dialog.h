// The database log-in dialog as a replaceable function. Connection components call
// LoginDialog to ask for a user name and password; the user-interface layer installs the real
// dialog with SetLoginDialog, tests install a scripted one. With no dialog installed (a
// headless run) the request is answered as cancelled.
//
// Threading: installing and calling are synchronised; the dialog itself runs on the calling
// thread.
#pragma once

#include <functional>
#include <string>

namespace framework {

struct TLoginRequest {
  std::string caption = "Database Login";
  std::string database_name;  // shown as the database being logged in to
  std::string user_name;      // shown and editable; holds the answer afterwards
  std::string password;       // masked; holds the answer afterwards
  int max_length = 31;        // longest user name and password the dialog accepts
};

// Shows the dialog for `request`, filling user_name and password; false when cancelled.
using TLoginDialogFunction = std::function<bool(TLoginRequest& request)>;

// Installs `dialog` (an empty function removes it) and returns the previous one.
TLoginDialogFunction SetLoginDialog(TLoginDialogFunction dialog);

// Asks the installed dialog; false when it was cancelled or none is installed. The answers
// are cut to the request's max_length.
bool LoginDialog(TLoginRequest& request);

}  // namespace framework
