// Entry points for the scopes of index handles.
#include <cstring>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/api/index_keys.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"

using engine::Fail;
using engine::FindIndex;
using engine::IndexOrder;
using engine::RequireArgument;
using engine::RunCursorCall;
using engine::ScopeEnd;

namespace {

// Maps the caller's scope-end code to a ScopeEnd. Any code other than ADS_SCOPE_TOP or
// ADS_SCOPE_BOTTOM fails with ADS_E_INVALID_ARGUMENT; a code of 7, for example, gives the message
// "scope end 7".
ScopeEnd EndOf(uint16_t scopeEnd) {
  if (scopeEnd == ADS_SCOPE_TOP) return ScopeEnd::kTop;
  if (scopeEnd == ADS_SCOPE_BOTTOM) return ScopeEnd::kBottom;
  Fail(ADS_E_INVALID_ARGUMENT, "scope end " + std::to_string(scopeEnd));
}

// Shared failure for an end that has no scope. It names the index's tag so the message shows which
// order lacked one.
[[noreturn]] void FailNoScope(const IndexOrder& order) {
  Fail(ADS_E_NO_SCOPE, "index " + order.Tag().Name());
}

}  // namespace

extern "C" {

uint32_t AdsSetScope(AdsHandle index, uint16_t scopeEnd, const void* key, uint32_t length,
                     uint16_t keyType) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    // The end code is checked before the key is converted, so a bad end fails before any key error
    // can show.
    const ScopeEnd end = EndOf(scopeEnd);
    // The caller's key is turned into stored form for this order, in the same way AdsSeek converts
    // its key, before it is recorded as the chosen end.
    order.Scopes().Set(end, engine::StoredKey(order, key, length, keyType));
  });
}

uint32_t AdsGetScope(AdsHandle index, uint16_t scopeEnd, uint8_t* key, uint32_t* length) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    const ScopeEnd end = EndOf(scopeEnd);
    // The length pointer is required before the scope is read, so a missing scope is only reported
    // to a caller that gave one.
    RequireArgument(length, "length");
    const std::optional<std::string>& scope = order.Scopes().Key(end);
    if (!scope) FailNoScope(order);
    // When the buffer is null or too short, the needed size goes back through length before the
    // failure. For example, a 12-byte scope with *length 8 sets *length to 12 and fails with
    // ADS_E_BUFFER_TOO_SMALL, so a null key can be used to ask for the size.
    if (key == nullptr || *length < scope->size()) {
      *length = static_cast<uint32_t>(scope->size());
      Fail(ADS_E_BUFFER_TOO_SMALL, std::to_string(scope->size()) + " bytes needed");
    }
    // The raw stored bytes are copied without a terminator, and length then reports the exact
    // count.
    std::memcpy(key, scope->data(), scope->size());
    *length = static_cast<uint32_t>(scope->size());
  });
}

uint32_t AdsClearScope(AdsHandle index, uint16_t scopeEnd) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    // Clear reports whether that end had a scope, and clearing an end with none is an error here.
    if (!order.Scopes().Clear(EndOf(scopeEnd))) FailNoScope(order);
  });
}

uint32_t AdsClearAllScopes(AdsHandle cursor) {
  return RunCursorCall([&] {
    // Every order of the cursor's indexes has both ends cleared. Unlike AdsClearScope, Clear's
    // result is ignored, so ends without a scope are no error.
    for (const std::shared_ptr<IndexOrder>& order : engine::FindCursor(cursor).Indexes().Orders()) {
      order->Scopes().Clear(ScopeEnd::kTop);
      order->Scopes().Clear(ScopeEnd::kBottom);
    }
  });
}

}  // extern "C"
