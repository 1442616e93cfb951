/*
 * Receives the update archive as a response handler. The constructor creates the file, on_head
 * checks the status and announced length and sets the deadline, each on_chunk appends to the file
 * and the prehash, and finish reports the outcome. failure_ carries the reason from the callbacks
 * to finish, since they can only return false. signed_data comes last and may map the written
 * file.
 */
#include "plugins/updater/archive_download.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace dorvel::plugins::updater {

namespace {

std::string system_error_text() { return std::error_code(errno, std::generic_category()).message(); }

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes also ends as failure, so the loop cannot spin.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::chrono::milliseconds DownloadLimits::time_for(std::optional<std::uint64_t> length) const {
  if (!length) return longest;
  // A 10485760-byte announcement gives 10485760 * 1000 / 102400 = 102400 ms, so 60 s plus 102.4 s;
  // past 86016000 bytes the result is capped at 15 minutes.
  const auto transfer = std::chrono::milliseconds(*length * 1000 / expected_bytes_per_second);
  return std::min(longest, base_time + transfer);
}

ArchiveDownload::ArchiveDownload(std::filesystem::path file, bridge::Channel channel,
                                 DownloadLimits limits)
    : file_(std::move(file)), channel_(std::move(channel)), limits_(limits) {
  // O_EXCL fails when anything already exists at the path, a link included, so an earlier file is
  // never reused.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0)
    throw std::runtime_error("Could not make the download file " + file_.string() + ": " +
                             system_error_text());
  deadline_ = std::chrono::steady_clock::now() + limits_.longest;
}

ArchiveDownload::~ArchiveDownload() {
  if (mapped_) ::munmap(mapped_, mapped_size_);
  if (fd_ >= 0) ::close(fd_);
}

bool ArchiveDownload::on_head(long status, std::optional<std::uint64_t> length) {
  // A failed status leaves failure_ empty, so finish reports the status itself.
  if (!net::is_success(status)) return false;
  if (length && *length > limits_.max_bytes) {
    failure_ = "The update is larger than " + std::to_string(limits_.max_bytes) + " bytes";
    return false;
  }
  deadline_ = std::chrono::steady_clock::now() + limits_.time_for(length);
  channel_.send({{"event", "Started"},
                 {"data", {{"contentLength", length ? nlohmann::json(*length) : nullptr}}}});
  return true;
}

bool ArchiveDownload::on_chunk(std::string_view bytes) {
  if (std::chrono::steady_clock::now() > deadline_) {
    failure_ = "The download took longer than its size allows";
    return false;
  }
  // Subtracting keeps the sum from overflowing, and received_ never exceeds max_bytes, so the
  // difference cannot wrap; with 100 bytes left, a 200-byte chunk is refused.
  if (bytes.size() > limits_.max_bytes - received_) {
    failure_ = "The update is larger than " + std::to_string(limits_.max_bytes) + " bytes";
    return false;
  }
  if (!write_all(fd_, bytes)) {
    failure_ = "Could not write the download: " + system_error_text();
    return false;
  }
  received_ += bytes.size();
  prehash_.update(bytes);
  channel_.send({{"event", "Progress"}, {"data", {{"chunkLength", bytes.size()}}}});
  return true;
}

std::optional<std::string> ArchiveDownload::finish(long status) {
  // A recorded failure is reported ahead of the final status.
  if (failure_) return failure_;
  if (!net::is_success(status)) return "Download request failed with status: " + std::to_string(status);
  if (::fsync(fd_) != 0) return "Could not write the download: " + system_error_text();
  channel_.send({{"event", "Finished"}});
  return std::nullopt;
}

SignedData ArchiveDownload::signed_data() {
  return {prehash_.digest(), [this]() -> std::string_view {
            // Mapped on the first call and reused after that; a failed map returns an empty view
            // and is tried again next time. The lambda holds this, so it must not outlive the
            // download.
            if (!mapped_ && received_ > 0) {
              void* at = ::mmap(nullptr, received_, PROT_READ, MAP_PRIVATE, fd_, 0);
              if (at == MAP_FAILED) return {};
              mapped_ = at;
              mapped_size_ = received_;
            }
            return {static_cast<const char*>(mapped_), mapped_size_};
          }};
}

}  // namespace dorvel::plugins::updater
