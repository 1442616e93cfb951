/*
 * Serves the page's load, execute, select and close commands against SQLite databases, with one
 * Pool per database name in pools_ under mutex_. Each command takes what it needs from the map
 * under the lock and does its work outside it, so a slow statement or a pool's closing does not
 * hold up other commands. A background thread reaps idle connections once a minute, and on_exit
 * stops that thread before closing every pool.
 */
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"
#include "plugins/sql/database_url.hpp"
#include "plugins/sql/pool.hpp"
#include "platform/private_files.hpp"
#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins {

namespace {

using sql::Pool;
using sql::SqlError;

class SqlPlugin final : public Plugin {
 public:
  ~SqlPlugin() override { stop_reaper(); }

  std::string_view name() const override { return "sql"; }

  void setup(const nlohmann::json&, ShellServices& services) override {
    config_dir_ = services.paths.config_dir;
    // A directory an older version made readable by every account is narrowed at start.
    platform::narrow_to_owner(config_dir_);
    reaper_ = std::jthread([this](std::stop_token stop) { reap_until(stop); });
  }

  bool handle(const bridge::InvocationPtr& call) override {
    const auto& command = call->command();
    try {
      if (command == "load") return load(*call);
      if (command == "execute") return execute(*call);
      if (command == "select") return select(*call);
      if (command == "close") return close(*call);
    } catch (const SqlError& e) {
      call->reject(e.what());
      return true;
    }
    // false tells the caller that the command is none of these four.
    return false;
  }

  void on_exit() override {
    // Stopped first, so that no reaping pass runs alongside the closing below.
    stop_reaper();
    std::map<std::string, std::shared_ptr<Pool>> pools;
    {
      std::lock_guard lock(mutex_);
      pools.swap(pools_);
    }
    for (auto& [db, pool] : pools) pool->close();
  }

 private:
  bool load(bridge::Invocation& call) {
    auto db = call.arg<std::string>("db");
    auto file = sql::database_file(db, config_dir_);
    std::error_code ec;
    platform::create_private_dir(config_dir_, ec);
    // The database's own subfolders get the usual modes; only the configuration folder is made
    // private.
    if (!ec) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw SqlError("unable to create directory " + file.parent_path().string() + ": " + ec.message());
    // Opened before the lock is taken: a failing open throws SqlError and leaves any pool already
    // loaded under this name in place.
    auto pool = Pool::open(file);
    {
      // Statements still running on a replaced pool finish there; it closes once they are done.
      std::lock_guard lock(mutex_);
      pools_[db] = std::move(pool);
    }
    call.resolve(db);
    return true;
  }

  bool execute(bridge::Invocation& call) {
    auto [query, values] = statement_args(call);
    // The connection goes back before the answer, so the page's next statement finds it free.
    auto result = pool_for(call)->acquire()->execute(query, values);
    call.resolve(nlohmann::json::array({result.rows_affected, result.last_insert_id}));
    return true;
  }

  bool select(bridge::Invocation& call) {
    auto [query, values] = statement_args(call);
    auto rows = pool_for(call)->acquire()->select(query, values);
    // Compact output, with invalid UTF-8 in text replaced by U+FFFD rather than throwing.
    call.resolve_text(rows.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return true;
  }

  bool close(bridge::Invocation& call) {
    auto db = call.optional_arg<std::string>("db");
    std::map<std::string, std::shared_ptr<Pool>> closing;
    {
      std::lock_guard lock(mutex_);
      if (!db) {
        closing.swap(pools_);
      } else if (auto it = pools_.find(*db); it != pools_.end()) {
        closing.insert(pools_.extract(it));
      }
    }
    // Closing everything with nothing loaded still resolves true; only a named database that is
    // not loaded is an error.
    if (db && closing.empty()) throw SqlError("database " + *db + " not loaded");
    for (auto& [name, pool] : closing) pool->close();
    call.resolve(true);
    return true;
  }

  static std::pair<std::string, nlohmann::json> statement_args(bridge::Invocation& call) {
    auto query = call.arg<std::string>("query");
    auto values = call.optional_arg<nlohmann::json>("values").value_or(nlohmann::json::array());
    if (!values.is_array()) throw bridge::InvalidArgs(call.invalid_args("values", "expected an array"));
    return {std::move(query), std::move(values)};
  }

  std::shared_ptr<Pool> pool_for(bridge::Invocation& call) {
    auto db = call.arg<std::string>("db");
    std::lock_guard lock(mutex_);
    auto it = pools_.find(db);
    if (it == pools_.end()) throw SqlError("database " + db + " not loaded");
    // The copy of the pointer keeps the pool alive through the statement, even if close or load
    // removes it from the map meanwhile.
    return it->second;
  }

  void reap_until(std::stop_token stop) {
    std::mutex wait_mutex;
    std::condition_variable_any wake;
    std::unique_lock wait_lock(wait_mutex);
    while (true) {
      // The predicate never holds, so the wait ends only after the minute or when a stop is
      // requested.
      wake.wait_for(wait_lock, stop, std::chrono::minutes(1), [] { return false; });
      if (stop.stop_requested()) return;
      std::vector<std::shared_ptr<Pool>> pools;
      {
        std::lock_guard lock(mutex_);
        // Taking a snapshot under the lock and reaping outside it keeps commands from waiting on
        // the plugin mutex while connections close.
        for (auto& [db, pool] : pools_) pools.push_back(pool);
      }
      for (auto& pool : pools) pool->reap();
    }
  }

  void stop_reaper() {
    // After the join the thread is no longer joinable, so the destructor's call after on_exit does
    // nothing.
    if (reaper_.joinable()) {
      reaper_.request_stop();
      reaper_.join();
    }
  }

  std::filesystem::path config_dir_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Pool>> pools_;
  std::jthread reaper_;
};

}  // namespace

std::unique_ptr<Plugin> make_sql_plugin() { return std::make_unique<SqlPlugin>(); }

}  // namespace dorvel::plugins
