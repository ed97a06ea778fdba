// Recoverable secrets of a data dictionary.
//
// Some values the dictionary keeps must be given back in plain form: the table-encryption
// password (every user who opens a dictionary table needs it), the passwords of links and
// subscriptions. They cannot be hashed, so they are sealed with XChaCha20-Poly1305 under a
// random key that lives in the same dictionary file. This keeps them out of plain dumps and
// text searches of the file; it does not protect them from anyone who holds the file and this
// engine. User passwords are never kept this way (see user_store.h).
//
// Sealed form: nonce (24 bytes) | ciphertext | tag (16 bytes). A context text (which object
// and property the value belongs to) is bound as associated data, so a sealed value copied to
// another place does not open there.
//
// Threads: a SecretSealer is immutable after construction and safe to share.
#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

namespace engine {

// Initialises libsodium once; fails with ADS_E_INTERNAL when it cannot be initialised.
void RequireSodium();

class SecretSealer {
 public:
  static constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

  // A new random key.
  static std::string NewKey();

  // A sealer for `key`. Fails with ADS_E_TABLE_DAMAGED when the key has the wrong size.
  explicit SecretSealer(std::string_view key);
  ~SecretSealer();
  SecretSealer(const SecretSealer&) = delete;
  SecretSealer& operator=(const SecretSealer&) = delete;

  // The sealed form of `plain`, bound to `context`.
  std::string Seal(std::string_view plain, std::string_view context) const;

  // The plain form of `sealed`. Fails with ADS_E_TABLE_DAMAGED when the value was altered,
  // sealed under another key or for another context.
  std::string Open(std::string_view sealed, std::string_view context) const;

 private:
  std::array<unsigned char, kKeySize> key_;
};

}  // namespace engine
