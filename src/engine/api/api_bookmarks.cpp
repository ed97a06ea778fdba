// Entry points for bookmarks: remembered positions of a cursor.
//
// A bookmark of AdsGetBookmark60 is 8 bytes: the record number, then the handle of the order it
// was taken in (both 32-bit little-endian), so that AdsCompareBookmarks can compare two
// bookmarks in their order without being told it.
#include <cstring>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/core/engine_error.h"

using engine::Fail;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

constexpr uint32_t kBookmarkLength = 8;

uint32_t ReadWord(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

extern "C" {

uint32_t AdsGetBookmarkLength(AdsHandle order, uint32_t* length) {
  return RunCursorCall([&] {
    FindCursor(order);
    RequireArgument(length, "length output");
    *length = kBookmarkLength;
  });
}

uint32_t AdsGetBookmark60(AdsHandle order, uint8_t* bookmark, uint32_t* length) {
  return RunCursorCall([&] {
    engine::TableCursor& cursor = FindCursor(order);
    RequireArgument(length, "length output");
    const auto recno = static_cast<uint32_t>(cursor.RecordNumber());
    if (recno == 0) Fail(ADS_E_NO_CURRENT_RECORD, "table " + cursor.Name());
    if (bookmark == nullptr || *length < kBookmarkLength) {
      *length = kBookmarkLength;
      Fail(ADS_E_BUFFER_TOO_SMALL, "a bookmark takes 8 bytes");
    }
    std::memcpy(bookmark, &recno, sizeof recno);
    std::memcpy(bookmark + 4, &order, sizeof order);
    *length = kBookmarkLength;
  });
}

uint32_t AdsGetBookmark(AdsHandle cursor, uint32_t* bookmark) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(bookmark, "bookmark output");
    *bookmark = static_cast<uint32_t>(table.RecordNumber());
  });
}

uint32_t AdsGotoBookmark(AdsHandle cursor, uint32_t bookmark) {
  return RunCursorCall([&] { FindCursor(cursor).GotoRecord(bookmark); });
}

uint32_t AdsCompareBookmarks(const uint8_t* bookmark1, const uint8_t* bookmark2, int32_t* result) {
  return RunCursorCall([&] {
    RequireArgument(bookmark1, "first bookmark");
    RequireArgument(bookmark2, "second bookmark");
    RequireArgument(result, "result output");
    const AdsHandle order = ReadWord(bookmark1 + 4);
    if (ReadWord(bookmark2 + 4) != order) Fail(ADS_E_BOOKMARK_MISMATCH);
    const int comparison =
        FindCursor(order).CompareRecords(ReadWord(bookmark1), ReadWord(bookmark2));
    *result = comparison < 0 ? ADS_BOOKMARK_BEFORE
                             : (comparison > 0 ? ADS_BOOKMARK_AFTER : ADS_BOOKMARK_EQUAL);
  });
}

}  // extern "C"
