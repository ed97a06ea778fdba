// Entry points for reading records and field values.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/handle_table.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/sql/statement.h"
#include "engine/storage/field_descriptor.h"

using engine::Fail;
using engine::FieldIndex;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// Field values are formed in one buffer (calls hold the API lock), so reading a field
// allocates nothing once the buffer has grown.
std::string& ValueBuffer() {
  // One buffer shared by all calls. Views returned from it, as by BinaryValue, stay valid only
  // until the next value is formed.
  static std::string buffer;
  return buffer;
}

void CopyBytesOut(std::string_view bytes, uint8_t* out, uint32_t* length) {
  // length is both the caller's capacity on entry and the byte count on return.
  RequireArgument(length, "length output");
  // A null buffer or a short capacity gets the needed size and ADS_E_BUFFER_TOO_SMALL, so a first
  // call with no buffer learns the size. For example, a 120-byte record with *length 100 sets
  // *length to 120 and fails.
  if (out == nullptr || *length < bytes.size()) {
    *length = static_cast<uint32_t>(bytes.size());
    Fail(ADS_E_BUFFER_TOO_SMALL, std::to_string(bytes.size()) + " bytes needed");
  }
  std::memcpy(out, bytes.data(), bytes.size());
  *length = static_cast<uint32_t>(bytes.size());
}

std::string_view RecordBytes(const engine::TableCursor& cursor, const unsigned char* image) {
  // Exactly RecordLength bytes are taken from image, which must hold at least that many.
  return std::string_view(reinterpret_cast<const char*>(image), cursor.Layout().RecordLength());
}

std::string_view Trim(std::string_view text, uint16_t trim) {
  // find_first_not_of gives npos when the text is all spaces, and the whole text is then dropped.
  // For example, "  ab  " with both flags becomes "ab".
  if ((trim & ADS_TRIM_LEFT) != 0) {
    const size_t first = text.find_first_not_of(' ');
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  }
  if ((trim & ADS_TRIM_RIGHT) != 0) {
    const size_t last = text.find_last_not_of(' ');
    // last + 1 keeps the final non-space character. npos yields an empty text.
    text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
  }
  return text;
}

const engine::FieldDescriptor& BlobField(const engine::TableCursor& cursor, size_t index) {
  const engine::FieldDescriptor& field = cursor.Layout().Field(index);
  // Any field that is not of a blob type fails with ADS_E_FIELD_TYPE naming the column.
  if (!engine::IsBlobType(field.type)) {
    Fail(ADS_E_FIELD_TYPE, "column \"" + field.name + "\" is not a memo or blob field");
  }
  return field;
}

// The whole value of a blob field, or the bytes of a Raw field, in the value buffer.
std::string_view BinaryValue(engine::TableCursor& cursor, size_t index) {
  const engine::FieldDescriptor& field = cursor.Layout().Field(index);
  std::string& value = ValueBuffer();
  // Raw bytes come straight from the current record image at the field's offset and length. Every
  // other type must pass BlobField before ReadBlob.
  if (field.type == engine::kRawField) {
    value.assign(reinterpret_cast<const char*>(cursor.Image()) + field.offset, field.length);
  } else {
    BlobField(cursor, index);
    cursor.ReadBlob(index, value);
  }
  return value;
}

uint32_t BlobLength(AdsHandle handle, const char* field, uint32_t* length) {
  return RunCursorCall([&] {
    engine::TableCursor& cursor = FindCursor(handle);
    // The field is resolved and checked as a blob before the output pointer is checked.
    const size_t index = FieldIndex(cursor, field);
    BlobField(cursor, index);
    RequireArgument(length, "length output");
    *length = cursor.BlobLength(index);
  });
}

}  // namespace

extern "C" {

uint32_t AdsGetRecord(AdsHandle cursor, uint8_t* record, uint32_t* length) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    // These copy the current record image.
    CopyBytesOut(RecordBytes(table, table.Image()), record, length);
  });
}

uint32_t AdsGetNullRecord(AdsHandle cursor, uint8_t* record, uint32_t* length) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    // This copies the layout's null record rather than the current image.
    CopyBytesOut(RecordBytes(table, table.Layout().NullRecord().data()), record, length);
  });
}

uint32_t AdsClearRecordBuffer(AdsHandle cursor, uint8_t* record, uint32_t* length) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    // This copies a freshly built new-record image. Its data lives until CopyBytesOut returns,
    // because both are in the same expression.
    CopyBytesOut(RecordBytes(table, table.NewRecordImage().data()), record, length);
  });
}

