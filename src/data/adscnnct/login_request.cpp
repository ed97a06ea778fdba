/*
 * Shows the framework log-in dialog under the shared caption and turns a cancelled dialog into a
 * database error naming the component.
 */
#include "data/adscnnct/login_request.h"

#include "data/adsstrng/messages.h"
#include "framework/exception.h"

namespace data {

void RunLoginDialog(framework::TLoginRequest& request, const std::string& componentName) {
  request.caption = messages::kLoginCaption;
  if (!framework::LoginDialog(request)) {
    framework::DatabaseErrorFmt(messages::kCannotConnect, {componentName});
  }
}

}  // namespace data
