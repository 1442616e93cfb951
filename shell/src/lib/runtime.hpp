#pragma once
// An asio io_context kept running by a pool of worker threads until it is stopped.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace dorvel_lib {

class Runtime {
 public:
  // Throws std::system_error when the context or a thread cannot be made.
  explicit Runtime(unsigned threads);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::io_context& context() { return io_; }
  // Finishes nothing further: pending work is dropped, the workers are joined.
  void stop();

  static unsigned default_threads();

 private:
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::vector<std::thread> workers_;
};

}  // namespace dorvel_lib
