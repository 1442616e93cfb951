#pragma once
// minisign signatures: the prehashed ("ED", BLAKE2b-512) and legacy ("Ed") Ed25519 forms.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace dorvel::plugins::updater {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// The configured form: the Base64 of the public-key file's text (a comment line, then the key
// line). nullopt when it is not one.
std::optional<PublicKey> parse_public_key(std::string_view base64_file);

// The BLAKE2b-512 hash that the prehashed form signs, taken as the data goes by.
class Prehash {
 public:
  Prehash();
  void update(std::string_view bytes);
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest();

 private:
  crypto_generichash_state state_;
};

// What a signature is checked against: the prehash of the data, and the data itself, which only
// the legacy form needs.
struct SignedData {
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> prehash;
  std::function<std::string_view()> bytes;
};

// `base64_file` is the Base64 of the whole signature file's text. True only when the key id is
// the key's, the signature covers the data and the global signature covers the signature and its
// trusted comment.
bool verify_signature(const SignedData& data, std::string_view base64_file, const PublicKey& key);
bool verify_signature(std::string_view data, std::string_view base64_file, const PublicKey& key);

}  // namespace dorvel::plugins::updater
