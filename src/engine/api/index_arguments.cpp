/*
 * Turns the handles given to index entry points into index orders, their cursors and navigation
 * orders, and registers handles for IndexOrders. FindOrder branches on the handle's kind. An index
 * handle yields the index and its parent cursor; any other handle is tried as a cursor in natural
 * order. Index handles are children of the cursor handle, so removing the cursor removes them.
 */
#include "engine/api/index_arguments.h"

#include <string>

#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/core/engine_error.h"

namespace engine {

IndexOrder& FindIndex(AdsHandle handle) {
  static LastFoundHandle<IndexOrder> lastFound;
  IndexOrder* index = lastFound.Get(handle, [](AdsHandle candidate) {
    return HandleTable::Instance().Get<IndexOrder>(candidate, {ADS_HANDLE_INDEX});
  });
  // A handle that is still registered may stand for an order that is no longer open; this is
  // reported as an invalid handle too.
  if (index == nullptr || !index->IsOpen()) {
    Fail(ADS_E_INVALID_HANDLE, "not an index handle: " + std::to_string(handle));
  }
  return *index;
}

AdsHandle CursorHandleOf(AdsHandle handle) {
  const HandleTable& table = HandleTable::Instance();
  // Any other kind, including a handle that is not live, comes back unchanged.
  return table.KindOf(handle) == ADS_HANDLE_INDEX ? table.ParentOf(handle) : handle;
}

OrderArgument FindOrder(AdsHandle handle) {
  if (HandleTable::Instance().KindOf(handle) == ADS_HANDLE_INDEX) {
    IndexOrder& index = FindIndex(handle);
    const AdsHandle cursor = CursorHandleOf(handle);
    return {cursor, FindCursor(cursor), index, &index};
  }
  TableCursor& cursor = FindCursor(handle);
  // Natural order has no index, so the index pointer is null.
  return {handle, cursor, cursor.Natural(), nullptr};
}

AdsHandle HandleOfIndex(AdsHandle cursorHandle, const std::shared_ptr<IndexOrder>& order) {
  // Handle 0 marks an order not yet registered. The table never hands out 0, so repeat calls
  // return the same handle.
  if (order->Handle() == 0) {
    order->SetHandle(HandleTable::Instance().Add(ADS_HANDLE_INDEX, cursorHandle, order));
  }
  return order->Handle();
}

void ReleaseIndexHandles(const std::vector<std::shared_ptr<IndexOrder>>& orders) {
  for (const std::shared_ptr<IndexOrder>& order : orders) {
    // Orders that were never given a handle are skipped.
    if (order->Handle() != 0) HandleTable::Instance().Remove(order->Handle());
  }
}

}  // namespace engine
