// Entry points for table encryption.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/core/engine_error.h"

using engine::Fail;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

extern "C" {

uint32_t AdsEnableEncryption(AdsHandle cursor, const char* password) {
  // RunCursorCall runs the lambda for a cursor handle. The handle is resolved before the password
  // is checked, so an unknown handle is reported first.
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    // A missing password and an empty one are both refused.
    if (password == nullptr || *password == '\0') Fail(ADS_E_INVALID_ARGUMENT, "no password given");
    table.EnableEncryption(password);
  });
}

uint32_t AdsIsEncryptionEnabled(AdsHandle cursor, uint16_t* enabled) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    // The handle is resolved before the output pointer is checked.
    RequireArgument(enabled, "enabled output");
    *enabled = table.IsEncryptionEnabled() ? 1 : 0;
  });
}

uint32_t AdsIsTableEncrypted(AdsHandle cursor, uint16_t* encrypted) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    // This reports IsEncrypted, the table's state, while AdsIsEncryptionEnabled reports
    // IsEncryptionEnabled. The two are kept as separate answers.
    RequireArgument(encrypted, "encrypted output");
    *encrypted = table.IsEncrypted() ? 1 : 0;
  });
}

uint32_t AdsEncryptTable(AdsHandle cursor) {
  // Encrypt and Decrypt act on the resolved cursor with no further checks here.
  return RunCursorCall([&] { FindCursor(cursor).Encrypt(); });
}

uint32_t AdsDecryptTable(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Decrypt(); });
}

}  // extern "C"
