/*
 * Keeps the installed dialog and its mutex as function-local statics, so both exist on first use
 * whatever the order of static initialisation; the dialog is only read or replaced with that mutex
 * held.
 */
#include "framework/login_dialog.h"

#include <mutex>

namespace framework {

namespace {

std::mutex& DialogMutex() {
  static std::mutex mutex;
  return mutex;
}

TLoginDialogFunction& InstalledDialog() {
  static TLoginDialogFunction dialog;
  return dialog;
}

}  // namespace

TLoginDialogFunction SetLoginDialog(TLoginDialogFunction dialog) {
  std::lock_guard lock(DialogMutex());
  TLoginDialogFunction previous = std::move(InstalledDialog());
  InstalledDialog() = std::move(dialog);
  return previous;
}

bool LoginDialog(TLoginRequest& request) {
  TLoginDialogFunction dialog;
  {
    std::lock_guard lock(DialogMutex());
    // The dialog is copied under the lock and called after the lock is released, so a dialog
    // waiting on the user does not block SetLoginDialog.
    dialog = InstalledDialog();
  }
  if (!dialog || !dialog(request)) return false;
  // With the default max_length of 31, a 40-character answer is cut to its first 31 characters.
  const auto limit = static_cast<std::size_t>(request.max_length);
  if (request.user_name.size() > limit) request.user_name.resize(limit);
  if (request.password.size() > limit) request.password.resize(limit);
  return true;
}

}  // namespace framework
