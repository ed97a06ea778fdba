/*
 * Maps engine error codes to fixed English texts and raises EngineError with that text and an
 * optional detail. In the files shown, every failure is raised through Fail, so the exception
 * carries the code passed to it and a text built from that code.
 */
#include "engine/core/engine_error.h"

#include "client_engine.h"

namespace engine {

// Returns string literals, so the pointer stays valid for the whole program and is never freed by
// callers.
const char* ErrorText(uint32_t code) {
  // One case per code. Two codes sharing a value would be rejected by the compiler as duplicate
  // case labels.
  switch (code) {
    // Even success has a text, so a cleared code can still be shown.
    case ADS_OK:
      return "No error";
    case ADS_E_BUFFER_TOO_SMALL:
      return "The buffer is too small for the value";
    case ADS_E_INVALID_RECORD_NUMBER:
      return "Invalid record number";
    case ADS_E_INVALID_CONNECTION:
      return "Invalid connection handle";
    case ADS_E_NO_FILTER:
      return "No filter is set";
    case ADS_E_NO_SCOPE:
      return "No scope is set";
    case ADS_E_NO_KEY_POSITION:
      return "There is no key position";
    case ADS_E_PERMISSION_DENIED:
      return "Permission denied";
    case ADS_E_NO_MORE_TABLES:
      return "No more tables found";
    case ADS_E_STATIC_CURSOR_LOCK:
      return "A static cursor cannot be locked";
    case ADS_E_NO_CURRENT_RECORD:
      return "There is no current record";
    case ADS_E_NOTHING_TO_CANCEL:
      return "There is no pending update to cancel";
    case ADS_E_INVALID_STATEMENT:
      return "Invalid statement handle";
    case ADS_E_NO_ROW_COUNT:
      return "The statement has no row count";
    case ADS_E_NOT_IN_DICTIONARY:
      return "The object is not in the data dictionary";
    case ADS_E_NO_MORE_OBJECTS:
      return "No more data dictionary objects";
    case ADS_E_PROPERTY_NOT_SET:
      return "The property is not set";
    case ADS_E_SQL:
      return "Error 7200: SQL error";
    case ADS_E_SQL_PREPARE_AGAIN:
      return "Error 7209: the statement must be prepared again";
    case ADS_E_INVALID_HANDLE:
      return "Invalid handle";
    case ADS_E_INVALID_ARGUMENT:
      return "Invalid argument";
    case ADS_E_SERVER_NOT_AVAILABLE:
      return "The requested server type is not available; this engine works only locally";
    case ADS_E_PATH_NOT_FOUND:
      return "Path not found";
    case ADS_E_INVALID_DATE:
      return "Invalid date";
    case ADS_E_FILE_OPERATION:
      return "File operation failed";
    case ADS_E_TABLE_EXISTS:
      return "A file of that name exists already";
    case ADS_E_NOT_A_TABLE:
      return "The file is not a table of this engine";
    case ADS_E_TABLE_DAMAGED:
      return "The table file is damaged";
    case ADS_E_TABLE_BUSY:
      return "The table file is busy: another process holds its storage lock";
    case ADS_E_TABLE_IN_USE:
      return "The table is in use";
    case ADS_E_TABLE_TYPE_MISMATCH:
      return "The file holds a table of another type";
    case ADS_E_TABLE_READ_ONLY:
      return "The table does not accept changes";
    case ADS_E_RECORD_LOCKED:
      return "The record is locked";
    case ADS_E_EXCLUSIVE_REQUIRED:
      return "The operation needs the table opened exclusively";
    case ADS_E_ENCRYPTION_NOT_ENABLED:
      return "The table is encrypted and its password has not been given";
    case ADS_E_WRONG_PASSWORD:
      return "The encryption password does not fit the table";
    case ADS_E_NAME_EXISTS:
      return "An object of that name exists already";
    case ADS_E_LOGIN_FAILED:
      return "The log-in to the data dictionary failed";
    case ADS_E_LOGINS_DISABLED:
      return "Log-ins to the data dictionary are disabled";
    case ADS_E_RI_VIOLATION:
      return "The change would break a referential-integrity rule";
    case ADS_E_OBJECT_IN_USE:
      return "Other objects or data depend on the object";
    case ADS_E_INVALID_PROPERTY:
      return "The object has no property of that id";
    case ADS_E_READ_ONLY_PROPERTY:
      return "The property cannot be set";
    case ADS_E_WRITE_ONLY_PROPERTY:
      return "The property cannot be read";
    case ADS_E_UNSUPPORTED:
      return "This engine does not offer that";
    case ADS_E_INVALID_FIELD_DEFINITION:
      return "Invalid field definition";
    case ADS_E_FIELD_NOT_FOUND:
      return "Field not found";
    case ADS_E_FIELD_TYPE:
      return "The operation does not apply to a field of this type";
    case ADS_E_FIELD_READ_ONLY:
      return "The engine maintains the value of this field";
    case ADS_E_EXPRESSION_SYNTAX:
      return "Expression syntax error";
    case ADS_E_EXPRESSION_TYPE:
      return "Expression type error";
    case ADS_E_TRANSACTION_ACTIVE:
      return "The connection has a transaction already";
    case ADS_E_NO_TRANSACTION:
      return "The connection has no transaction";
    case ADS_E_SAVEPOINT_NOT_FOUND:
      return "The transaction has no savepoint of that name";
    case ADS_E_DUPLICATE_KEY:
      return "A unique index holds the key already";
    case ADS_E_INDEX_NOT_FOUND:
      return "The cursor has no open index of that name";
    case ADS_E_INDEX_FILE_OPEN:
      return "The index file is open on the cursor already";
    case ADS_E_STRUCTURAL_INDEX:
      return "The structural index cannot be closed";
    case ADS_E_KEY_TOO_LONG:
      return "The key is longer than the index's keys";
    case ADS_E_INDEX_FILE_MISMATCH:
      return "The index file belongs to another table";
    case ADS_E_BOOKMARK_MISMATCH:
      return "The bookmarks were taken in different orders";
    case ADS_E_VALUE_TOO_LARGE:
      return "The value does not fit the field";
    case ADS_E_INVALID_FIELD_VALUE:
      return "The value is not valid for the field's type";
    case ADS_E_OUT_OF_MEMORY:
      return "Out of memory";
    case ADS_E_INTERNAL:
      return "Internal engine error";
    // Any code not listed gets a generic text rather than a null pointer, so callers can always
    // use the result.
    default:
      return "Unknown engine error";
  }
}

void Fail(uint32_t code, const std::string& detail) {
  // Copied into a std::string so the detail can be appended.
  std::string text = ErrorText(code);
  // An empty detail leaves the bare text. Otherwise ": " joins them, so
  // Fail(ADS_E_FIELD_NOT_FOUND, "field \"NAME\" of table t") throws the text Field not found:
  // field "NAME" of table t.
  if (!detail.empty()) text += ": " + detail;
  // Fail never returns normally, and callers such as StoredKey's default case rely on that to have
  // no value to return.
  throw EngineError(code, text);
}

}  // namespace engine
