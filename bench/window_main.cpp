// The shell as the application starts it, but with its analytics host given at run time and an
// optional script added to every page, so that bench/run can hear the page through a local
// recorder. Usage: dorvel-bench-window --analytics-host URL [--page-script FILE]
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "context/build_settings.hpp"
#include "lib/run.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"

namespace {

using namespace dorvel;

// Sends soon after the page does, so the recorder hears the first event within a tick.
constexpr std::chrono::milliseconds kSendInterval{50};

struct BenchArgs {
  std::string analytics_host;
  std::string page_script;  // the script's source, empty for none
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

BenchArgs parse(int argc, char** argv) {
  BenchArgs args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--analytics-host") args.analytics_host = argv[i + 1];
    else if (name == "--page-script") args.page_script = read_file(argv[i + 1]);
    else throw std::runtime_error("unknown option " + name);
  }
  if (argc % 2 == 0) throw std::runtime_error("every option takes one value");
  if (args.analytics_host.empty()) throw std::runtime_error("--analytics-host is required");
  return args;
}

// Adds the bench's page script through the same seam the opener uses for its link handling.
class PageScriptPlugin final : public plugins::Plugin {
 public:
  explicit PageScriptPlugin(std::string source) : source_(std::move(source)) {}
  std::string_view name() const override { return "bench"; }
  void setup(const nlohmann::json&, plugins::ShellServices& services) override {
    services.page_scripts.add(source_);
  }
  bool handle(const bridge::InvocationPtr&) override { return false; }

 private:
  std::string source_;
};

}  // namespace

int main(int argc, char** argv) {
  BenchArgs args;
  try {
    args = parse(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "dorvel-bench-window: " << e.what() << "\n";
    return 2;
  }
  dorvel_lib::RunOptions options;
  options.assets = &context::embedded_assets();
  options.build_context = dorvel_lib::run_inner;
  options.make_plugins = [&args] {
    plugins::PluginOptions settings;
    settings.analytics.host = args.analytics_host;
    settings.analytics.interval = kSendInterval;
    auto list = plugins::make_plugins(std::string(context::build::kAnalyticsKey), std::move(settings));
    if (!args.page_script.empty()) list.push_back(std::make_unique<PageScriptPlugin>(args.page_script));
    return list;
  };
  options.make_window_system = [](const context::AppContext&) { return dorvel::windowing::make_window_system(); };
  return dorvel_lib::run_shell(std::move(options));
}
