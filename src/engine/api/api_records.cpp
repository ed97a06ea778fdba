// Entry points for changing records: appending, setting fields, writing, cancelling, deleting.
//
// The field setters take a table cursor, an index handle whose raw key they fill (raw_key.h),
// or a statement handle whose parameters they bind (sql/statement_parameters.h): AdsSetField
// binds the text, AdsSetFieldRaw the bytes, AdsSetEmpty NULL.
#include <string>
#include <string_view>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/api/index_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/sql/statement.h"
#include "engine/storage/field_descriptor.h"

using engine::Fail;
using engine::FieldIndex;
using engine::FindCursor;
using engine::RunCursorCall;

namespace {

std::string_view InputBytes(const void* value, uint32_t length) {
  // A null value with length 0 gives an empty view, so a field can be set to nothing without a
  // buffer.
  if (value == nullptr) {
    if (length != 0) Fail(ADS_E_INVALID_ARGUMENT, "no value given");
    return {};
  }
  return std::string_view(static_cast<const char*>(value), length);
}

bool IsIndexHandle(AdsHandle handle) {
  return engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_INDEX;
}

// Binds `value` to the parameters `field` names when `handle` is a statement; false otherwise.
bool BindParameter(AdsHandle handle, const char* field, const engine::SqlValue& value) {
  // Statement handles are told apart through the handle table before any cursor lookup, since a
  // statement names no cursor.
  if (engine::HandleTable::Instance().KindOf(handle) != ADS_HANDLE_STATEMENT) return false;
  engine::FindStatement(handle).Parameters().Set(field, value);
  return true;
}

}  // namespace

extern "C" {

uint32_t AdsAppendRecord(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Append(); });
}

uint32_t AdsSetField(AdsHandle handle, const char* field, const void* value, uint32_t length) {
  return RunCursorCall([&] {
    // The statement case is tried first because FindCursor would not accept a statement handle.
    if (BindParameter(handle, field, std::string(InputBytes(value, length)))) return;
    engine::TableCursor& cursor = FindCursor(handle);
    const size_t index = FieldIndex(cursor, field);
    const std::string_view bytes = InputBytes(value, length);
    // For an index handle the field position is resolved against the table layout, then fills that
    // part of the index's raw key instead of the record.
    if (IsIndexHandle(handle)) {
      engine::FindIndex(handle).Key().SetText(index, bytes);
    } else if (engine::IsBlobType(cursor.Layout().Field(index).type)) {
      cursor.SetBlob(index, bytes);
    } else {
      cursor.SetFieldText(index, bytes);
    }
  });
}

uint32_t AdsSetFieldRaw(AdsHandle handle, const char* field, const void* value, uint32_t length) {
  return RunCursorCall([&] {
    // Wrapping the bytes in SqlBytes binds them as binary rather than as text, which is how it
    // differs from AdsSetField.
    if (BindParameter(handle, field, engine::SqlBytes{std::string(InputBytes(value, length))})) {
      return;
    }
    engine::TableCursor& cursor = FindCursor(handle);
    const size_t index = FieldIndex(cursor, field);
    const std::string_view bytes = InputBytes(value, length);
    if (IsIndexHandle(handle)) {
      engine::FindIndex(handle).Key().SetRaw(index, bytes);
      return;
    }
    cursor.SetFieldRaw(index, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  });
}

uint32_t AdsSetEmpty(AdsHandle handle, const char* field) {
  return RunCursorCall([&] {
    // std::monostate is the SqlValue standing for SQL NULL.
    if (BindParameter(handle, field, std::monostate{})) return;
    engine::TableCursor& cursor = FindCursor(handle);
    const size_t index = FieldIndex(cursor, field);
    if (IsIndexHandle(handle)) {
      engine::FindIndex(handle).Key().SetEmpty(index);
      return;
    }
    cursor.SetFieldEmpty(index);
  });
}

uint32_t AdsWriteRecord(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Write(); });
}

uint32_t AdsCancelUpdate(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Cancel(); });
}

uint32_t AdsDeleteRecord(AdsHandle cursor) {
  return RunCursorCall([&] { FindCursor(cursor).Delete(); });
}

}  // extern "C"
