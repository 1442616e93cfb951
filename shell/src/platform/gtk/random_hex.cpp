/*
 * Draws secure random bytes through libsodium and returns them as hex, two characters for each
 * byte.
 */
#include "platform/gtk/random_hex.hpp"

#include <sodium.h>

#include <stdexcept>

namespace dorvel::platform::gtk {

std::string random_hex(std::size_t bytes) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  // sodium_bin2hex writes a terminating NUL into the extra byte, which is dropped here.
  hex.pop_back();
  return hex;
}

}  // namespace dorvel::platform::gtk
