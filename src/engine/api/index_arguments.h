// Finding the order, the index and the handles that index entry points are given.
//
// An index handle (ADS_HANDLE_INDEX) is the handle of one IndexOrder of a cursor, registered as
// a child of the cursor's handle (so closing the cursor closes it). Handles are given to a
// cursor's tags when a caller first asks for them and stay the same while the tag is open.
// Navigation calls take an order: a cursor handle (natural order) or an index handle.
// Threads: called under the API lock.
#pragma once

#include <memory>
#include <vector>

#include "client_engine.h"
#include "engine/index/index_order.h"
#include "engine/storage/table_cursor.h"

namespace engine {

struct OrderArgument {
  AdsHandle cursorHandle;
  TableCursor& cursor;
  RecordOrder& order;
  IndexOrder* index;  // null for natural order
};

// The order a navigation call is given. ADS_E_INVALID_HANDLE for anything else.
OrderArgument FindOrder(AdsHandle handle);

// The index order of an index handle. ADS_E_INVALID_HANDLE for anything else.
IndexOrder& FindIndex(AdsHandle handle);

// The cursor handle an index handle belongs to (a cursor handle itself otherwise).
AdsHandle CursorHandleOf(AdsHandle handle);

// The handle of `order` on the cursor `cursorHandle`, registered when it has none yet.
AdsHandle HandleOfIndex(AdsHandle cursorHandle, const std::shared_ptr<IndexOrder>& order);

// Removes the handles of closed orders.
void ReleaseIndexHandles(const std::vector<std::shared_ptr<IndexOrder>>& orders);

}  // namespace engine
