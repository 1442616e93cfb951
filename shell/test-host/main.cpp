// dorvel-test-host --port PORT --data-dir DIR [--temp-dir DIR] [updater and analytics options]
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <iostream>
#include <thread>

#include "asset_route.hpp"
#include "bridge/router.hpp"
#include "channel_streams.hpp"
#include "context/app_context.hpp"
#include "context/build_settings.hpp"
#include "context/capability.hpp"
#include "core/core_groups.hpp"
#include "ipc_route.hpp"
#include "options.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"
#include "recorders.hpp"
#include "test_routes.hpp"
#include "usage_events.hpp"

namespace fs = std::filesystem;
using namespace dorvel;

namespace {

// Command handlers wait on their answer, and every open channel stream holds a thread.
constexpr std::size_t kHttpThreads = 64;
constexpr std::size_t kShellRuntimeThreads = 16;

class RunTime {
 public:
  explicit RunTime(std::size_t threads) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { context.run(); });
  }
  ~RunTime() {
    work_.reset();
    context.stop();
    for (auto& thread : threads_) thread.join();
  }
  asio::io_context context;

 private:
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(context);
  std::vector<std::thread> threads_;
};

fs::path fresh_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "dorvel-test-host-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  return pattern;
}

// The plug-in sections the compiled configuration gives the application.
context::Config host_config() {
  context::Config config;
  config.plugins = {{"updater",
                     {{"pubkey", std::string(context::build::kUpdatePubkey)},
                      {"endpoints", {std::string(context::build::kUpdateEndpoint)}}}}};
  return config;
}

plugins::PluginOptions plugin_options(const test_host::Options& options, const std::string& origin) {
  plugins::PluginOptions result;
  if (options.update_endpoint) result.updater.endpoints = {*options.update_endpoint};
  result.updater.ca_file = options.ca_file;
  result.analytics.host = options.analytics_host == "self" ? origin : options.analytics_host;
  if (options.analytics_interval) result.analytics.interval = *options.analytics_interval;
  result.analytics.ca_file = options.ca_file;
  return result;
}

nlohmann::json plugin_section(const context::Config& config, std::string_view name) {
  if (!config.plugins.is_object()) return nullptr;
  return config.plugins.value(std::string(name), nlohmann::json());
}

// SIGINT and SIGTERM stop the server; the exit hooks then run as on a normal quit.
std::thread stop_on_signal(httplib::Server& server, sigset_t signals) {
  return std::thread([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  });
}

int run(const test_host::Options& options) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  fs::create_directories(options.data_dir);
  const auto temp_dir = options.temp_dir.value_or(fresh_temp_dir());
  fs::create_directories(temp_dir);

  context::AppContext app;
  app.config = host_config();
  app.package = context::make_package_info();  // the updater reports and compares this version
  app.assets = &context::embedded_assets();
  app.command_check = context::build_command_check();

  // Bound first: the analytics plug-in may be pointed at this host's own origin.
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kHttpThreads); };
  // Headers and body go out as separate writes: without this each answer waits for a delayed ACK.
  server.set_tcp_nodelay(true);
  // The page makes every call on a few kept-alive connections.
  server.set_keep_alive_max_count(100000);
  // Answer uncompressed, as the window does: the library would otherwise brotli-encode every
  // answer and asset on the fly, which costs milliseconds per call. The request object is the
  // server's own mutable one, handed over as const.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                                     : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port < 0) throw std::runtime_error("cannot listen on port " + std::to_string(options.port));
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  auto handlers = plugins::make_plugins(std::string(context::build::kAnalyticsKey),
                                       plugin_options(options, origin));
  for (auto& group : core::make_core_groups()) handlers.push_back(std::move(group));
  auto run_exit_hooks = [&handlers] {
    for (auto& handler : handlers) handler->on_exit();
  };

  RunTime startup_runtime(2);
  RunTime shell_runtime(kShellRuntimeThreads);
  test_host::RecordingLauncher launcher;
  test_host::RecordingPageScripts page_scripts;
  test_host::RecordingAppControl app_control(run_exit_hooks);
  test_host::OrderedThread ordered;
  auto streams = std::make_shared<test_host::ChannelStreams>();
  auto hub = std::make_shared<bridge::ChannelHub>(streams);

  plugins::ShellServices services{app,
                                  startup_runtime.context,
                                  shell_runtime.context,
                                  platform::Paths{options.data_dir, temp_dir, temp_dir / "downloads", {}, options.install_dir},
                                  launcher,
                                  page_scripts,
                                  app_control,
                                  hub};
  for (auto& handler : handlers) handler->setup(plugin_section(app.config, handler->name()), services);

  std::vector<bridge::Handler*> routed;
  for (auto& handler : handlers) routed.push_back(handler.get());
  bridge::Router router(*app.command_check, routed, shell_runtime.context,
                        [&ordered](std::function<void()> work) { ordered.post(std::move(work)); }, hub);

  test_host::add_ipc_route(server, router, origin);
  test_host::add_test_routes(server, {launcher, app_control, *streams});
  test_host::UsageEvents usage_events;
  usage_events.add_routes(server);
  test_host::add_asset_route(server, *app.assets, origin);

  auto watcher = stop_on_signal(server, signals);
  std::cout << "listening on " << origin << std::endl;
  server.listen_after_bind();
  kill(getpid(), SIGTERM);  // wakes the watcher when the server ended on its own
  watcher.join();
  run_exit_hooks();
  if (!options.temp_dir) fs::remove_all(temp_dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(test_host::parse_options(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const std::exception& e) {
    std::cerr << "dorvel-test-host: " << e.what() << "\n"
              << "usage: dorvel-test-host --port PORT --data-dir DIR [--temp-dir DIR]\n"
                 "  [--update-endpoint URL] [--ca-file FILE] [--analytics-host URL|self]\n"
                 "  [--analytics-interval MS] [--install-dir DIR]\n";
    return 2;
  }
}
