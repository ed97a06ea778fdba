// Entry points for moving a cursor and asking where it is.
//
// Moves take an order: a cursor handle moves in record-number order, an index handle in the
// index's key order within its scope (index_arguments.h). Either way the cursor's filters
// apply.
#include <optional>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/api/index_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_filter.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/key_position.h"
#include "engine/sql/statement.h"

using engine::Fail;
using engine::FindCursor;
using engine::FindOrder;
using engine::OrderArgument;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// The filter option of counts and record numbers without the fresh-count bit.
uint16_t FilterOption(uint16_t option) {
  // The message quotes the original option, fresh-count bit included, while the stripped value is
  // returned.
  const uint16_t base = option & ~static_cast<uint16_t>(ADS_FRESH_COUNT);
  if (base < ADS_RESPECT_FILTERS || base > ADS_RESPECT_SCOPES) {
    Fail(ADS_E_INVALID_ARGUMENT, "filter option " + std::to_string(option));
  }
  return base;
}

// Runs a move through the order `handle` names and remembers the order it used.
template <typename MoveBody>
uint32_t RunMove(AdsHandle handle, MoveBody&& move) {
  return RunCursorCall([&] {
    const OrderArgument order = FindOrder(handle);
    move(order);
    // Reached only when the move returns without throwing; a cursor handle notes a null index,
    // which clears the last positioning index.
    order.cursor.Indexes().NotePositionedBy(order.index);
  });
}

}  // namespace

extern "C" {

uint32_t AdsGotoTop(AdsHandle order) {
  return RunMove(order, [](const OrderArgument& o) { o.cursor.GotoTop(o.order); });
}

uint32_t AdsGotoBottom(AdsHandle order) {
  return RunMove(order, [](const OrderArgument& o) { o.cursor.GotoBottom(o.order); });
}

// GotoBof ignores the order, yet the handle's index is still noted as the last one used.
uint32_t AdsGotoBOF(AdsHandle order) {
  return RunMove(order, [](const OrderArgument& o) { o.cursor.GotoBof(); });
}

uint32_t AdsSkip(AdsHandle order, int32_t count) {
  // A negative count moves backward through the same order.
  return RunMove(order, [count](const OrderArgument& o) { o.cursor.Skip(o.order, count); });
}

uint32_t AdsAtBOF(AdsHandle cursor, uint16_t* atBOF) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(atBOF, "BOF output");
    *atBOF = table.AtBof() ? 1 : 0;
  });
}

uint32_t AdsAtEOF(AdsHandle cursor, uint16_t* atEOF) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(atEOF, "EOF output");
    *atEOF = table.AtEof() ? 1 : 0;
  });
}

uint32_t AdsGotoRecord(AdsHandle cursor, uint32_t recordNumber) {
  // Jumps by record number directly and notes no positioning order.
  return RunCursorCall([&] { FindCursor(cursor).GotoRecord(recordNumber); });
}

uint32_t AdsGetRecordNum(AdsHandle cursor, uint16_t filterOption, uint32_t* recordNumber) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(recordNumber, "record number output");
    // With ADS_RESPECT_FILTERS the place among visible records is returned; any other valid option
    // gives the physical record number.
    const bool respectFilters = FilterOption(filterOption) == ADS_RESPECT_FILTERS;
    *recordNumber =
        static_cast<uint32_t>(respectFilters ? table.PlaceOfCurrent(true) : table.RecordNumber());
  });
}

uint32_t AdsGetRecordCount(AdsHandle handle, uint16_t filterOption, uint32_t* count) {
  return RunCursorCall([&] {
    // A statement answers with the rows its last run changed, whatever the option.
    if (engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_STATEMENT) {
      // A statement handle is checked before FindOrder because it names no cursor; an empty count
      // means its last run was not a data change.
      const std::optional<int64_t> changed = engine::FindStatement(handle).RowsChanged();
      RequireArgument(count, "count output");
      if (!changed) Fail(ADS_E_NO_ROW_COUNT, "the statement changed no rows by a data change");
      *count = static_cast<uint32_t>(*changed);
      return;
    }
    const OrderArgument order = FindOrder(handle);
    RequireArgument(count, "count output");
    const uint16_t option = FilterOption(filterOption);
    // An index handle counts keys under that index and option; a cursor handle counts records,
    // honoring filters only for ADS_RESPECT_FILTERS.
    if (order.index != nullptr) {
      *count = static_cast<uint32_t>(engine::KeyCount(order.cursor, *order.index, option));
    } else {
      *count = static_cast<uint32_t>(order.cursor.RecordCount(option == ADS_RESPECT_FILTERS));
    }
  });
}

uint32_t AdsIsRecordVisible(AdsHandle order, uint16_t* visible) {
  return RunCursorCall([&] {
    const OrderArgument o = FindOrder(order);
    RequireArgument(visible, "visible output");
    *visible = 0;
    // The cursor's own visibility comes first; an index handle can only narrow it further.
    bool shown = o.cursor.IsVisible();
    const unsigned char* image = o.cursor.ReadableImage();
    // Without a readable image the index test is skipped, and the cursor's answer stands.
    if (shown && o.index != nullptr && image != nullptr) {
      shown = o.index->Admits(o.cursor.RecordNumber(), o.cursor.IsDeleted(), image);
    }
    *visible = shown ? 1 : 0;
  });
}

uint32_t AdsIsRecordDeleted(AdsHandle cursor, uint16_t* deleted) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(deleted, "deleted output");
    *deleted = table.IsDeleted() ? 1 : 0;
  });
}

uint32_t AdsRefreshRecord(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Refresh(); });
}

}  // extern "C"
