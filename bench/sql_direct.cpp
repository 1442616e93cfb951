// Time of `select 1` through the SQL plug-in called directly: no bridge transport, no page.
// Prints "direct_mean_us <value>" (what the page can time too) and "direct_median_us <value>".
#include <stdlib.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>

#include "context/app_context.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"

using namespace dorvel;

namespace {

// Empty implementations of the three platform interfaces that ShellServices takes; one object is
// passed for all three, and every call to it does nothing.
class Unused final : public platform::Launcher, public platform::PageScripts, public platform::AppControl {
 public:
  void open(const std::string&) override {}
  void add(std::string) override {}
  void restart() override {}
};

// Sends one command to the plug-in as "plugin:sql|<command>" with its arguments serialized to JSON
// text, then blocks on the promise that the reply callback fulfils, so it returns only once the
// plug-in has answered.
bridge::IpcResponse call(plugins::Plugin& sql, const std::string& command, const nlohmann::json& args) {
  std::promise<bridge::IpcResponse> answer;
  auto invocation = std::make_shared<bridge::Invocation>(
      bridge::IpcRequest{"plugin:sql|" + command, args.dump(), {}}, "sql", command, bridge::CallScopes{},
      [&answer](bridge::IpcResponse r) { answer.set_value(std::move(r)); }, nullptr);
  sql.handle(invocation);
  return answer.get_future().get();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  char pattern[] = "/tmp/dorvel-bench-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; the new
  // directory serves as all three platform paths and is removed at the end.
  std::filesystem::path dir = mkdtemp(pattern);
  context::AppContext app;
  asio::io_context runtime;
  Unused unused;
  plugins::ShellServices services{app, runtime, runtime, platform::Paths{dir, dir, dir, {}, {}},
                                  unused, unused, unused, nullptr};
  auto sql = plugins::make_sql_plugin();
  sql->setup(nullptr, services);
  const nlohmann::json select = {{"db", "sqlite:bench.db"}, {"query", "select 1"}, {"values", nlohmann::json::array()}};
  // Opening the database happens once here, before the timed loop, so the timings measure only the
  // select round trips.
  if (call(*sql, "load", {{"db", "sqlite:bench.db"}}).status != 200) return 1;

  std::vector<double> micros;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (call(*sql, "select", select).status != 200) return 1;
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  double total = 0;
  for (double m : micros) total += m;
  // nth_element reorders the samples, so the mean is summed first; with 2000 rounds the median is
  // the element at index 1000, the upper of the two middle values.
  std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
  std::cout << "direct_mean_us " << total / rounds << "\ndirect_median_us " << micros[micros.size() / 2]
            << std::endl;
  // The plug-in is shut down before its directory is deleted.
  sql->on_exit();
  std::filesystem::remove_all(dir);
  return 0;
}
