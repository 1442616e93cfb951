/*
 * Drives the SQL plug-in end to end through the bridge router, sending load, execute, select and
 * close as IPC requests and checking each answer's status and body. SetUp makes a temporary root
 * and starts eight threads on one io_context, which the work guard keeps running. It then builds
 * the shell services around the configuration directory and starts a plug-in behind a router.
 * Helpers wrap dispatch in a promise, so a test can block on a future or keep many calls in
 * flight. Separate SQLite handles open the same file to see what reached disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "bridge/router.hpp"
#include "context/app_context.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"

namespace fs = std::filesystem;
using namespace dorvel;
using nlohmann::json;

namespace {

// Grants every command with empty scopes, so the router passes each request on to the plug-in.
class AdmitAll final : public bridge::CommandCheck {
 public:
  std::optional<bridge::CallScopes> check(std::string_view, const bridge::Caller&) const override {
    return bridge::CallScopes{};
  }
};

// Satisfies the launcher, page-script and app-control interfaces the services take; every override
// does nothing.
class Unused final : public platform::Launcher, public platform::PageScripts, public platform::AppControl {
 public:
  void open(const std::string&) override {}
  void add(std::string) override {}
  void restart() override {}
};

// One router response; value() parses the body as JSON, which throws on a body that is not JSON,
// such as a failure text.
struct Answer {
  int status;
  std::string body;
  json value() const { return json::parse(body); }
};

class SqlPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array, not
    // a literal.
    char pattern[] = "/tmp/dorvel-sql-XXXXXX";
    root_ = mkdtemp(pattern);
    config_dir_ = root_ / "config" / "com.maelwick.dorvel";
    // All eight threads share one io_context; the work guard, built with the fixture before SetUp,
    // keeps run() from returning while the queue is empty, until TearDown resets it.
    for (int i = 0; i < 8; ++i) threads_.emplace_back([this] { runtime_.run(); });
    // Both executor arguments are the same io_context. config_dir_ does not exist yet: the tests
    // show load and start_plugin creating it or narrowing its mode.
    services_.emplace(plugins::ShellServices{context_, runtime_, runtime_,
                                             platform::Paths{config_dir_, root_, root_, {}, {}},
                                             unused_, unused_, unused_, nullptr});
    start_plugin();
  }

  // As the shell's start does: a fresh plug-in, set up, behind a fresh router.
  void start_plugin() {
    // The router holds a raw pointer to the current plug-in, so it is dropped before that plug-in
    // is exited and replaced.
    router_.reset();
    if (plugin_) plugin_->on_exit();
    plugin_ = plugins::make_sql_plugin();
    plugin_->setup(nullptr, *services_);
    // The work function given here runs each item at once on the thread that hands it over.
    router_.emplace(check_, std::vector<bridge::Handler*>{plugin_.get()}, runtime_,
                    [](std::function<void()> work) { work(); }, nullptr);
  }

  void TearDown() override {
    // Pools close while the runtime threads still run; then releasing the guard lets run() return
    // once queued work is done, so the joins end.
    plugin_->on_exit();
    work_.reset();
    for (auto& t : threads_) t.join();
    fs::remove_all(root_);
  }

  std::future<Answer> start(const std::string& command, const json& args) { return start_with_body(command, args.dump()); }
  // Takes the body as text so a test can send JSON built by hand, such as nesting far too deep to
  // build as a json value.
  std::future<Answer> start_with_body(const std::string& command, std::string body) {
    // Shared so the callback's copy keeps the promise alive on whichever thread answers.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    router_->dispatch(bridge::IpcRequest{"plugin:sql|" + command, std::move(body), {}},
                      bridge::Caller{"main", "main", true, true},
                      [promise](bridge::IpcResponse r) { promise->set_value({r.status, r.body}); });
    return future;
  }
  Answer call(const std::string& command, const json& args) { return start(command, args).get(); }
  json ok(const std::string& command, const json& args) {
    auto answer = call(command, args);
    EXPECT_EQ(answer.status, 200) << command << " " << args.dump() << ": " << answer.body;
    // A failed call yields null instead of parsing an error text, so the caller's own comparison
    // fails rather than throwing.
    return answer.status == 200 ? answer.value() : json();
  }
  json execute(const std::string& query, const json& values = json::array()) {
    return ok("execute", {{"db", kDb}, {"query", query}, {"values", values}});
  }
  json select(const std::string& query, const json& values = json::array()) {
    return ok("select", {{"db", kDb}, {"query", query}, {"values", values}});
  }
  // The answer as sent, where the order of keys matters.
  std::string select_text(const std::string& query, const json& values = json::array()) {
    // Compared as text because nlohmann::json keeps object keys sorted, so parsing {"z":3,"a":1}
    // would lose the column order being checked.
    auto answer = call("select", {{"db", kDb}, {"query", query}, {"values", values}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body;
  }
  std::string failure(const std::string& command, const json& args) {
    auto answer = call(command, args);
    EXPECT_EQ(answer.status, 400) << answer.body;
    return answer.body;
  }
  // The file named by the URL after its sqlite: prefix, inside the configuration directory.
  fs::path database() const { return config_dir_ / "patients.db"; }

  static constexpr const char* kDb = "sqlite:patients.db";
  fs::path root_, config_dir_;
  context::AppContext context_;
  asio::io_context runtime_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(runtime_);
  std::vector<std::thread> threads_;
  Unused unused_;
  AdmitAll check_;
  std::optional<plugins::ShellServices> services_;
  std::unique_ptr<plugins::Plugin> plugin_;
  std::optional<bridge::Router> router_;
};

// Load answers with the URL itself; the -wal and -shm files appear once a write has gone through.
TEST_F(SqlPluginTest, LoadCreatesTheDirectoryAndAWalDatabaseAndAnswersTheUrl) {
  EXPECT_EQ(ok("load", {{"db", kDb}}), kDb);
  execute("CREATE TABLE t (x)");
  EXPECT_TRUE(fs::exists(database()));
  EXPECT_TRUE(fs::exists(database().string() + "-wal"));
  EXPECT_TRUE(fs::exists(database().string() + "-shm"));
  EXPECT_EQ(select("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(select("PRAGMA foreign_keys"), json::parse(R"([{"foreign_keys":1}])"));
}

// A file made by plain SQLite in its default rollback mode still reports delete after load, so
// load leaves an existing journal mode as it is.
TEST_F(SqlPluginTest, AnExistingFileKeepsItsJournalMode) {
  fs::create_directories(config_dir_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ok("load", {{"db", kDb}});
  EXPECT_EQ(select("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"delete"}])"));
}

// Binding writes an array value as its JSON text, which recurses once per level: a value nested
// past the bound is refused before that, on the run time's thread, and the next call is answered.
TEST_F(SqlPluginTest, RefusesValuesNestedTooDeepAndAnswersTheNextCall) {
  ok("load", {{"db", kDb}});
  // One value nested 60,000 arrays deep, far past the 256-level bound named in the answer.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  auto refused = start_with_body("select", R"({"db":"sqlite:patients.db","query":"SELECT $1 AS v","values":[)" + deep + "]}").get();
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "invalid args for command `select`: the arguments nest deeper than 256 levels");
  EXPECT_EQ(select("SELECT 1 AS one"), json::parse(R"([{"one":1}])"));
  // Nesting within the bound still binds as its JSON text.
  const std::string within = std::string(250, '[') + std::string(250, ']');
  EXPECT_EQ(select("SELECT $1 AS v", json::array({json::parse(within)})), json::array({{{"v", within}}}));
}

// The usual umask for the length of a test, so that a private one around the tests hides nothing.
class UsualUmask {
 public:
  // umask returns the previous mask, kept for the destructor. With 022, new directories get 0755
  // and new files 0644, so any 0700 or 0600 seen later comes from the plug-in.
  UsualUmask() : saved_(::umask(022)) {}
  ~UsualUmask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

// In octal, as `ls` and `chmod` speak of modes.
std::string mode_of(const fs::path& path) {
  // A mode masked to its twelve permission bits is at most four octal digits, so "%04o" plus the
  // NUL fits in eight bytes; owner read, write and execute gives "0700".
  char text[8];
  std::snprintf(text, sizeof text, "%04o",
                static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask));
  return text;
}

// The configuration directory becomes 0700, its parent stays 0755, and the database and its -wal
// and -shm files become 0600.
TEST_F(SqlPluginTest, TheRecordsAreTheOwnersAlone) {
  UsualUmask umask;
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (x)");
  execute("INSERT INTO t VALUES (1)");
  EXPECT_EQ(mode_of(config_dir_), "0700");
  EXPECT_EQ(mode_of(config_dir_.parent_path()), "0755");  // the parents keep the usual modes
  for (const char* suffix : {"", "-wal", "-shm"})
    EXPECT_EQ(mode_of(database().string() + suffix), "0600") << suffix;
}

TEST_F(SqlPluginTest, WiderModesLeftByAnOlderVersionAreNarrowed) {
  UsualUmask umask;
  fs::create_directories(config_dir_);
  // An older version's open database: its -wal and -shm are there too, all readable by everyone.
  sqlite3* older = nullptr;
  ASSERT_EQ(sqlite3_open(database().c_str(), &older), SQLITE_OK);
  const char* setup = "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)";
  ASSERT_EQ(sqlite3_exec(older, setup, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(older);
  // Before the plug-in runs, the umask alone gives the directory 0755 and the shared-memory file
  // 0644.
  ASSERT_EQ(mode_of(config_dir_), "0755");
  ASSERT_EQ(mode_of(database().string() + "-shm"), "0644");

  // Setting up a plug-in alone narrows the directory; the files are narrowed once load opens them.
  start_plugin();
  EXPECT_EQ(mode_of(config_dir_), "0700");
  ok("load", {{"db", kDb}});
  for (const char* suffix : {"", "-wal", "-shm"})
    EXPECT_EQ(mode_of(database().string() + suffix), "0600") << suffix;
  execute("INSERT INTO t VALUES (2)");
  // The older connection stays open throughout, and rows written through both connections are read
  // back together.
  EXPECT_EQ(select("SELECT x FROM t"), json::parse(R"([{"x":1},{"x":2}])"));
  sqlite3_close(older);
}

// Each case writes one value into a typed column and reads it back, showing how numbers, booleans
// and composite values are bound.
TEST_F(SqlPluginTest, BindsValuesAndAnswersByStorageClass) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (i INTEGER, r REAL, s TEXT)");
  struct Case {
    const char* column;
    json value;
    const char* stored;  // the select's answer as JSON text
  };
  // Numbers bind as REAL. So 15 into TEXT reads back "15.0", while 15 into INTEGER reads back 15,
  // because the column's affinity turns 15.0 back into an integer. 2.5 into INTEGER stays 2.5, as
  // it is not a whole number. true binds as the text "true", and arrays and objects bind as their
  // JSON text.
  const std::vector<Case> cases = {
      {"i", 15, "15"},           {"r", 36.6, "36.6"},     {"s", "15", R"("15")"},
      {"s", 15, R"("15.0")"},    {"s", true, R"("true")"}, {"s", json::array({1, "a"}), R"("[1,\"a\"]")"},
      {"s", {{"k", 1}}, R"("{\"k\":1}")"}, {"i", nullptr, "null"}, {"i", 2.5, "2.5"},
  };
  for (const auto& c : cases) {
    execute("DELETE FROM t");
    execute(std::string("INSERT INTO t (") + c.column + ") VALUES ($1)", json::array({c.value}));
    auto rows = select(std::string("SELECT ") + c.column + " AS v FROM t");
    ASSERT_EQ(rows.size(), 1u) << c.column;
    EXPECT_EQ(rows[0]["v"].dump(), c.stored) << c.column << " <- " << c.value.dump();
  }
}

TEST_F(SqlPluginTest, PlaceholdersRepeatReadNullBeyondTheValuesAndKeepColumnOrder) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT)");
  // $2 appears twice and both uses take the same value; the second insert with key "a" takes the
  // update branch and replaces "1" with "2".
  execute("INSERT INTO kv VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2", {"a", "1"});
  execute("INSERT INTO kv VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2", {"a", "2"});
  EXPECT_EQ(select("SELECT * FROM kv").dump(), R"([{"key":"a","value":"2"}])");
  // $3 lies beyond the one value given, so it reads as NULL rather than failing.
  EXPECT_EQ(select_text("SELECT $1 || $1 AS twice, $3 AS missing", {"ab"}),
            R"([{"twice":"abab","missing":null}])");
  EXPECT_EQ(select_text("SELECT 3 AS z, 1 AS a, 2 AS m"), R"([{"z":3,"a":1,"m":2}])");
  EXPECT_EQ(select("SELECT COUNT(*) AS n FROM kv").dump(), R"([{"n":1}])");
  // A blob answers as an array of its byte values: x'00ff10' gives [0,255,16].
  EXPECT_EQ(select("SELECT x'00ff10' AS b").dump(), R"([{"b":[0,255,16]}])");
  // LIMIT and OFFSET accept the bound numbers even though they arrive as REAL 1.0 and 0.0.
  EXPECT_EQ(select("SELECT key FROM kv LIMIT $1 OFFSET $2", {1, 0}).size(), 1u);
  // Only numbered $ placeholders are accepted; a named one fails before running.
  EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELECT :name"}, {"values", json::array()}}),
            "invalid parameter name :name: placeholders are $1, $2, …");
}

// Checks the exact text of each failure, including SQLite's extended result code: 2067 for a
// UNIQUE constraint and 1 for a syntax error.
TEST_F(SqlPluginTest, FailureTexts) {
  EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELECT 1"}, {"values", json::array()}}),
            "database sqlite:patients.db not loaded");
  ok("load", {{"db", kDb}});
  // Only the loaded URL is known; another file name, even a valid one, counts as not loaded.
  EXPECT_EQ(failure("execute", {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}, {"values", json::array()}}),
            "database sqlite:other.db not loaded");
  execute("CREATE TABLE patients (personal_number TEXT NOT NULL UNIQUE)");
  execute("INSERT INTO patients VALUES ($1)", {"123"});
  EXPECT_EQ(failure("execute", {{"db", kDb}, {"query", "INSERT INTO patients VALUES ($1)"}, {"values", {"123"}}}),
            "error returned from database: (code: 2067) UNIQUE constraint failed: patients.personal_number");
  EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELEC 1"}, {"values", json::array()}}),
            "error returned from database: (code: 1) near \"SELEC\": syntax error");
  EXPECT_EQ(failure("execute", {{"db", kDb}, {"query", "SELECT 1"}, {"values", "x"}}),
            "invalid args `values` for command `execute`: expected an array");
  // A path that climbs out of the configuration directory is refused at load.
  EXPECT_EQ(failure("load", {{"db", "sqlite:../escape.db"}}),
            "database url must name a file in the configuration directory: sqlite:../escape.db");
}

// execute answers [rows changed, last insert id]. The ignored duplicate changes 0 rows and leaves
// the id at 2; an update of both rows, or a statement that inserts nothing, keeps it at 2 too.
TEST_F(SqlPluginTest, LastInsertIdStaysAfterAStatementThatInsertsNothing) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE)");
  EXPECT_EQ(execute("INSERT INTO t (name) VALUES ($1)", {"a"}), json::array({1, 1}));
  EXPECT_EQ(execute("INSERT INTO t (name) VALUES ($1)", {"b"}), json::array({1, 2}));
  EXPECT_EQ(execute("INSERT OR IGNORE INTO t (name) VALUES ($1)", {"a"}), json::array({0, 2}));
  EXPECT_EQ(execute("UPDATE t SET name = name || '!'"), json::array({2, 2}));
  EXPECT_EQ(execute("CREATE INDEX t_name ON t (name)"), json::array({0, 2}));
}

// A second load of the same URL opens fresh connections, whose last insert id starts at 0, while
// the table and its row stay in the file.
TEST_F(SqlPluginTest, ASecondLoadReplacesThePool) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (id INTEGER PRIMARY KEY)");
  EXPECT_EQ(execute("INSERT INTO t DEFAULT VALUES"), json::array({1, 1}));
  ok("load", {{"db", kDb}});
  // A fresh connection has inserted nothing yet.
  EXPECT_EQ(execute("UPDATE t SET id = id"), json::array({1, 0}));
  EXPECT_EQ(select("SELECT COUNT(*) AS n FROM t"), json::parse(R"([{"n":1}])"));
}

TEST_F(SqlPluginTest, ManyStatementsInFlightAtOnce) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (n INTEGER)");
  std::vector<std::future<Answer>> calls;
  // Of the 60 calls, the 20 with i divisible by 3 are selects and the other 40 insert i. The sum
  // of 0 to 59 is 1770, minus the multiples of 3 (570), which leaves 1200.
  for (int i = 0; i < 60; ++i) {
    if (i % 3 == 0)
      calls.push_back(start("select", {{"db", kDb}, {"query", "SELECT COUNT(*) AS n FROM t"}, {"values", json::array()}}));
    else
      calls.push_back(start("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES ($1)"}, {"values", {i}}}));
  }
  for (auto& c : calls) {
    auto answer = c.get();
    EXPECT_EQ(answer.status, 200) << answer.body;
  }
  EXPECT_EQ(select("SELECT COUNT(*) AS n, SUM(n) AS s FROM t").dump(), R"([{"n":40,"s":1200}])");
}

TEST_F(SqlPluginTest, CloseAndExitCloseThePools) {
  ok("load", {{"db", kDb}});
  // close answers true; closing or using the URL again is then "not loaded", just as before any
  // load.
  EXPECT_EQ(ok("close", {{"db", kDb}}), true);
  EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELECT 1"}, {"values", json::array()}}),
            "database sqlite:patients.db not loaded");
  EXPECT_EQ(failure("close", {{"db", kDb}}), "database sqlite:patients.db not loaded");

  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (x)");
  ASSERT_TRUE(fs::exists(database().string() + "-wal"));
  // on_exit closes the pools, so the last connection's close removes the WAL file, and the URL is
  // no longer loaded.
  plugin_->on_exit();
  // The last connection to close checkpoints and removes the WAL file.
  EXPECT_FALSE(fs::exists(database().string() + "-wal"));
  EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELECT 1"}, {"values", json::array()}}),
            "database sqlite:patients.db not loaded");
}

}  // namespace

namespace {

// What another process reading the file sees: only what was committed.
int rows_on_disk(const fs::path& file, const char* table) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

}  // namespace

// A NUL inside the statement text, whether at the end, alone, or between two statements, gets the
// same 400 answer within ten seconds for both commands, and the next call still works.
TEST_F(SqlPluginTest, AStatementTextHoldingANulFailsAtOnce) {
  ok("load", {{"db", kDb}});
  // Explicit lengths keep the NULs: "select 1 as a" is 13 characters plus the NUL makes 14, and
  // "select 1;" (9) plus NUL plus "select 2" (8) makes 18.
  for (std::string query : {std::string("select 1 as a\0", 14), std::string("\0", 1),
                            std::string("select 1;\0select 2", 18)}) {
    for (const char* command : {"select", "execute"}) {
      auto pending = start(command, {{"db", kDb}, {"query", query}, {"values", json::array()}});
      ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready) << command;
      auto answer = pending.get();
      EXPECT_EQ(answer.status, 400);
      EXPECT_EQ(answer.body, "the statement text holds a NUL character") << command;
    }
  }
  EXPECT_EQ(select("SELECT 1 AS a"), json::parse(R"([{"a":1}])"));
}

// Each case is refused by both commands. fts3_tokenizer is denied whatever the case of its name;
// attaching or vacuuming into a file is denied with code 23, whether the path is written inline or
// bound; and the schema table cannot be rewritten.
TEST_F(SqlPluginTest, NativeCodeAndOutsideFilesAreOutOfReach) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (x)");
  const std::string outside = (root_ / "outside.db").string();
  struct Case {
    std::string query;
    json values;
    std::string refused;  // the failure's end
  };
  const std::string tokenizer = "(code: 1) not authorized to use function: ";
  const std::string attach = "(code: 23) not authorized: attaching a database or vacuuming into a file is refused";
  const std::string vacuum = "(code: 23) authorization denied: attaching a database or vacuuming into a file is refused";
  const std::vector<Case> cases = {
      {"SELECT fts3_tokenizer('simple') AS p", json::array(), tokenizer + "fts3_tokenizer"},
      {"SELECT fts3_tokenizer($1) AS p", {"simple"}, tokenizer + "fts3_tokenizer"},
      {"SELECT fts3_tokenizer('evil', $1) AS p", {"12345678"}, tokenizer + "fts3_tokenizer"},
      {"SELECT FTS3_TOKENIZER('simple') AS p", json::array(), tokenizer + "FTS3_TOKENIZER"},
      {"ATTACH DATABASE '" + outside + "' AS x", json::array(), attach},
      {"ATTACH DATABASE $1 AS x", {outside}, attach},
      {"VACUUM INTO '" + outside + "'", json::array(), vacuum},
      {"VACUUM INTO $1", {outside}, vacuum},
      {"PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = sql", json::array(),
       "(code: 1) table sqlite_master may not be modified"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"select", "execute"}) {
      auto text = failure(command, {{"db", kDb}, {"query", c.query}, {"values", c.values}});
      EXPECT_EQ(text, "error returned from database: " + c.refused) << command << " " << c.query;
    }
  }
  // No refused statement created the outside file; trusted_schema is off for the connection.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(select("PRAGMA trusted_schema"), json::parse(R"([{"trusted_schema":0}])"));
  // SQLite's own temporary database stays open to it.
  EXPECT_EQ(execute("VACUUM"), json::array({0, 0}));
}

// Every transaction opened inside a call, whether by BEGIN, BEGIN IMMEDIATE, SAVEPOINT or a
// select, is rolled back when the call ends, and the call fails.
TEST_F(SqlPluginTest, NoTransactionOutlivesItsCall) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (x)");
  const std::string left_open =
      "a transaction was left open at the end of the call and was rolled back: every call is its own transaction";
  struct Case {
    const char* command;
    const char* query;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"execute", "BEGIN", left_open},
      {"execute", "BEGIN IMMEDIATE; INSERT INTO t VALUES (1)", left_open},
      {"execute", "SAVEPOINT s; INSERT INTO t VALUES (1)", left_open},
      {"select", "BEGIN; INSERT INTO t VALUES (1) RETURNING x", left_open},
      {"execute", "BEGIN; INSERT INTO t VALUES (1); INSERT INTO missing VALUES (1)",
       "error returned from database: (code: 1) no such table: missing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.command, {{"db", kDb}, {"query", c.query}, {"values", json::array()}}), c.failure)
        << c.query;
    // The rolled-back row never reaches disk, as a separate read-only connection shows.
    EXPECT_EQ(rows_on_disk(database(), "t"), 0) << c.query;
    // The connection went back to the pool out of any transaction: the next write is on disk.
    execute("INSERT INTO t VALUES (2)");
    EXPECT_EQ(rows_on_disk(database(), "t"), 1) << c.query;
    execute("DELETE FROM t");
  }
  // A transaction begun and committed within one call is allowed; two rows are changed and the
  // last insert id is 2.
  EXPECT_EQ(execute("BEGIN; INSERT INTO t VALUES (3); INSERT INTO t VALUES (4); COMMIT"), json::array({2, 2}));
  EXPECT_EQ(rows_on_disk(database(), "t"), 2);
}

namespace {

// What a later start finds in the file, opened on its own: SQLite's check and the rows of `t`.
struct OnDisk {
  // integrity_check's lines joined; "ok" on a sound file, or the open's error text if the check
  // could not run.
  std::string check;
  // Text values of column x in rowid order; the random blobs are left out.
  std::vector<std::string> rows;
};

OnDisk open_afterwards(const fs::path& file) {
  OnDisk found;
  sqlite3* db = nullptr;
  // Opened read-write so the new connection can recover from whatever journal the plug-in left
  // behind.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Collects each row's first column into the vector passed as the callback argument, writing
  // "NULL" for a null.
  auto each = [](void* into, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(into)->push_back(values[0] ? values[0] : "NULL");
    return 0;
  };
  std::vector<std::string> check;
  if (sqlite3_exec(db, "PRAGMA integrity_check", each, &check, nullptr) != SQLITE_OK) check = {sqlite3_errmsg(db)};
  for (const auto& line : check) found.check += line;
  sqlite3_exec(db, "SELECT x FROM t WHERE typeof(x) = 'text' ORDER BY rowid", each, &found.rows, nullptr);
  sqlite3_close(db);
  return found;
}

// Copies the journal into the database file as another connection of the process may, so that
// what follows is the journal's alone.
void checkpoint_now(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Only a connection that has read knows the journal.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr), SQLITE_OK);
  int log = -1, copied = -2;
  ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied), SQLITE_OK);
  ASSERT_GT(log, 0);
  ASSERT_EQ(log, copied);
  sqlite3_close(db);
}

constexpr const char* kJournalChanged =
    "the database journal was changed by another program: nothing more is read or written until the "
    "application starts again";

}  // namespace

// For each kind of damage: a fresh plug-in and file, the row 'kept' copied into the file, then
// about 400 pages held only by the journal before the journal is damaged. Afterwards every call is
// refused, and a later open finds a sound file holding only 'kept'.
TEST_F(SqlPluginTest, AJournalDamagedUnderTheRunningProgramNeverReachesTheDatabaseFile) {
  const std::string wal = database().string() + "-wal";
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const std::vector<Case> cases = {
      {"cut to nothing", [&] { fs::resize_file(wal, 0); }},
      {"cut to half its length", [&] { fs::resize_file(wal, fs::file_size(wal) / 2); }},
      // Its length kept: found only once the journal is due to be copied into the file.
      {"zeroed in the middle",
       [&] {
         std::FILE* file = std::fopen(wal.c_str(), "r+b");
         ASSERT_NE(file, nullptr);
         const std::string zeros(200 * 4096, '\0');
         // The offset passes the journal's 32-byte header and ten frames of a 24-byte frame header
         // and a 4096-byte page: 32 + 10 × 4120 = 41,232. From there it zeroes 200 pages' worth,
         // 819,200 bytes.
         std::fseek(file, 32 + 10 * (24 + 4096), SEEK_SET);
         std::fwrite(zeros.data(), 1, zeros.size(), file);
         std::fclose(file);
       }},
  };
  const std::string bulk =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1) "
      "INSERT INTO t SELECT randomblob(3000) FROM n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start_plugin();
    ok("load", {{"db", kDb}});
    execute("CREATE TABLE t (x)");
    execute("INSERT INTO t VALUES ('kept')");
    checkpoint_now(database());
    // About 400 pages, each its own save, held by the journal alone.
    for (int i = 0; i < 4; ++i) execute(bulk, {100});
    c.damage();
    // The save that finds the journal changed, or the larger one that brings it to its copying.
    auto first = call("execute", {{"db", kDb}, {"query", bulk}, {"values", {700}}});
    // The first save may succeed, because zeroed frames of unchanged length go unnoticed until
    // copying. So its text is checked only when it fails.
    if (first.status == 400) {
      EXPECT_EQ(first.body, kJournalChanged);
    }
    EXPECT_EQ(failure("execute", {{"db", kDb}, {"query", "INSERT INTO t VALUES ('refused')"}, {"values", json::array()}}),
              kJournalChanged);
    EXPECT_EQ(failure("select", {{"db", kDb}, {"query", "SELECT COUNT(*) FROM t"}, {"values", json::array()}}),
              kJournalChanged);
    plugin_->on_exit();
    auto after = open_afterwards(database());
    EXPECT_EQ(after.check, "ok");
    EXPECT_EQ(after.rows, std::vector<std::string>{"kept"});
    // Removes the file and its journals, so the next case starts from an empty directory.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database().string() + suffix);
  }
}

// Across 30 saves of 100 rows with 3000-byte blobs, the journal keeps being copied into the file.
// Its size stays under 1300 frames of 4120 bytes, about 5.36 MB, instead of holding all 3000 or so
// pages.
TEST_F(SqlPluginTest, TheJournalIsStillCopiedIntoTheFileAsItGrows) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE t (x)");
  // About 3,000 pages in 30 saves: without copying, the journal would hold them all.
  for (int i = 0; i < 30; ++i)
    execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO t SELECT randomblob(3000) FROM n");
  EXPECT_LT(fs::file_size(database().string() + "-wal"), 1300u * (24 + 4096));
  EXPECT_EQ(select("SELECT COUNT(*) AS n FROM t"), json::parse(R"([{"n":3000}])"));
  plugin_->on_exit();
  EXPECT_FALSE(fs::exists(database().string() + "-wal"));
  EXPECT_EQ(open_afterwards(database()).check, "ok");
}
