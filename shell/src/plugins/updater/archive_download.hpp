#pragma once
// The update archive on its way in: written to a file of this user's own as it arrives, its
// prehash taken on the way, reported on the page's channel, and ended when it is too slow, takes
// longer than its size allows or grows too large.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/channel.hpp"
#include "net/https_client.hpp"
#include "plugins/updater/download_limits.hpp"
#include "plugins/updater/minisign.hpp"

namespace dorvel::plugins::updater {

class ArchiveDownload final : public net::ResponseHandler {
 public:
  // Creates `file`, which must not exist yet. Throws std::runtime_error.
  ArchiveDownload(std::filesystem::path file, bridge::Channel channel, DownloadLimits limits);
  ~ArchiveDownload() override;
  ArchiveDownload(const ArchiveDownload&) = delete;
  ArchiveDownload& operator=(const ArchiveDownload&) = delete;

  bool on_head(long status, std::optional<std::uint64_t> length) override;
  bool on_chunk(std::string_view bytes) override;

  // After the transfer: the text of the failure, or nothing when the archive is whole in its file,
  // synced to disk, and Finished was sent.
  std::optional<std::string> finish(long status);

  // What the signature is checked against; the legacy form maps the file.
  SignedData signed_data();

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bridge::Channel channel_;
  DownloadLimits limits_;
  Prehash prehash_;
  std::uint64_t received_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::optional<std::string> failure_;
  void* mapped_ = nullptr;  // the file's bytes, mapped only for the legacy form
  std::size_t mapped_size_ = 0;
};

}  // namespace dorvel::plugins::updater
