/*
 * Runs one asio io_context on a fixed number of worker threads. The work guard keeps run() from
 * returning while idle, and stop() drops it, stops the context, then joins or detaches each
 * worker.
 */
#include "lib/runtime.hpp"

namespace dorvel_lib {

Runtime::Runtime(unsigned threads) : guard_(asio::make_work_guard(io_)) {
  try {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { io_.run(); });
  } catch (...) {
    // Threads already started are joined before the error leaves the constructor.
    stop();
    throw;
  }
}

Runtime::~Runtime() { stop(); }

void Runtime::stop() {
  guard_.reset();
  io_.stop();
  for (auto& worker : workers_)
    if (worker.get_id() == std::this_thread::get_id())
      worker.detach();  // stopped from one of its own tasks
    else if (worker.joinable())
      worker.join();
  workers_.clear();
}

unsigned Runtime::default_threads() {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency answers 0 when it cannot tell, and two workers are used then.
  return n == 0 ? 2 : n;
}

}  // namespace dorvel_lib
