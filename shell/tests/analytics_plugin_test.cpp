/*
 * Drives the analytics plugin against a local HTTPS service that records each batch it receives
 * and can answer chosen statuses or hold requests. Each test starts the plugin with its own
 * options, tracks events through the test shell and checks what the service got: batching at exit,
 * periodic sending, retry after 503, dropping after 400, bounded waits when the service is gone or
 * hangs, argument checks, and refusal of other key forms or plain-HTTP hosts. A thread runs the
 * shell's startup runtime for the whole test, kept alive by a work guard until TearDown.
 */
#include <gtest/gtest.h>

#include <asio/executor_work_guard.hpp>
#include <deque>
#include <regex>
#include <thread>

#include "plugins/registry.hpp"
#include "support/https_test_server.hpp"
#include "support/plugin_call.hpp"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using dorvel::testing::HttpsTestServer;
using dorvel::testing::TestPki;

// A key in the form the plugin sends with; the last tests show that a key of another form sends
// nothing.
constexpr const char* kKey = "A-EU-7762053981";

// The analytics service: records every batch and answers with the statuses it is given (then 200).
struct EventService {
  struct Batch {
    std::string app_key;
    std::string content_type;
    json events;
  };

  std::mutex mutex;
  std::condition_variable received;
  // Taken one per request from the front; once it is empty every request gets 200. Tests fill it
  // before start so the first request sees it.
  std::deque<int> statuses;
  std::vector<Batch> batches;
  bool hang = false;  // hold every request until released
  std::condition_variable released;
  HttpsTestServer https;

  EventService() {
    https.server().Post(
        "/api/v0/events", [this](const httplib::Request& req, httplib::Response& res) {
          // The lock is held while recording and given up inside released.wait, so release() and
          // wait_for can take it while a request is held.
          std::unique_lock lock(mutex);
          batches.push_back({req.get_header_value("App-Key"), req.get_header_value("Content-Type"),
                             json::parse(req.body)});
          // Notified before a hanging request blocks, so a test sees the batch arrive even while
          // its answer is held.
          received.notify_all();
          released.wait(lock, [this] { return !hang; });
          res.status = 200;
          if (!statuses.empty()) {
            res.status = statuses.front();
            statuses.pop_front();
          }
        });
    https.start();
  }
  // The body runs before the members are destroyed, so handlers held by hang return before https
  // and the condition variables go.
  ~EventService() { release(); }

  void release() {
    std::lock_guard lock(mutex);
    hang = false;
    released.notify_all();
  }

  // Waits for the n-th batch; the bound only stops a broken test.
  std::vector<Batch> wait_for(std::size_t n) {
    std::unique_lock lock(mutex);
    // Returns whatever arrived if 20 seconds pass, so callers assert on the size instead of
    // trusting the wait.
    received.wait_for(lock, 20s, [&] { return batches.size() >= n; });
    return batches;
  }
  std::vector<Batch> all() {
    std::lock_guard lock(mutex);
    return batches;
  }
};

std::vector<std::string> names(const json& events) {
  std::vector<std::string> out;
  for (const auto& event : events) out.push_back(event["eventName"]);
  return out;
}

class AnalyticsPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    // work_ is built before SetUp runs, so run() does not return while idle and the thread lives
    // until TearDown drops the guard.
    runner_ = std::thread([this] { shell_.startup_runtime.run(); });
  }
  void TearDown() override {
    // The plugin is destroyed while the runner still runs the runtime; only then is the guard
    // dropped, letting run() return and the thread be joined.
    plugin_.reset();
    work_.reset();
    runner_.join();
  }

  dorvel::plugins::Plugin& start(dorvel::plugins::AnalyticsOptions options,
                                 const std::string& key = kKey) {
    // An empty host means this test's EventService. The test CA file is always set so the plugin
    // can verify the test server's certificate.
    if (options.host.empty()) options.host = service_.https.url();
    options.ca_file = TestPki::shared().ca_file;
    plugin_ = dorvel::plugins::make_analytics_plugin(key, options);
    auto services = shell_.services();
    plugin_->setup(nullptr, services);
    return *plugin_;
  }

  dorvel::testing::Answer track(const std::string& name, const json& props = json::object()) {
    return shell_.call(*plugin_, "track_event", {{"name", name}, {"props", props}});
  }

  dorvel::testing::TestShell shell_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ =
      asio::make_work_guard(shell_.startup_runtime);
  std::thread runner_;
  EventService service_;
  std::unique_ptr<dorvel::plugins::Plugin> plugin_;
};

