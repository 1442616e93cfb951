#pragma once
// The seeded hash of the asset table; the generator and the generated look-up share it.
#include <cstdint>
#include <string_view>

namespace dorvel::context {

// FNV-1a over the key, started from a seed-dependent basis and finished with a mixer so that
// different seeds spread the same keys differently.
constexpr std::uint64_t asset_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9e3779b97f4a7c15ull);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace dorvel::context