uint32_t AdsGetField(AdsHandle cursor, const char* field, char* value, uint32_t* length,
                     uint16_t trim) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    const size_t index = FieldIndex(table, field);
    // Trim options above ADS_TRIM_BOTH are refused before any value is read.
    if (trim > ADS_TRIM_BOTH) Fail(ADS_E_INVALID_ARGUMENT, "trim option " + std::to_string(trim));
    std::string& text = ValueBuffer();
    // A blob field gives its whole content. Any other field gives its text form. Both go into the
    // shared value buffer.
    if (engine::IsBlobType(table.Layout().Field(index).type)) {
      table.ReadBlob(index, text);
    } else {
      table.ReadFieldText(index, text);
    }
    // Trimming narrows the view into the buffer without copying. CopyTextOut then copies only what
    // remains.
    engine::CopyTextOut(Trim(text, trim), value, length);
  });
}

uint32_t AdsIsEmpty(AdsHandle cursor, const char* field, uint16_t* empty) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    const size_t index = FieldIndex(table, field);
    RequireArgument(empty, "empty output");
    *empty = table.IsFieldEmpty(index) ? 1 : 0;
  });
}

uint32_t AdsGetMemoLength(AdsHandle cursor, const char* field, uint32_t* length) {
  // The memo and binary length calls share one helper. Each accepts any blob-type field.
  return BlobLength(cursor, field, length);
}

uint32_t AdsGetBinaryLength(AdsHandle cursor, const char* field, uint32_t* length) {
  return BlobLength(cursor, field, length);
}

uint32_t AdsGetMemoDataType(AdsHandle cursor, const char* field, uint16_t* dataType) {
  return RunCursorCall([&] {
    const engine::TableCursor& table = FindCursor(cursor);
    const engine::FieldDescriptor& descriptor = BlobField(table, FieldIndex(table, field));
    RequireArgument(dataType, "data type output");
    // Memo and VarChar report ADS_BLOB_TEXT. Any other blob type reports its own field type.
    const bool text =
        descriptor.type == engine::kMemoField || descriptor.type == engine::kVarCharField;
    *dataType = text ? static_cast<uint16_t>(ADS_BLOB_TEXT) : descriptor.type;
  });
}

uint32_t AdsGetBinary(AdsHandle cursor, const char* field, uint32_t offset, uint8_t* data,
                      uint32_t* length) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    const size_t index = FieldIndex(table, field);
    RequireArgument(length, "length output");
    // The whole value is formed on every call, even when only a slice is copied out.
    const std::string_view value = BinaryValue(table, index);
    // Offsets past the end are clamped. For example, with a 10-byte value, offset 4 and *length
    // 100, 6 bytes are copied and *length becomes 6. Offset 20 copies nothing.
    const size_t start = std::min<size_t>(offset, value.size());
    const size_t copied = std::min<size_t>(*length, value.size() - start);
    // data is required only when something is to be copied, so reading at the end works with a
    // null buffer and returns 0.
    if (copied > 0) {
      RequireArgument(data, "data buffer");
      std::memcpy(data, value.data() + start, copied);
    }
    *length = static_cast<uint32_t>(copied);
  });
}

uint32_t AdsGetRecordCRC(AdsHandle cursor, uint32_t* crc, uint32_t options) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(crc, "checksum output");
    // Any non-zero options value is refused. The result is the checksum stored for the record,
    // read by StoredChecksum.
    if (options != 0) Fail(ADS_E_INVALID_ARGUMENT, "checksum options must be 0");
    *crc = table.StoredChecksum();
  });
}

uint32_t AdsGetLastAutoinc(AdsHandle handle, uint32_t* value) {
  return RunCursorCall([&] {
    // A statement answers for the inserts of its last run.
    if (engine::HandleTable::Instance().KindOf(handle) == ADS_HANDLE_STATEMENT) {
      // The handle is used as a statement only when the handle table reports the statement kind.
      // Any other handle is resolved as a cursor.
      const engine::SqlStatement& statement = engine::FindStatement(handle);
      RequireArgument(value, "value output");
      *value = static_cast<uint32_t>(statement.LastAutoIncrement());
      return;
    }
    // For a cursor, the value comes from the table's own LastAutoIncrement.
    const engine::TableCursor& table = FindCursor(handle);
    RequireArgument(value, "value output");
    *value = static_cast<uint32_t>(table.LastAutoIncrement());
  });
}

}  // extern "C"
