#pragma once
// Reads the `path` header of a file write: percent-encoded, an absolute path or a file: URL.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::plugins::fs {

struct WriteTarget {
  std::string shown;           // the decoded path, as failure texts quote it
  std::filesystem::path path;  // absolute, lexically normal, without ".."
};

struct DecodedTarget {
  std::optional<WriteTarget> target;
  std::string error;  // set when target is not
};

DecodedTarget decode_write_target(std::string_view header);

}  // namespace dorvel::plugins::fs
