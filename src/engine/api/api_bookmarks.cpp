// Entry points for bookmarks: remembered positions of a cursor.
//
// A bookmark of AdsGetBookmark60 starts with the record number and the handle of the order it
// was taken in (both 32-bit little-endian), so that AdsCompareBookmarks can compare two
// bookmarks in their order without being told it. A bookmark taken through an index handle
// carries the record's key in that index after these 8 bytes, and compares by key, then by
// record number.
#include <cstring>
#include <string>
#include <string_view>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/core/engine_error.h"

using engine::Fail;
using engine::FindCursor;
using engine::FindOrder;
using engine::OrderArgument;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

constexpr uint32_t kBookmarkHeader = 8;

uint32_t ReadWord(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

uint32_t BookmarkLength(const OrderArgument& order) {
  return kBookmarkHeader + (order.index != nullptr ? order.index->Tag().KeyLength() : 0);
}

int Sign(int value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Compares two bookmarks of the index order `order`: by key, then by record number.
int CompareIndexBookmarks(const OrderArgument& order, const uint8_t* first, const uint8_t* second) {
  const size_t keyLength = order.index->Tag().KeyLength();
  const int byKey = std::memcmp(first + kBookmarkHeader, second + kBookmarkHeader, keyLength);
  if (byKey != 0) return Sign(byKey);
  const uint32_t a = ReadWord(first);
  const uint32_t b = ReadWord(second);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

extern "C" {

uint32_t AdsGetBookmarkLength(AdsHandle order, uint32_t* length) {
  return RunCursorCall([&] {
    const OrderArgument found = FindOrder(order);
    RequireArgument(length, "length output");
    *length = BookmarkLength(found);
  });
}

uint32_t AdsGetBookmark60(AdsHandle order, uint8_t* bookmark, uint32_t* length) {
  return RunCursorCall([&] {
    const OrderArgument found = FindOrder(order);
    engine::TableCursor& cursor = found.cursor;
    RequireArgument(length, "length output");
    const auto recno = static_cast<uint32_t>(cursor.RecordNumber());
    if (recno == 0) Fail(ADS_E_NO_CURRENT_RECORD, "table " + cursor.Name());
    const uint32_t needed = BookmarkLength(found);
    if (bookmark == nullptr || *length < needed) {
      *length = needed;
      Fail(ADS_E_BUFFER_TOO_SMALL, "a bookmark takes " + std::to_string(needed) + " bytes");
    }
    std::memcpy(bookmark, &recno, sizeof recno);
    std::memcpy(bookmark + 4, &order, sizeof order);
    if (found.index != nullptr) {
      std::string key = found.index->PlaceOf(recno, cursor.ReadableImage()).key;
      key.resize(found.index->Tag().KeyLength(), '\0');
      std::memcpy(bookmark + kBookmarkHeader, key.data(), key.size());
    }
    *length = needed;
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
    const OrderArgument found = FindOrder(order);
    const int comparison =
        found.index != nullptr
            ? CompareIndexBookmarks(found, bookmark1, bookmark2)
            : found.cursor.CompareRecords(ReadWord(bookmark1), ReadWord(bookmark2));
    *result = comparison < 0 ? ADS_BOOKMARK_BEFORE
                             : (comparison > 0 ? ADS_BOOKMARK_AFTER : ADS_BOOKMARK_EQUAL);
  });
}

}  // extern "C"
