/*
 * Seals and opens recoverable dictionary values with libsodium's XChaCha20-Poly1305. RequireSodium
 * guards every path that creates keys or sealers. A SecretSealer keeps its own copy of the key,
 * uses it for Seal and Open, and wipes it when destroyed.
 */
#include "engine/dictionary/dictionary_secrets.h"

#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

void RequireSodium() {
  // The function-local static runs sodium_init only once and keeps the result, so a failed start
  // makes every later call fail too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) Fail(ADS_E_INTERNAL, "the cryptographic library could not be initialised");
}

std::string SecretSealer::NewKey() {
  RequireSodium();
  std::string key(kKeySize, '\0');
  randombytes_buf(key.data(), key.size());
  return key;
}

SecretSealer::SecretSealer(std::string_view key) {
  RequireSodium();
  // A key of the wrong length is treated as a damaged dictionary, not as a caller error.
  if (key.size() != kKeySize) Fail(ADS_E_TABLE_DAMAGED, "the dictionary's sealing key is damaged");
  std::memcpy(key_.data(), key.data(), kKeySize);
}

SecretSealer::~SecretSealer() {
  // The key bytes are cleared so the destroyed object leaves no copy of them behind.
  sodium_memzero(key_.data(), key_.size());
}

std::string SecretSealer::Seal(std::string_view plain, std::string_view context) const {
  // With layout nonce, ciphertext, tag, an 8-byte secret seals to 24 + 8 + 16 = 48 bytes.
  std::string sealed(kNonceSize + plain.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  // Each call draws a fresh random nonce, so sealing the same text twice gives different bytes.
  randombytes_buf(out, kNonceSize);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceSize, &written, Bytes(plain), plain.size(),
                                             Bytes(context), context.size(), nullptr, out,
                                             key_.data());
  return sealed;
}

std::string SecretSealer::Open(std::string_view sealed, std::string_view context) const {
  // Anything shorter than nonce plus tag (40 bytes) cannot hold even an empty secret.
  if (sealed.size() < kNonceSize + kTagSize) {
    Fail(ADS_E_TABLE_DAMAGED, "a sealed dictionary value is too short");
  }
  std::string plain(sealed.size() - kNonceSize - kTagSize, '\0');
  unsigned long long written = 0;
  const int status = crypto_aead_xchacha20poly1305_ietf_decrypt(
      reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr, Bytes(sealed) + kNonceSize,
      sealed.size() - kNonceSize, Bytes(context), context.size(), Bytes(sealed), key_.data());
  if (status != 0) Fail(ADS_E_TABLE_DAMAGED, "a sealed dictionary value does not open");
  return plain;
}

}  // namespace engine
