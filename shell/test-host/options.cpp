/*
 * Parses the test host's command line as option-value pairs, each option looked up in a table of
 * setters that fill in an Options; a setter's failure is reworded to name the option, and data_dir
 * must be given.
 */
#include "options.hpp"

#include <functional>
#include <map>
#include <stdexcept>

namespace dorvel::test_host {

namespace {

using Setter = std::function<void(Options&, const std::string&)>;

void set_port(Options& options, const std::string& value) {
  std::size_t used = 0;
  // used counts the characters stoi read; "80x" stops at 2 of 3 and is refused, as is any number
  // outside 0 to 65535.
  int port = std::stoi(value, &used);
  if (used != value.size() || port < 0 || port > 65535) throw std::invalid_argument("bad --port " + value);
  options.port = port;
}

void set_data_dir(Options& options, const std::string& value) { options.data_dir = value; }

void set_temp_dir(Options& options, const std::string& value) { options.temp_dir = value; }

void set_update_endpoint(Options& options, const std::string& value) { options.update_endpoint = value; }

void set_ca_file(Options& options, const std::string& value) { options.ca_file = value; }

void set_analytics_host(Options& options, const std::string& value) { options.analytics_host = value; }

void set_analytics_interval(Options& options, const std::string& value) {
  std::size_t used = 0;
  long milliseconds = std::stol(value, &used);
  if (used != value.size() || milliseconds <= 0) throw std::invalid_argument("bad --analytics-interval " + value);
  options.analytics_interval = std::chrono::milliseconds(milliseconds);
}

void set_install_dir(Options& options, const std::string& value) { options.install_dir = value; }

// One entry per option, each taking one value.
const std::map<std::string, Setter>& setters() {
  // A function-local static, built once on first use.
  static const std::map<std::string, Setter> table = {
      {"--port", set_port},
      {"--data-dir", set_data_dir},
      {"--temp-dir", set_temp_dir},
      {"--update-endpoint", set_update_endpoint},
      {"--ca-file", set_ca_file},
      {"--analytics-host", set_analytics_host},
      {"--analytics-interval", set_analytics_interval},
      {"--install-dir", set_install_dir},
  };
  return table;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options options;
  // Arguments go in pairs: "--port 8080 --data-dir /d" gives port 8080 and data_dir /d; a repeated
  // option keeps its last value.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    auto setter = setters().find(args[i]);
    if (setter == setters().end()) throw std::invalid_argument("unknown option " + args[i]);
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    try {
      setter->second(options, args[i + 1]);
    } catch (const std::logic_error&) {
      throw std::invalid_argument("bad value for " + args[i] + ": " + args[i + 1]);
    }
  }
  if (options.data_dir.empty()) throw std::invalid_argument("--data-dir is required");
  return options;
}

}  // namespace dorvel::test_host
