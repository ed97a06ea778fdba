/*
 * Encrypts or decrypts every record image and blob value of a table file inside one write
 * transaction. The cipher is registered as two SQL functions for the length of each call, so two
 * UPDATE statements can rewrite whole tables without the rows passing through C++ loops. Records
 * are chosen by image length, which separates plain images from sealed ones. The salt and
 * key-check properties are written or removed in the same transaction, so they change together
 * with the data.
 */
#include "engine/storage/table_encryption.h"

#include <sqlite3.h>

#include <vector>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/storage/engine_settings.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/sqlite_transaction.h"

namespace engine {

namespace {

// SQL callback for engine_seal(x): takes the cipher from the function's user data and returns a
// fresh blob. A NULL or empty argument has no blob pointer, so it is sealed as an empty string of
// length 0.
void SealFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* cipher = static_cast<const TableCipher*>(sqlite3_user_data(context));
  const auto* data = static_cast<const char*>(sqlite3_value_blob(arguments[0]));
  const int size = sqlite3_value_bytes(arguments[0]);
  std::string sealed;
  cipher->Seal(std::string_view(data == nullptr ? "" : data, size), sealed);
  sqlite3_result_blob64(context, sealed.data(), sealed.size(), SQLITE_TRANSIENT);
}

// SQL callback for engine_open(x). Raising an SQL error makes the running UPDATE statement fail
// instead of writing a wrong value.
void OpenFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* cipher = static_cast<const TableCipher*>(sqlite3_user_data(context));
  const auto* data = static_cast<const char*>(sqlite3_value_blob(arguments[0]));
  const int size = sqlite3_value_bytes(arguments[0]);
  // A sealed value holds at least TableCipher::kOverhead bytes, so anything shorter cannot be
  // opened.
  if (data == nullptr || static_cast<size_t>(size) < TableCipher::kOverhead) {
    sqlite3_result_error(context, "sealed value too short", -1);
    return;
  }
  // The extra byte keeps the buffer non-empty when the plain value is empty, that is, when the
  // sealed value is exactly kOverhead bytes long.
  std::vector<unsigned char> plain(size - TableCipher::kOverhead + 1);
  if (!cipher->Open(std::string_view(data, size), plain.data())) {
    sqlite3_result_error(context, "sealed value does not open", -1);
    return;
  }
  // SQLITE_TRANSIENT makes SQLite copy the result before the local buffer is freed.
  sqlite3_result_blob64(context, plain.data(), size - TableCipher::kOverhead, SQLITE_TRANSIENT);
}

// Makes the cipher callable from SQL as engine_seal(x) and engine_open(x) while it lives.
class CipherFunctions {
 public:
  CipherFunctions(TableFile& file, const TableCipher& cipher) : db_(file.Db()) {
    // SQLite takes its user data as a non-const pointer; the callbacks only read the cipher
    // through it. The cipher must outlive this object.
    auto* data = const_cast<TableCipher*>(&cipher);
    sqlite3_create_function_v2(db_, "engine_seal", 1, SQLITE_UTF8, data, SealFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db_, "engine_open", 1, SQLITE_UTF8, data, OpenFunction, nullptr,
                               nullptr, nullptr);
  }
  // Registering the same names with no callbacks removes the functions, so no SQL run later can
  // call into a cipher that no longer exists.
  ~CipherFunctions() {
    sqlite3_create_function_v2(db_, "engine_seal", 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db_, "engine_open", 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  }
  CipherFunctions(const CipherFunctions&) = delete;
  CipherFunctions& operator=(const CipherFunctions&) = delete;

 private:
  sqlite3* db_;
};

// Runs a single UPDATE whose only parameter is an image length in bytes.
void RunWithLength(TableFile& file, const char* sql, int64_t length) {
  Statement statement(file.Db(), sql, file.Path());
  StatementUse use(statement);
  use->BindInt(1, length);
  use->Run();
}

}  // namespace

StoredEncryption ReadStoredEncryption(TableFile& file) {
  return {file.BytesProperty("cipher_salt"), file.BytesProperty("cipher_check")};
}

// The functions are declared before the transaction, so they are still registered while the
// transaction object is destroyed.
bool EncryptTableFile(TableFile& file, const TableCipher& cipher, const std::string& salt) {
  const CipherFunctions functions(file, cipher);
  WriteTransaction transaction(file);
  // The encryption state is read after the write transaction has begun, so no other connection can
  // change it before the updates.
  if (ReadStoredEncryption(file).IsEncrypted()) return false;
  const int64_t length = file.Layout().RecordLength();
  // Only images of exactly the plain record length are sealed. An image that is already sealed is
  // longer by kOverhead and is left alone.
  RunWithLength(file, "UPDATE records SET image = engine_seal(image) WHERE length(image) = ?",
                length);
  ExecuteSql(file.Db(), "UPDATE blobs SET value = engine_seal(value)", file.Path());
  // The salt and check are written inside the same transaction, so after a commit the properties
  // describe the data exactly.
  file.SetBytesProperty("cipher_salt", salt);
  file.SetBytesProperty("cipher_check", cipher.KeyCheck());
  transaction.Commit();
  NoteWrite();
  return true;
}

bool DecryptTableFile(TableFile& file, const TableCipher& cipher) {
  const CipherFunctions functions(file, cipher);
  WriteTransaction transaction(file);
  const StoredEncryption stored = ReadStoredEncryption(file);
  if (!stored.IsEncrypted()) return false;
  // The key check is compared before any row is touched, so a wrong password leaves the file
  // unchanged and is never mistaken for damage.
  if (stored.check != cipher.KeyCheck()) Fail(ADS_E_WRONG_PASSWORD, file.Path());
  // Example: a record length of 100 selects only images of 100 + kOverhead bytes.
  const int64_t sealedLength = file.Layout().RecordLength() + TableCipher::kOverhead;
  try {
    RunWithLength(file, "UPDATE records SET image = engine_open(image) WHERE length(image) = ?",
                  sealedLength);
    ExecuteSql(file.Db(), "UPDATE blobs SET value = engine_open(value)", file.Path());
  } catch (const EngineError& error) {
    Fail(ADS_E_TABLE_DAMAGED, error.what());
  }
  file.SetBytesProperty("cipher_salt", std::nullopt);
  file.SetBytesProperty("cipher_check", std::nullopt);
  transaction.Commit();
  NoteWrite();
  return true;
}

}  // namespace engine
