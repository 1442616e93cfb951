#pragma once
// How long and how large an update download may be: while it runs the window waits for it, so a
// download that cannot finish in a useful time fails and the dialog offers its way out.
#include <chrono>
#include <cstdint>
#include <optional>

namespace dorvel::plugins::updater {

struct DownloadLimits {
  // Slower than this over `slow_for` ends it.
  long slow_bytes_per_second = 10 * 1024;
  std::chrono::seconds slow_for{30};
  // The time its size allows: `base_time`, and the announced length at `expected_bytes_per_second`,
  // but never more than `longest`, which is also the time of a download that announces no length.
  std::chrono::milliseconds base_time{std::chrono::minutes(1)};
  std::uint64_t expected_bytes_per_second = 100 * 1024;
  std::chrono::milliseconds longest{std::chrono::minutes(15)};
  std::uint64_t max_bytes = std::uint64_t{1} << 30;

  std::chrono::milliseconds time_for(std::optional<std::uint64_t> length) const;
};

}  // namespace dorvel::plugins::updater
