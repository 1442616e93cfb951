/*
 * Verifies minisign signatures with libsodium's Ed25519 and BLAKE2b. The key and the signature
 * each arrive as Base64 of a whole file's text. Each is decoded, split into lines with the leading
 * untrusted comments dropped, and its first remaining line decoded again into fixed binary fields.
 * A SignedData carries the prehash, which Prehash builds as data arrives, and a callback for the
 * raw bytes.
 */
#include "plugins/updater/minisign.hpp"

#include <sodium.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dorvel::plugins::updater {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kSignatureSize = crypto_sign_BYTES;

// The buffer is sized to the text, never smaller than the decoded length. Spaces and line breaks
// may sit inside the Base64. Trailing non-Base64 leaves `end` short of the text's end, and the
// whole input is rejected.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  std::vector<std::uint8_t> out(text.size());
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

// A trailing '\r' is cut, so CRLF files read alike. A final newline adds no empty last line, and
// "a\n\nb" gives "a", "", "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The lines after the untrusted comments.
std::vector<std::string_view> payload_lines(std::string_view text) {
  auto lines = lines_of(text);
  std::size_t first = 0;
  while (first < lines.size() && starts_with(lines[first], kUntrustedPrefix)) ++first;
  return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

// The decoded signature line is 2 tag bytes, an 8-byte key id and the 64-byte Ed25519 signature.
// With only byte members there is no padding, so 2 + 8 + 64 = 74 and the decoded bytes copy
// straight in.
struct Signature {
  std::uint8_t algorithm[2];
  std::uint8_t key_id[8];
  std::uint8_t signature[kSignatureSize];
};
static_assert(sizeof(Signature) == 74);

bool ed25519_ok(const std::uint8_t* signature, const std::uint8_t* message, std::size_t size,
                const PublicKey& key) {
  return crypto_sign_verify_detached(signature, message, size, key.key.data()) == 0;
}

}  // namespace

// The key line must decode to exactly 42 bytes: the "Ed" tag, the key id at offsets 2 to 9, then
// the 32-byte key at 10 to 41.
std::optional<PublicKey> parse_public_key(std::string_view base64_file) {
  if (sodium_init() < 0) return std::nullopt;
  auto file = decode_base64(base64_file);
  if (!file) return std::nullopt;
  auto lines = payload_lines(as_text(*file));
  if (lines.empty()) return std::nullopt;
  auto raw = decode_base64(lines.front());
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return std::nullopt;
  PublicKey key;
  std::copy(raw->begin() + 2, raw->begin() + 10, key.key_id.begin());
  std::copy(raw->begin() + 10, raw->end(), key.key.begin());
  return key;
}

Prehash::Prehash() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES_MAX);
}

void Prehash::update(std::string_view bytes) {
  crypto_generichash_update(&state_, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            bytes.size());
}

std::array<std::uint8_t, crypto_generichash_BYTES_MAX> Prehash::digest() {
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> out{};
  crypto_generichash_final(&state_, out.data(), out.size());
  return out;
}

// Hashes the whole buffer and hands the same view back through the callback, so either form of
// signature can be checked.
bool verify_signature(std::string_view data, std::string_view base64_file, const PublicKey& key) {
  Prehash prehash;
  prehash.update(data);
  return verify_signature(SignedData{prehash.digest(), [data] { return data; }}, base64_file, key);
}

bool verify_signature(const SignedData& data, std::string_view base64_file, const PublicKey& key) {
  if (sodium_init() < 0) return false;
  auto file = decode_base64(base64_file);
  if (!file) return false;
  auto lines = payload_lines(as_text(*file));
  if (lines.size() < 3 || !starts_with(lines[1], kTrustedPrefix)) return false;
  auto raw = decode_base64(lines[0]);
  auto global = decode_base64(lines[2]);
  if (!raw || raw->size() != sizeof(Signature) || !global || global->size() != kSignatureSize)
    return false;
  Signature sig;
  std::copy(raw->begin(), raw->end(), reinterpret_cast<std::uint8_t*>(&sig));
  if (!std::equal(key.key_id.begin(), key.key_id.end(), sig.key_id)) return false;

  // "ED" signs the BLAKE2b-512 prehash and "Ed" the raw bytes. Only the legacy branch calls
  // data.bytes(), and any other tag fails.
  if (sig.algorithm[0] == 'E' && sig.algorithm[1] == 'D') {
    if (!ed25519_ok(sig.signature, data.prehash.data(), data.prehash.size(), key)) return false;
  } else if (sig.algorithm[0] == 'E' && sig.algorithm[1] == 'd') {
    const std::string_view bytes = data.bytes();
    if (!ed25519_ok(sig.signature, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                    bytes.size(), key))
      return false;
  } else {
    return false;
  }

  // The global signature covers the 64 signature bytes followed by the trusted comment after its
  // prefix. Changing either one breaks it.
  auto trusted = lines[1].substr(kTrustedPrefix.size());
  std::vector<std::uint8_t> covered(sig.signature, sig.signature + kSignatureSize);
  covered.insert(covered.end(), trusted.begin(), trusted.end());
  return ed25519_ok(global->data(), covered.data(), covered.size(), key);
}

}  // namespace dorvel::plugins::updater
