/*
 * Turns the handle and field arguments of table entry points into a cursor and a 0-based field
 * index, or throws an engine error. FindCursor keeps the last cursor found through LookUpCursor in
 * a LastFoundHandle. That cache runs the look-up again when the handle changes or the handle table
 * has counted a removal since.
 */
#include "engine/api/cursor_arguments.h"

#include <string>

#include "engine/api/handle_table.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

// Tries the handle as a table or SQL cursor first. Only when that fails and the handle is an index
// does it try the index's parent, so an index whose parent is no cursor still gives nullptr.
TableCursor* LookUpCursor(AdsHandle handle) {
  const HandleTable& table = HandleTable::Instance();
  TableCursor* cursor = table.Get<TableCursor>(handle, {ADS_HANDLE_TABLE, ADS_HANDLE_SQL_CURSOR});
  // An index handle stands for its cursor.
  if (cursor == nullptr && table.KindOf(handle) == ADS_HANDLE_INDEX) {
    cursor =
        table.Get<TableCursor>(table.ParentOf(handle), {ADS_HANDLE_TABLE, ADS_HANDLE_SQL_CURSOR});
  }
  return cursor;
}

}  // namespace

TableCursor& FindCursor(AdsHandle handle) {
  // One cache is shared by every call; the API lock keeps its use exclusive.
  static LastFoundHandle<TableCursor> lastFound;
  TableCursor* cursor = lastFound.Get(handle, LookUpCursor);
  if (cursor == nullptr)
    Fail(ADS_E_INVALID_HANDLE, "not a table handle: " + std::to_string(handle));
  return *cursor;
}

size_t FieldIndex(const TableCursor& cursor, const char* field) {
  const RecordLayout& layout = cursor.Layout();
  if (ADS_IS_FIELD_NUMBER(field)) {
    // A field number travels as the pointer's own value, so a pointer value of 3 stands for field
    // 3 and gives index 2.
    const auto number = static_cast<size_t>(reinterpret_cast<uintptr_t>(field));
    // Numbers are 1-based, so 0 or any number past the field count fails instead of wrapping
    // round.
    if (number < 1 || number > layout.FieldCount()) {
      Fail(ADS_E_FIELD_NOT_FOUND,
           "field number " + std::to_string(number) + " of table " + cursor.Name());
    }
    return number - 1;
  }
  const std::optional<size_t> index = layout.FindField(field);
  if (!index) {
    Fail(ADS_E_FIELD_NOT_FOUND, "field \"" + std::string(field) + "\" of table " + cursor.Name());
  }
  return *index;
}

}  // namespace engine
