// The application's embedded front end: its compressed bytes as compiled in, and what they
// inflate to. Prints "compressed_bytes N" and "inflated_bytes N".
#include <iostream>

#include "context/assets.hpp"

int main() {
  const auto& table = dorvel::context::embedded_assets();
  std::size_t compressed = 0;
  std::size_t inflated = 0;
  for (const auto& entry : table.entries) {
    compressed += entry.size;
    auto bytes = dorvel::context::get_asset(table, entry.key);
    if (!bytes) {
      std::cerr << "cannot inflate " << entry.key << "\n";
      return 1;
    }
    inflated += bytes->size();
  }
  std::cout << "compressed_bytes " << compressed << "\ninflated_bytes " << inflated << std::endl;
  return 0;
}
