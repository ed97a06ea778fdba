// Entry points for moving a cursor and asking where it is.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/core/engine_error.h"

using engine::Fail;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// The filter option of counts and record numbers without the fresh-count bit.
uint16_t FilterOption(uint16_t option) {
  const uint16_t base = option & ~static_cast<uint16_t>(ADS_FRESH_COUNT);
  if (base < ADS_RESPECT_FILTERS || base > ADS_RESPECT_SCOPES) {
    Fail(ADS_E_INVALID_ARGUMENT, "filter option " + std::to_string(option));
  }
  return base;
}

}  // namespace

extern "C" {

uint32_t AdsGotoTop(AdsHandle order) {
  return RunCursorCall([&] { FindCursor(order).GotoTop(); });
}

uint32_t AdsGotoBottom(AdsHandle order) {
  return RunCursorCall([&] { FindCursor(order).GotoBottom(); });
}

uint32_t AdsGotoBOF(AdsHandle order) {
  return RunCursorCall([&] { FindCursor(order).GotoBof(); });
}

uint32_t AdsSkip(AdsHandle order, int32_t count) {
  return RunCursorCall([&] { FindCursor(order).Skip(count); });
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
  return RunCursorCall([&] { FindCursor(cursor).GotoRecord(recordNumber); });
}

uint32_t AdsGetRecordNum(AdsHandle cursor, uint16_t filterOption, uint32_t* recordNumber) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(recordNumber, "record number output");
    const bool respectFilters = FilterOption(filterOption) == ADS_RESPECT_FILTERS;
    *recordNumber =
        static_cast<uint32_t>(respectFilters ? table.PlaceOfCurrent() : table.RecordNumber());
  });
}

uint32_t AdsGetRecordCount(AdsHandle handle, uint16_t filterOption, uint32_t* count) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(handle);
    RequireArgument(count, "count output");
    FilterOption(filterOption);
    *count = static_cast<uint32_t>(table.RecordCount());
  });
}

uint32_t AdsIsRecordVisible(AdsHandle order, uint16_t* visible) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(order);
    RequireArgument(visible, "visible output");
    *visible = 0;
    *visible = table.IsVisible() ? 1 : 0;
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
