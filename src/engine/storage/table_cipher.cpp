/*
 * Derives a table key from a password and a salt with Argon2id, keeping derived keys in a
 * process-wide cache. Values are sealed and opened with XChaCha20-Poly1305, laid out as nonce,
 * ciphertext and tag. The constructor starts libsodium, checks the salt size and takes the key
 * from the cache. Seal, Open and KeyCheck then use only that key.
 */
#include "engine/storage/table_cipher.h"

#include <cstring>
#include <map>
#include <mutex>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

constexpr char kKeyCheckText[] = "table key check v1";

void InitialiseSodium() {
  // The static is set once, so sodium_init runs only on the first call; a failure is remembered,
  // and every later call fails too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) Fail(ADS_E_INTERNAL, "the cipher library cannot start");
}

// Derived keys by salt and password digest, so a table reopened with the same password is not
// hashed again.
class KeyCache {
 public:
  Key Derive(std::string_view password, std::string_view salt) {
    // The cache id is the salt followed by an unkeyed hash of the password, so the same pair
    // always finds the same entry without the password being a map key.
    std::string id(salt);
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       nullptr, 0);
    id.append(reinterpret_cast<const char*>(digest), sizeof digest);
    // The lock covers lookup, derivation and insertion, so two threads asking for the same pair
    // derive it only once.
    std::lock_guard lock(mutex_);
    const auto found = keys_.find(id);
    if (found != keys_.end()) return found->second;
    Key key;
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(),
                      reinterpret_cast<const unsigned char*>(salt.data()),
                      crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
      Fail(ADS_E_OUT_OF_MEMORY, "deriving the table key");
    }
    keys_.emplace(std::move(id), key);
    return key;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Key> keys_;
};

KeyCache& Keys() {
  static KeyCache cache;
  return cache;
}

}  // namespace

TableCipher::TableCipher(std::string_view password, std::string_view salt) {
  InitialiseSodium();
  if (salt.size() != kSaltSize) Fail(ADS_E_INVALID_ARGUMENT, "table salt of the wrong size");
  key_ = Keys().Derive(password, salt);
}

TableCipher::~TableCipher() {
  sodium_memzero(key_.data(), key_.size());
}

std::string TableCipher::NewSalt() {
  InitialiseSodium();
  std::string salt(kSaltSize, '\0');
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

std::string TableCipher::KeyCheck() const {
  unsigned char check[crypto_generichash_BYTES];
  crypto_generichash(check, sizeof check, reinterpret_cast<const unsigned char*>(kKeyCheckText),
                     sizeof kKeyCheckText - 1, key_.data(), key_.size());
  return std::string(reinterpret_cast<const char*>(check), sizeof check);
}

void TableCipher::Seal(std::string_view plain, std::string& out) const {
  // The nonce goes at the start of out and the ciphertext with its tag after it: 100 plain bytes
  // become 24 + 100 + 16 = 140.
  out.resize(plain.size() + kOverhead);
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  randombytes_buf(nonce, kNonceSize);
  unsigned long long sealedLength = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &sealedLength,
                                             reinterpret_cast<const unsigned char*>(plain.data()),
                                             plain.size(), nullptr, 0, nullptr, nonce, key_.data());
}

bool TableCipher::Open(std::string_view sealed, unsigned char* out) const {
  // Anything shorter than a nonce and a tag cannot be sealed; otherwise the tag check fails for
  // foreign or altered bytes.
  if (sealed.size() < kOverhead) return false;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  unsigned long long plainLength = 0;
  return crypto_aead_xchacha20poly1305_ietf_decrypt(out, &plainLength, nullptr, nonce + kNonceSize,
                                                    sealed.size() - kNonceSize, nullptr, 0, nonce,
                                                    key_.data()) == 0;
}

std::string_view TableCipher::EncipheredPart(std::string_view sealed) {
  if (sealed.size() < kOverhead) return sealed;
  // Skips the 24-byte nonce and drops the 16-byte tag, so a 140-byte sealed value yields its 100
  // enciphered bytes.
  return sealed.substr(kNonceSize, sealed.size() - kOverhead);
}

}  // namespace engine
