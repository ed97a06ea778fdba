// Encrypting and decrypting a whole table file, each as one transaction.
//
// Encryption seals every record image and blob value (see table_cipher.h) and stores the
// table's salt and key-check value; decryption opens them all again and removes both. Record
// images tell by their size whether they are sealed (record length + TableCipher::kOverhead)
// or plain, so a reader never depends on what it believed the table's state to be; blob values
// are sealed exactly when their record is. Both operations are idempotent: encrypting an
// encrypted table or decrypting a plain one changes nothing. A failure leaves the file as it
// was. Threads: used with its TableFile by one thread at a time.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/table_cipher.h"
#include "engine/storage/table_file.h"

namespace engine {

// The encryption properties of a table as stored now.
struct StoredEncryption {
  std::optional<std::string> salt;   // present iff the table is encrypted
  std::optional<std::string> check;  // the key-check value
  bool IsEncrypted() const { return salt.has_value(); }
};

StoredEncryption ReadStoredEncryption(TableFile& file);

// Seals every record and blob under `cipher`, whose salt is `salt`, in one transaction.
// Nothing happens when the table is already encrypted (returns false then).
bool EncryptTableFile(TableFile& file, const TableCipher& cipher, const std::string& salt);

// Opens every record and blob with `cipher` in one transaction. Nothing happens when the table
// is plain (returns false then). ADS_E_WRONG_PASSWORD when the cipher is not the table's;
// ADS_E_TABLE_DAMAGED when a sealed value does not open.
bool DecryptTableFile(TableFile& file, const TableCipher& cipher);

}  // namespace engine
