#pragma once
// Test stand-ins for the platform: they record what the application asked for.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/app_control.hpp"
#include "platform/launcher.hpp"
#include "platform/main_thread.hpp"
#include "platform/page_scripts.hpp"

namespace dorvel::test_host {

class RecordingLauncher final : public platform::Launcher {
 public:
  void open(const std::string& target) override;
  nlohmann::json opened() const;  // [{"target"}] in call order

 private:
  mutable std::mutex mutex_;
  nlohmann::json opened_ = nlohmann::json::array();
};

// Restart runs the exit hooks as the application would, then only counts.
class RecordingAppControl final : public platform::AppControl {
 public:
  explicit RecordingAppControl(std::function<void()> run_exit_hooks) : run_exit_hooks_(std::move(run_exit_hooks)) {}
  void restart() override;
  int restarts() const;

 private:
  std::function<void()> run_exit_hooks_;
  mutable std::mutex mutex_;
  int restarts_ = 0;
};

class RecordingPageScripts final : public platform::PageScripts {
 public:
  void add(std::string source) override;

 private:
  std::mutex mutex_;
  std::vector<std::string> scripts_;
};

// One thread, work in arrival order: what the main loop is to the window.
class OrderedThread final : public platform::MainThread {
 public:
  OrderedThread();
  ~OrderedThread() override;
  void post(std::function<void()> work) override;

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace dorvel::test_host
