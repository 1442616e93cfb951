#pragma once
// Why a download failed, as far as the user can act on it. The web view reports a download it
// could not write as merely cancelled, so a full disk is read from the folder it was written in.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/shell_texts.hpp"

namespace dorvel::platform {

enum class DownloadFailure { unknown, no_space };

// No space when the file system of `folder` has less free than the download's announced length.
DownloadFailure download_failure(const std::filesystem::path& folder, std::optional<std::uint64_t> length);

// No space for the errors of a full disk or of a quota used up.
DownloadFailure download_failure(std::error_code ec);

// The line of the notice below the failed download's name: empty when the reason is unknown.
std::string_view failure_reason(const ShellTexts& texts, DownloadFailure failure);

}  // namespace dorvel::platform
