/*
 * Reads whether a failed download lacked space, either from the folder's free space against the
 * announced length or from an error code, and picks the notice line for it.
 */
#include "platform/download_failure.hpp"

#include <cerrno>

namespace dorvel::platform {

DownloadFailure download_failure(const std::filesystem::path& folder, std::optional<std::uint64_t> length) {
  // With no announced length there is nothing to compare.
  if (!length) return DownloadFailure::unknown;
  std::error_code ec;
  const auto space = std::filesystem::space(folder, ec);
  // A failed space query gives unknown. 10 MB free against 50 MB announced gives no_space.
  return !ec && space.available < *length ? DownloadFailure::no_space : DownloadFailure::unknown;
}

DownloadFailure download_failure(std::error_code ec) {
  // ENOSPC and EDQUOT are errno values, so only codes of the generic or system category are read.
  const bool errno_value = ec.category() == std::generic_category() || ec.category() == std::system_category();
  const bool full = errno_value && (ec.value() == ENOSPC || ec.value() == EDQUOT);
  return full ? DownloadFailure::no_space : DownloadFailure::unknown;
}

std::string_view failure_reason(const ShellTexts& texts, DownloadFailure failure) {
  return failure == DownloadFailure::no_space ? texts.no_space : std::string_view();
}

}  // namespace dorvel::platform
