// The cipher of an encrypted table.
//
// A table's key is derived from its password and a random per-table salt with libsodium's
// password hashing (Argon2id with deliberately cheap parameters: the table file, not the
// password hash, is what an attacker holds, and every open must stay fast). Derived keys are
// cached in-process by (password, salt), so reopening a table costs nothing. Every record image
// and blob value is sealed separately with XChaCha20-Poly1305 under a fresh random nonce:
//
//   sealed = nonce (24 bytes) | plain bytes enciphered (same length) | tag (16 bytes)
//
// A key-check value (a keyed hash of a fixed text) stored in the table tells a wrong password
// at once, before any record is read.
//
// Threads: a TableCipher is immutable after construction and safe to share; the key cache is
// guarded by its own mutex.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TableCipher {
 public:
  static constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  static constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  static constexpr size_t kOverhead = kNonceSize + kTagSize;
  static constexpr size_t kSaltSize = crypto_pwhash_SALTBYTES;

  // A cipher for `password` and `salt`; the key comes from the in-process cache when the same
  // pair was derived before. Fails with ADS_E_INVALID_ARGUMENT for a salt of the wrong size.
  TableCipher(std::string_view password, std::string_view salt);
  ~TableCipher();
  TableCipher(const TableCipher&) = delete;
  TableCipher& operator=(const TableCipher&) = delete;

  // A new random salt.
  static std::string NewSalt();

  // The key-check value of this cipher's key.
  std::string KeyCheck() const;

  // Replaces `out` with the sealed form of `plain`.
  void Seal(std::string_view plain, std::string& out) const;

  // Writes the plain form of `sealed` (sealed.size() - kOverhead bytes) to `out`. False when
  // the bytes were not sealed with this key or were altered.
  bool Open(std::string_view sealed, unsigned char* out) const;

  // The enciphered bytes of a sealed value (what a reader without the key sees), or the
  // bytes themselves when they are too short to be sealed.
  static std::string_view EncipheredPart(std::string_view sealed);

 private:
  std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES> key_;
};

}  // namespace engine
