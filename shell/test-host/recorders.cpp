#include "recorders.hpp"

#include <asio/post.hpp>

namespace dorvel::test_host {

void RecordingLauncher::open(const std::string& target) {
  std::lock_guard lock(mutex_);
  opened_.push_back({{"target", target}});
}

nlohmann::json RecordingLauncher::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

void RecordingAppControl::restart() {
  // The hooks run before the count is raised and outside the lock.
  run_exit_hooks_();
  std::lock_guard lock(mutex_);
  ++restarts_;
}

int RecordingAppControl::restarts() const {
  std::lock_guard lock(mutex_);
  return restarts_;
}

void RecordingPageScripts::add(std::string source) {
  std::lock_guard lock(mutex_);
  scripts_.push_back(std::move(source));
}

// The guard keeps run() from returning while the queue is empty; members are built in declared
// order, so the thread starts last.
OrderedThread::OrderedThread() : work_(asio::make_work_guard(context_)), thread_([this] { context_.run(); }) {}

OrderedThread::~OrderedThread() {
  // Dropping the guard lets run() return once the queued work is done.
  work_.reset();
  thread_.join();
}

void OrderedThread::post(std::function<void()> work) { asio::post(context_, std::move(work)); }

}  // namespace dorvel::test_host