TEST_F(AnalyticsPlugin, SendsWhatIsQueuedAtExitInBatchesOf25) {
  // A one-hour interval keeps the timer out of the way, so nothing goes out before on_exit: 60
  // events leave as 25, 25 and 10 in tracking order, and event_28 is index 3 of the second batch
  // (28 − 25).
  auto& analytics = start({.interval = 1h});
  for (int i = 0; i < 60; ++i) {
    auto answer = track("event_" + std::to_string(i), {{"n", i}});
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.value, nullptr);
  }
  EXPECT_TRUE(service_.all().empty());
  analytics.on_exit();

  auto batches = service_.all();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].events.size(), 25u);
  EXPECT_EQ(batches[1].events.size(), 25u);
  EXPECT_EQ(batches[2].events.size(), 10u);
  EXPECT_EQ(batches[0].events[0]["eventName"], "event_0");
  EXPECT_EQ(batches[2].events[9]["eventName"], "event_59");
  EXPECT_EQ(batches[0].app_key, kKey);
  EXPECT_EQ(batches[0].content_type, "application/json");

  const auto& event = batches[1].events[3];
  EXPECT_EQ(event["eventName"], "event_28");
  EXPECT_EQ(event["props"], json({{"n", 28}}));
  EXPECT_TRUE(std::regex_match(event["timestamp"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  // Events of one plugin run share a session id.
  EXPECT_EQ(event["sessionId"], batches[0].events[0]["sessionId"]);
  const auto& system = event["systemProps"];
  EXPECT_EQ(system["appVersion"], "1.8.2");
  EXPECT_EQ(system["osName"], "Linux");
  for (const char* key : {"isDebug", "locale", "osVersion", "sdkVersion"})
    EXPECT_TRUE(system.contains(key)) << key;
}

TEST_F(AnalyticsPlugin, SendsPeriodicallyAndRetriesAServerError) {
  // Only the first request gets 503. With a 10 ms interval the timer does the sending, so the test
  // waits for two batches instead of calling on_exit.
  service_.statuses = {503};
  start({.interval = 10ms});
  track("first");
  track("second");
  auto batches = service_.wait_for(2);
  ASSERT_GE(batches.size(), 2u);
  // The refused batch goes out again first (the timer may have split the two events).
  EXPECT_EQ(names(batches[1].events), (std::vector<std::string>{"first", "second"}));
  // If the timer fired between the two tracks, the first batch holds only "first"; whatever it
  // held must lead the second batch unchanged.
  ASSERT_LE(batches[0].events.size(), batches[1].events.size());
  for (std::size_t i = 0; i < batches[0].events.size(); ++i)
    EXPECT_EQ(batches[1].events[i], batches[0].events[i]);
}

TEST_F(AnalyticsPlugin, DropsABatchTheServiceRefuses) {
  service_.statuses = {400};
  start({.interval = 10ms});
  track("refused");
  // Waiting here makes sure "refused" went out alone before "accepted" is queued, so the second
  // batch shows the refused one was not resent.
  service_.wait_for(1);
  track("accepted");
  auto batches = service_.wait_for(2);
  ASSERT_GE(batches.size(), 2u);
  EXPECT_EQ(names(batches[1].events), std::vector<std::string>{"accepted"});
}

TEST_F(AnalyticsPlugin, AnswersAtOnceAndExitsInTimeWhenTheServiceIsAway) {
  // A server started and destroyed at once leaves a URL with nothing listening on it.
  std::string closed;
  {
    HttpsTestServer gone;
    gone.start();
    closed = gone.url();
  }
  auto& offline = start({.host = closed, .interval = 1h});
  EXPECT_EQ(track("offline").value, nullptr);
  offline.on_exit();  // refused at once
  plugin_.reset();

  // With hang set the service records the batch but holds its answer; exit_wait of 300 ms must
  // bound on_exit well under five seconds.
  service_.hang = true;
  auto& hanging = start({.interval = 1h, .exit_wait = 300ms});
  EXPECT_EQ(track("held").value, nullptr);
  const auto before = std::chrono::steady_clock::now();
  hanging.on_exit();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_EQ(service_.all().size(), 1u);
}

TEST_F(AnalyticsPlugin, ChecksItsArguments) {
  start({.interval = 1h});
  // With no name only the message's fixed prefix is checked; props of the wrong type get an exact
  // message; absent props are accepted.
  auto answer = shell_.call(*plugin_, "track_event", {{"props", json::object()}});
  EXPECT_EQ(
      answer.value.get<std::string>().rfind("invalid args `name` for command `track_event`: ", 0),
      0u);
  answer = shell_.call(*plugin_, "track_event", {{"name", "x"}, {"props", "text"}});
  EXPECT_EQ(answer.value, "invalid args `props` for command `track_event`: expected an object");
  EXPECT_EQ(shell_.call(*plugin_, "track_event", {{"name", "no props"}}).value, nullptr);
}

// Props nested past the bound are refused before the queue copies them or a batch writes them.
TEST_F(AnalyticsPlugin, RefusesPropsNestedTooDeepAndQueuesTheNextEvent) {
  auto& analytics = start({.interval = 1h});
  // 60000 nested arrays, far past the 256 levels the error names.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  auto refused = shell_.call_with_body(analytics, "track_event", R"({"name":"deep","props":{"a":)" + deep + "}}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "invalid args for command `track_event`: the arguments nest deeper than 256 levels");
  EXPECT_EQ(track("after").value, nullptr);
  analytics.on_exit();
  auto batches = service_.all();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(names(batches[0].events), std::vector<std::string>{"after"});
}

TEST_F(AnalyticsPlugin, SendsNothingForAKeyOfAnotherForm) {
  // Even with the timer firing every 10 ms and an explicit exit, nothing reaches the service.
  auto& analytics = start({.interval = 10ms}, "not-a-key");
  EXPECT_EQ(track("lost").value, nullptr);
  analytics.on_exit();
  EXPECT_TRUE(service_.all().empty());
}

TEST_F(AnalyticsPlugin, SetupRefusesAHostInTheClear) {
  auto services = shell_.services();
  // A plain-HTTP host throws at setup, while a loopback address over plain HTTP is allowed; only
  // setup is exercised, so nothing needs to listen on port 9.
  EXPECT_THROW(dorvel::plugins::make_analytics_plugin(kKey, {.host = "http://eu.example"})
                   ->setup(nullptr, services),
               std::exception);
  auto local = dorvel::plugins::make_analytics_plugin(kKey, {.host = "http://127.0.0.1:9"});
  EXPECT_NO_THROW(local->setup(nullptr, services));
}

}  // namespace
