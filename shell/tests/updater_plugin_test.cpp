/*
 * Tests the updater plug-in end to end against a local HTTPS server. check reads a manifest from
 * the configured endpoints and offers a newer version under a rid, and download_and_install
 * fetches that rid's archive, checks its signature against the configured public key, unpacks it
 * and moves it over the install folder, sending Started, Progress and Finished events on a
 * channel. UpdateServer plays the remote side with named manifests and several ways of serving the
 * archive. The UpdaterPlugin fixture makes a temporary install folder, sets the plug-in up and
 * wraps both commands. Further tests cover download limits, exit during a download, memory use and
 * clearing what an interrupted install left.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "context/config.hpp"
#include "plugins/registry.hpp"
#include "support/https_test_server.hpp"
#include "support/minisign_key.hpp"
#include "support/plugin_call.hpp"
#include "support/tar_gz.hpp"

namespace {

namespace fs = std::filesystem;
using dorvel::testing::HttpsTestServer;
using dorvel::testing::MinisignKey;
using dorvel::testing::read_file;
using dorvel::testing::tar_gz;
using dorvel::testing::TarEntry;
using dorvel::testing::TestPki;
using nlohmann::json;

// The failure text that check returns when no endpoint gave a usable manifest.
constexpr const char* kNoManifest = "Could not fetch a valid release JSON from the remote";

// Renames folders like an ordinary mover, except that its second call throws; the test that uses
// it expects the new app's move to fail and the old program to stay.
class RefusingMover final : public dorvel::plugins::updater::FolderMover {
 public:
  void move(const fs::path& from, const fs::path& to) override {
    if (++calls_ == 2) throw std::runtime_error("refused");
    fs::rename(from, to);
  }

 private:
  // Counts calls over this mover's life, so each plug-in needs its own instance for the second
  // call to be the refused one.
  int calls_ = 0;
};

// Serves manifests under /m/<name> and the download under /update.tar.gz.
struct UpdateServer {
  // Chooses how /update.tar.gz is served: with a length, chunked in 100-byte pieces, cut after
  // half, as 404, paced, or as the generated stream.
  enum class Body { with_length, chunked, cut_short, not_found, paced, generated };

  // Guards the manifests, the request log and the archive fields that the handlers read on the
  // server's threads while the test changes them.
  std::mutex mutex;
  std::map<std::string, std::pair<int, std::string>> manifests;  // name → status, body
  // Paths of manifest requests in arrival order; tests compare it to see which endpoints were
  // reached and in what order.
  std::vector<std::string> asked;
  std::string archive;
  Body body = Body::with_length;
  // paced: the archive in `pace_chunk` bytes every `pace_every`, with or without its length.
  std::size_t pace_chunk = 0;
  std::chrono::milliseconds pace_every{0};
  bool pace_announced = true;
  // generated: `generated_size` bytes of `generated_prefix` and then spaces, with their length;
  // `on_half` runs once half of them are sent.
  std::size_t generated_size = 0;
  std::string generated_prefix;
  std::function<void()> on_half;
  // Atomic because the generated provider adds to it on a server thread without the mutex while
  // the test reads it.
  std::atomic<std::size_t> generated_sent = 0;
  HttpsTestServer https;

  explicit UpdateServer(const TestPki& pki = TestPki::shared()) : https(pki) {
    // The capture group is the manifest name; an unknown name answers 404, and an empty text
    // leaves the body unset, so a status such as 204 carries no content.
    https.server().Get(R"(/m/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      asked.push_back(req.path);
      auto it = manifests.find(req.matches[1]);
      if (it == manifests.end()) return void(res.status = 404);
      res.status = it->second.first;
      if (!it->second.second.empty()) res.set_content(it->second.second, "application/json");
    });
    https.server().Get("/update.tar.gz", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      serve_archive(res);
    });
    // The same generated stream as Body::generated, served on its own path so a manifest endpoint
    // can point at it.
    https.server().Get("/generated", [this](const httplib::Request&, httplib::Response& res) {
      serve_generated(res);
    });
    https.start();
  }

  void serve_archive(httplib::Response& res) {
    // A shared copy, because the content providers run after the handler returns and must not see
    // later changes to archive.
    auto bytes = std::make_shared<std::string>(archive);
    switch (body) {
      case Body::with_length:
        res.set_content(*bytes, "application/gzip");
        break;
      case Body::chunked:
        res.set_chunked_content_provider(
            "application/gzip", [bytes](size_t offset, httplib::DataSink& sink) {
              if (offset < bytes->size()) {
                // At most 100 bytes per call, so the body reaches the client in several chunks and
                // without a length.
                sink.write(bytes->data() + offset, std::min<size_t>(100, bytes->size() - offset));
              } else {
                sink.done();
              }
              return true;
            });
        break;
      case Body::cut_short:
        // Announces the full length but writes only half; the next call comes at a nonzero offset
        // and returns false, so the connection drops with the body incomplete.
        res.set_content_provider(bytes->size(), "application/gzip",
                                 [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;  // the connection drops
                                   sink.write(bytes->data(), bytes->size() / 2);
                                   return true;
                                 });
        break;
      case Body::not_found:
        res.status = 404;
        break;
      case Body::paced:
        serve_paced(res, bytes);
        break;
      case Body::generated:
        serve_generated(res);
        break;
    }
  }

  void serve_paced(httplib::Response& res, std::shared_ptr<std::string> bytes) {
    // The chunk and the pace are captured by value, so changing the server's fields for the next
    // case does not touch a transfer under way.
    auto send = [bytes, chunk = pace_chunk, every = pace_every](size_t offset, httplib::DataSink& sink) {
      if (offset >= bytes->size()) {
        sink.done();
        return true;
      }
      // Sleeps before each chunk: 25000 bytes in 1000-byte chunks every 50 ms take 25 × 50 ms =
      // 1.25 s.
      std::this_thread::sleep_for(every);
      // Returning write's result ends the provider once the client has gone, instead of sleeping
      // on.
      return sink.write(bytes->data() + offset, std::min(chunk, bytes->size() - offset));
    };
    // With pace_announced the length is sent up front; otherwise the same sender runs as a chunked
    // provider and the client learns no size.
    if (pace_announced) {
      res.set_content_provider(bytes->size(), "application/gzip",
                               [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
    } else {
      res.set_chunked_content_provider("application/gzip", send);
    }
  }

  void serve_generated(httplib::Response& res) {
    // Reset on each request, so the count covers only the current response.
    generated_sent = 0;
    res.set_content_provider(generated_size, "application/octet-stream",
                             [this](size_t offset, size_t length, httplib::DataSink& sink) {
                               // At most 64 KiB per call, whatever length httplib asks for.
                               std::string block(std::min<size_t>(length, 64 * 1024), ' ');
                               // Overlays the part of the prefix that falls in this block: with a
                               // 100-byte prefix the block at offset 0 takes all 100 bytes and
                               // later blocks stay spaces.
                               if (offset < generated_prefix.size())
                                 block.replace(0, std::min(block.size(), generated_prefix.size() - offset),
                                               generated_prefix.substr(offset, block.size()));
                               // True for the block whose range reaches the midpoint from below;
                               // with 96 MiB sent in full 64 KiB blocks that is the block starting
                               // 64 KiB before 48 MiB, so on_half runs once.
                               const bool half = offset < generated_size / 2 &&
                                                 offset + block.size() >= generated_size / 2;
                               if (half && on_half) on_half();
                               generated_sent += block.size();
                               return sink.write(block.data(), block.size());
                             });
  }

  // Replaces any manifest of that name; an empty text makes the endpoint send only the status.
  void set(const std::string& name, int status, std::string text = "") {
    std::lock_guard lock(mutex);
    manifests[name] = {status, std::move(text)};
  }
  std::string url(const std::string& name) { return https.url("/m/" + name); }
};

// The peak of this process's resident memory since the last reset_peak_memory(), in bytes.
std::size_t peak_memory() {
  // VmHWM is Linux's resident high-water mark in kB; stoul stops at the unit, the value becomes
  // bytes, and 0 comes back when the line is missing.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}
// Writing 5 to clear_refs resets that high-water mark on Linux, so a later peak_memory covers only
// what happened after.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Lists the same download for two platforms, so a Linux or macOS test host finds its own entry.
json manifest(const std::string& version, const json& download) {
  return {{"version", version},
          {"notes", "Fixes and improvements"},
          {"pub_date", "2026-12-01T10:00:00Z"},
          {"platforms", {{"linux-x86_64", download}, {"darwin-x86_64", download}}}};
}

class UpdaterPlugin : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary root holding the install folder dorvel with a program file
  // reading old, and a default archive of version 1.9.0.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvel-updater-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X's in place, so pattern then holds its path.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    install_ = root_ / "dorvel";
    fs::create_directories(install_);
    std::ofstream(install_ / "dorvel") << "old";
    new_app_ = tar_gz({{TarEntry::folder, "dorvel/"},
                       {TarEntry::file, "dorvel/dorvel", std::string(40000, 'n')},
                       {TarEntry::file, "dorvel/version", "1.9.0\n"}});
  }
  void TearDown() override { fs::remove_all(root_); }

  // Makes the updater trust the test CA and install into install_, with an optional mover and
  // download limits, then sets it up with the endpoints and the fixture's public key; setup throws
  // when the section is refused.
  std::unique_ptr<dorvel::plugins::Plugin> plugin(
      std::vector<std::string> endpoints,
      std::shared_ptr<dorvel::plugins::updater::FolderMover> mover = nullptr,
      dorvel::plugins::updater::DownloadLimits limits = {}) {
    auto updater = dorvel::plugins::make_updater_plugin({.ca_file = TestPki::shared().ca_file,
                                                         .install_dir = install_,
                                                         .mover = std::move(mover),
                                                         .download_limits = limits});
    auto services = shell_.services();
    updater->setup({{"endpoints", endpoints},
                    {"pubkey", key_.pubkey()},
                    {"windows", {{"installMode", "passive"}}}},
                   services);
    return updater;
  }

  dorvel::testing::Answer check(dorvel::plugins::Plugin& updater) {
    return shell_.call(updater, "check", json::object());
  }

  // Publishes `archive` with `signature` as `version` and checks; returns the pending rid.
  json offer(dorvel::plugins::Plugin& updater, const std::string& signature,
             const std::string& version = "1.9.0", const std::string& path = "/update.tar.gz") {
    // Serves new_app_ and a manifest that points at it with the given signature and version, then
    // runs check so the plug-in holds the offer.
    server_.archive = new_app_;
    server_.set(
        "latest.json", 200,
        manifest(version, {{"url", server_.https.url(path)}, {"signature", signature}}).dump());
    auto answer = check(updater);
    EXPECT_TRUE(answer.ok) << answer.value;
    return answer.value.value("rid", json());
  }

  // onEvent names channel 7, so the plug-in's progress messages reach the recording sink.
  dorvel::testing::Answer install(dorvel::plugins::Plugin& updater, const json& rid) {
    return shell_.call(updater, "download_and_install",
                       {{"rid", rid}, {"onEvent", "__DORVEL_CHANNEL__:7"}});
  }

  std::vector<std::string> names_in(const fs::path& dir) const {
    std::vector<std::string> names;
    // Sorted so comparisons do not depend on the directory's order.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& message : shell_.sink->messages()) names.push_back(message["event"]);
    return names;
  }

  // Expects Started with the announced length, or null without one, then only Progress messages
  // whose chunkLength values sum to size, then Finished.
  void expect_started_progress_finished(std::size_t size, const json& announced) {
    auto messages = shell_.sink->messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(),
              json({{"event", "Started"}, {"data", {{"contentLength", announced}}}}));
    std::size_t total = 0;
    // Leaves out the first and the last message; with exactly three messages only index 1 is
    // summed.
    for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
      EXPECT_EQ(messages[i]["event"], "Progress");
      total += messages[i]["data"]["chunkLength"].get<std::size_t>();
    }
    EXPECT_EQ(total, size);
    EXPECT_EQ(messages.back(), json({{"event", "Finished"}}));
  }

  // Holds the sink and channel hub that the plug-in reports to; a plug-in set up later picks up
  // whatever hub the fixture holds then.
  dorvel::testing::TestShell shell_;
  MinisignKey key_;
  UpdateServer server_;
  fs::path root_, install_;
  std::string new_app_;
};

// The first endpoint's 204 means no update, and the second endpoint is never asked; then versions
// that equal the current 1.8.2, also with a leading v, or lie below it, including its own
// prerelease, also answer null.
TEST_F(UpdaterPlugin, AnswersNullWhenThereIsNoUpdate) {
  const json download = {{"url", server_.https.url("/update.tar.gz")}, {"signature", "c2ln"}};
  server_.set("none", 204);
  for (const char* version : {"1.8.2", "v1.8.2", "1.8.1", "1.8.2-rc.1", "0.9.0"})
    server_.set(std::string("v") + version, 200, manifest(version, download).dump());
  auto updater = plugin({server_.url("none"), server_.url("v1.8.2")});
  auto answer = check(*updater);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, nullptr);
  EXPECT_EQ(server_.asked, std::vector<std::string>{"/m/none"});  // 204 decides

  for (const char* version : {"1.8.2", "v1.8.2", "1.8.1", "1.8.2-rc.1", "0.9.0"}) {
    auto answer = check(*plugin({server_.url(std::string("v") + version)}));
    EXPECT_TRUE(answer.ok) << version;
    EXPECT_EQ(answer.value, nullptr) << version;
  }
}

// An offer carries a rid for download_and_install, the current and offered versions, date, notes
// and the whole manifest.
TEST_F(UpdaterPlugin, OffersANewerVersionWithItsRecord) {
  const json download = {{"url", server_.https.url("/update.tar.gz")}, {"signature", "c2ln"}};
  const json published = manifest("v1.9.0-beta.2", download);
  server_.set("latest.json", 200, published.dump());
  auto updater = plugin({server_.url("latest.json")});
  auto answer = check(*updater);
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_TRUE(answer.value["rid"].is_number_unsigned());
  EXPECT_EQ(answer.value["currentVersion"], "1.8.2");
  EXPECT_EQ(answer.value["version"], "1.9.0-beta.2");
  EXPECT_EQ(answer.value["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ(answer.value["body"], "Fixes and improvements");
  EXPECT_EQ(answer.value["rawJson"], published);

  // A flat manifest with url and signature at its top level also works, with null date and body;
  // 1.8.3-rc.1 and 1.8.10 are newer than 1.8.2 because versions compare by number, not text.
  for (const char* version : {"1.8.3-rc.1", "1.8.10", "2.0.0"}) {
    server_.set(
        "latest.json", 200,
        json({{"version", version}, {"url", "https://127.0.0.1/u"}, {"signature", "c2ln"}}).dump());
    auto offered = check(*updater);
    ASSERT_TRUE(offered.ok) << version;
    EXPECT_EQ(offered.value["version"], version);
    EXPECT_EQ(offered.value["date"], nullptr);
    EXPECT_EQ(offered.value["body"], nullptr);
  }
}

// The placeholders expand to this host's target, architecture, current version and bundle type;
// nothing is published there, so check fails after that one request.
TEST_F(UpdaterPlugin, FillsThePlaceholdersOfAnEndpoint) {
  auto updater =
      plugin({server_.https.url("/m/{{target}}/{{arch}}/{{current_version}}/{{bundle_type}}")});
  EXPECT_EQ(check(*updater).value, kNoManifest);
  EXPECT_EQ(server_.asked, std::vector<std::string>{"/m/linux/x86_64/1.8.2/app"});
}

// Every listed endpoint fails in its own way and is passed over in turn: a certificate from
// another CA, 404, 500, non-JSON, a missing or malformed version, no download, and a very deep
// value; check succeeds only once a good endpoint follows them.
TEST_F(UpdaterPlugin, SkipsEndpointsWithoutAReadableManifest) {
  UpdateServer untrusted(TestPki::make("Another CA"));
  untrusted.set("latest.json", 200,
                manifest("2.0.0", {{"url", "https://127.0.0.1/u"}, {"signature", "c2ln"}}).dump());
  server_.set("error", 500, "{}");
  server_.set("garbage", 200, "<html>not json</html>");
  server_.set("no-version", 200, R"({"platforms": {}})");
  server_.set("bad-version", 200,
              R"({"version": "1.9", "url": "https://127.0.0.1/u", "signature": "c2ln"})");
  server_.set("no-download", 200, R"({"version": "1.9.0"})");
  // Kept and handed on whole, a value this deep would overflow the stack of whatever copies it.
  const std::size_t depth = 100000;
  server_.set("deep", 200,
              R"({"version": "2.0.0", "url": "https://127.0.0.1/u", "signature": "c2ln", "extra": )" +
                  std::string(depth, '[') + std::string(depth, ']') + "}");
  server_.set("good", 200,
              manifest("1.9.0", {{"url", "https://127.0.0.1/u"}, {"signature", "c2ln"}}).dump());
  const std::vector<std::string> unreadable = {
      untrusted.url("latest.json"), server_.url("missing"),    server_.url("error"),
      server_.url("garbage"),       server_.url("no-version"), server_.url("bad-version"),
      server_.url("no-download"),   server_.url("deep")};

  auto answer = check(*plugin(unreadable));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, kNoManifest);

  auto with_good = unreadable;
  with_good.push_back(server_.url("good"));
  answer = check(*plugin(with_good));
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.value["version"], "1.9.0");
  EXPECT_TRUE(untrusted.asked.empty());  // refused during the handshake
}

TEST_F(UpdaterPlugin, FailsWhenTheManifestHasNoDownloadForThisPlatform) {
  server_.set(
      "latest.json", 200,
      json({{"version", "1.9.0"},
            {"platforms", {{"darwin-x86_64", {{"url", "https://x/u"}, {"signature", "c2ln"}}}}}})
          .dump());
  auto answer = check(*plugin({server_.url("latest.json")}));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "the platform linux-x86_64 was not found in the release JSON");
}

// Only https endpoints, with the scheme in any case, and a well-formed key pass setup; plain http,
// even on loopback or for one of two endpoints, a bare name, a missing, empty or malformed key, or
// a null section throw.
TEST_F(UpdaterPlugin, SetupRefusesAnInsecureEndpointOrABadKey) {
  auto services = shell_.services();
  const std::string good_key = key_.pubkey();
  struct Case {
    const char* what;
    json section;
    bool accepted;
  } cases[] = {
      {"https",
       {{"endpoints", {"https://updates.example/latest.json"}}, {"pubkey", good_key}},
       true},
      {"HTTPS in capitals",
       {{"endpoints", {"HTTPS://updates.example/latest.json"}}, {"pubkey", good_key}},
       true},
      {"plain http",
       {{"endpoints", {"http://updates.example/latest.json"}}, {"pubkey", good_key}},
       false},
      {"plain http on loopback",
       {{"endpoints", {"http://127.0.0.1:9/latest.json"}}, {"pubkey", good_key}},
       false},
      {"one of two plain http",
       {{"endpoints", {"https://a.example/x", "http://b.example/x"}}, {"pubkey", good_key}},
       false},
      {"not a URL", {{"endpoints", {"latest.json"}}, {"pubkey", good_key}}, false},
      {"no key", {{"endpoints", {"https://updates.example/latest.json"}}}, false},
      {"empty key",
       {{"endpoints", {"https://updates.example/latest.json"}}, {"pubkey", ""}},
       false},
      {"malformed key",
       {{"endpoints", {"https://updates.example/latest.json"}}, {"pubkey", "c2VjcmV0"}},
       false},
      {"no section", nullptr, false},
  };
  // A fresh plug-in for each case, so an accepted setup cannot carry over into the next.
  for (const auto& c : cases) {
    auto updater = dorvel::plugins::make_updater_plugin();
    if (c.accepted) {
      EXPECT_NO_THROW(updater->setup(c.section, services)) << c.what;
    } else {
      EXPECT_THROW(updater->setup(c.section, services), std::exception) << c.what;
    }
  }
}

// The application's own default configuration must pass setup.
TEST_F(UpdaterPlugin, SetsUpFromTheApplicationsOwnSection) {
  auto services = shell_.services();
  const auto section = dorvel::context::make_config().plugins["updater"];
  EXPECT_NO_THROW(dorvel::plugins::make_updater_plugin()->setup(section, services));
}

// Installs three times, with a length, chunked, and with a legacy signature; each run starts from
// a fresh install folder.
TEST_F(UpdaterPlugin, DownloadsVerifiesAndInstalls) {
  // The legacy signature is checked against the downloaded file itself.
  const std::pair<UpdateServer::Body, bool> cases[] = {
      {UpdateServer::Body::with_length, false},
      {UpdateServer::Body::chunked, false},
      {UpdateServer::Body::with_length, true}};
  for (auto [body, legacy] : cases) {
    fs::remove_all(install_);
    fs::create_directories(install_);
    std::ofstream(install_ / "dorvel") << "old";
    // The hub holds its sink, so both are replaced for each run to record only that run's events.
    shell_.sink = std::make_shared<dorvel::testing::RecordingSink>();
    shell_.channels = std::make_shared<dorvel::bridge::ChannelHub>(shell_.sink);
    server_.body = body;

    auto updater = plugin({server_.url("latest.json")});
    auto answer = install(*updater, offer(*updater, key_.signature(new_app_, legacy)));
    ASSERT_TRUE(answer.ok) << answer.value;
    EXPECT_EQ(answer.value, nullptr);
    const bool announced = body == UpdateServer::Body::with_length;
    // Started carries the length only when the server sent one; a chunked body gives null.
    expect_started_progress_finished(new_app_.size(), announced ? json(new_app_.size()) : json());
    EXPECT_EQ(read_file(install_ / "dorvel"), std::string(40000, 'n'));
  }
}

// Each bad signature is found only after the whole download, so the full event stream still
// arrives while the program stays old.
TEST_F(UpdaterPlugin, InstallsNothingWhenTheSignatureFails) {
  MinisignKey other;
  std::string tampered = key_.signature_file(new_app_);
  // Capitalises 'file:update' in the trusted comment, which the signature file also signs, while
  // leaving the signature over the bytes untouched.
  tampered.replace(tampered.find("file:update"), 11, "file:UPDATE");
  const std::pair<const char*, std::string> cases[] = {
      {"other bytes", key_.signature("other bytes")},
      {"another key", other.signature(new_app_)},
      {"tampered trusted comment", dorvel::testing::base64(tampered)},
      {"not a signature", "bm90IGEgc2lnbmF0dXJl"},
  };
  for (const auto& [what, signature] : cases) {
    shell_.sink = std::make_shared<dorvel::testing::RecordingSink>();
    shell_.channels = std::make_shared<dorvel::bridge::ChannelHub>(shell_.sink);
    auto updater = plugin({server_.url("latest.json")});
    auto answer = install(*updater, offer(*updater, signature));
    EXPECT_FALSE(answer.ok) << what;
    EXPECT_EQ(answer.value, "The signature verification failed") << what;
    expect_started_progress_finished(new_app_.size(), new_app_.size());
    EXPECT_EQ(read_file(install_ / "dorvel"), "old") << what;
  }
}

// A 404 fails before any event is sent; a connection cut after half sends Started but never
// Finished and leaves the program old; an unknown rid is refused by its number.
TEST_F(UpdaterPlugin, ReportsAFailedDownload) {
  auto updater = plugin({server_.url("latest.json")});
  server_.body = UpdateServer::Body::not_found;
  auto answer = install(*updater, offer(*updater, key_.signature(new_app_)));
  EXPECT_EQ(answer.value, "Download request failed with status: 404");
  EXPECT_TRUE(events().empty());

  server_.body = UpdateServer::Body::cut_short;
  answer = install(*updater, offer(*updater, key_.signature(new_app_)));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value.get<std::string>().rfind("Download failed: ", 0), 0u) << answer.value;
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().front(), "Started");
  EXPECT_NE(events().back(), "Finished");
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");

  answer = install(*updater, 999);
  EXPECT_EQ(answer.value, "no pending update with rid 999");
}

TEST_F(UpdaterPlugin, RefusesAnUnsafeArchiveAndRollsBackAFailedMove) {
  auto updater = plugin({server_.url("latest.json")});
  // A valid signature is not enough: an entry that climbs out of the archive's folder is refused
  // before anything is moved.
  new_app_ = tar_gz({{TarEntry::folder, "dorvel/"}, {TarEntry::file, "dorvel/../../evil", "x"}});
  auto rid = offer(*updater, key_.signature(new_app_));
  auto answer = install(*updater, rid);
  EXPECT_EQ(answer.value, "The update archive holds an unsafe entry: dorvel/../../evil");
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");

  new_app_ = tar_gz({{TarEntry::folder, "dorvel/"},
                     {TarEntry::file, "dorvel/dorvel", "new"},
                     {TarEntry::file, "dorvel/version", "1.9.0"}});
  // The second move is refused, so the old program must end up back in place and every folder made
  // beside it removed.
  auto refusing = plugin({server_.url("latest.json")}, std::make_shared<RefusingMover>());
  answer = install(*refusing, offer(*refusing, key_.signature(new_app_)));
  EXPECT_EQ(answer.value, "Failed to move the new app into place");
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"dorvel"});
}

// The signature covers the archive's bytes, not the offered version: the version comes from the
// archive itself, so a manifest alone can neither roll the program back nor offer it again.
TEST_F(UpdaterPlugin, InstallsOnlyAnArchiveOfTheOfferedNewerVersion) {
  // Builds an archive whose version file holds the given version and whose program names it.
  const auto archive_of = [](const char* version) {
    return tar_gz({{TarEntry::folder, "dorvel/"},
                   {TarEntry::file, "dorvel/dorvel", std::string("program ") + version},
                   {TarEntry::file, "dorvel/version", std::string(version) + "\n"}});
  };
  struct Case {
    const char* offered;
    const char* held;
    const char* refusal;
  } cases[] = {
      {"9.9.9", "1.0.0", "The update holds version 1.0.0, not the offered 9.9.9"},
      {"2.0.0", "1.8.2", "The update holds version 1.8.2, not the offered 2.0.0"},
      {"1.9.0", "2.0.0", "The update holds version 2.0.0, not the offered 1.9.0"},
  };
  // Each archive carries a valid signature yet holds a version below the current one, equal to it,
  // or different from the offered one, and is refused with nothing left beside the install folder.
  for (const auto& c : cases) {
    auto updater = plugin({server_.url("latest.json")});
    new_app_ = archive_of(c.held);
    auto answer = install(*updater, offer(*updater, key_.signature(new_app_), c.offered));
    EXPECT_FALSE(answer.ok) << c.offered << " holding " << c.held;
    EXPECT_EQ(answer.value, c.refusal);
    EXPECT_EQ(read_file(install_ / "dorvel"), "old");
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});
  }
  auto updater = plugin({server_.url("latest.json")});
  new_app_ = archive_of("1.9.0");
  auto answer = install(*updater, offer(*updater, key_.signature(new_app_), "1.9.0"));
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(read_file(install_ / "dorvel"), "program 1.9.0");
}

// The window waits for the download: one too slow, or slower than its size allows, or too large,
// fails, and the dialog reaches its failure state. The paces sit far from each limit, so that a
// loaded machine cannot make one limit trip before the one a case is about.
TEST_F(UpdaterPlugin, EndsADownloadThatCannotFinishInAUsefulTime) {
  using namespace std::chrono_literals;
  // Small limits keep the cases fast: a stall below 1000 bytes a second, a download longer than
  // its allowance, or a body over 30000 bytes ends the transfer.
  const dorvel::plugins::updater::DownloadLimits limits{
      .slow_bytes_per_second = 1000, .slow_for = 1s, .base_time = 300ms,
      .expected_bytes_per_second = 1000 * 1000, .longest = 700ms, .max_bytes = 30000};
  struct Case {
    const char* what;
    std::size_t chunk;
    std::chrono::milliseconds every;
    bool announced;
    std::string archive;
    const char* failure;  // its start
  } cases[] = {
      {"a server that stalls", 1, 2500ms, true, std::string(20000, 'x'), "Download failed: "},
      {"above the slowest speed, slower than its size allows", 1000, 50ms, true,
       std::string(25000, 'x'), "The download took longer than its size allows"},
      {"no length and longer than the longest", 1000, 50ms, false, std::string(25000, 'x'),
       "The download took longer than its size allows"},
      {"a larger length than allowed", 20000, 1ms, true, std::string(40000, 'x'),
       "The update is larger than 30000 bytes"},
      {"no length and larger than allowed", 20000, 1ms, false, std::string(40000, 'x'),
       "The update is larger than 30000 bytes"},
  };
  for (const auto& c : cases) {
    auto updater = plugin({server_.url("latest.json")}, nullptr, limits);
    server_.body = UpdateServer::Body::paced;
    server_.pace_chunk = c.chunk;
    server_.pace_every = c.every;
    server_.pace_announced = c.announced;
    new_app_ = c.archive;
    // Each case gets its own offer because new_app_ and its signature change.
    const auto rid = offer(*updater, key_.signature(new_app_));
    const auto started = std::chrono::steady_clock::now();
    auto answer = install(*updater, rid);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(answer.ok) << c.what;
    EXPECT_EQ(answer.value.get<std::string>().rfind(c.failure, 0), 0u) << c.what << ": " << answer.value;
    // Under 4 s shows a limit ended the transfer; the stall case served in full would take 20000 ×
    // 2.5 s.
    EXPECT_LT(took, 4s) << c.what;
    EXPECT_EQ(read_file(install_ / "dorvel"), "old") << c.what;
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"}) << c.what;
  }
}

// Quitting while the window waits for a slow download: the plug-in's exit, which the shell calls
// before it waits for its threads, ends the download at once and clears its file.
TEST_F(UpdaterPlugin, ExitDropsADownloadUnderWayAndClearsItsFile) {
  using namespace std::chrono_literals;
  server_.body = UpdateServer::Body::paced;
  server_.pace_chunk = 100;
  server_.pace_every = 200ms;  // 10 s for the whole archive
  new_app_ = std::string(5000, 'x');
  auto updater = plugin({server_.url("latest.json")});
  const auto rid = offer(*updater, key_.signature(new_app_));
  dorvel::testing::Answer answer;
  // install blocks until the download ends, so it runs on its own thread while the test calls
  // on_exit.
  std::thread downloading([&] { answer = install(*updater, rid); });
  ASSERT_TRUE(shell_.sink->wait_for(2));  // Started and the first Progress
  ASSERT_EQ(names_in(root_).size(), 2u);  // the download's folder beside the install folder

  const auto quit = std::chrono::steady_clock::now();
  // Must end the download at once: the join has to return within 2 s instead of waiting out the
  // paced body.
  updater->on_exit();
  downloading.join();
  EXPECT_LT(std::chrono::steady_clock::now() - quit, 2s);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "Download failed: the transfer was abandoned");
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");
  // The abandoned download never sends Finished, so the last event is the Progress seen before
  // exit.
  EXPECT_EQ(events().back(), "Progress");
}

TEST_F(UpdaterPlugin, RefusesAManifestLongerThanOneMebibyteWithoutHoldingIt) {
  // A 50 MiB manifest whose notes string never closes; the plug-in must stop reading past one
  // mebibyte, so both the memory peak and the bytes the server sent stay under 16 MiB.
  server_.generated_size = 50 << 20;
  server_.generated_prefix =
      R"({"version": "1.9.0", "url": "https://127.0.0.1/u", "signature": "c2ln", "notes": ")";
  auto updater = plugin({server_.https.url("/generated")});
  reset_peak_memory();
  const auto before = peak_memory();
  auto answer = check(*updater);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, kNoManifest);
  EXPECT_LT(peak_memory() - before, 16u << 20);
  EXPECT_LT(server_.generated_sent.load(), 16u << 20);
}

// The archive goes to a file of this user's own beside the install folder as it arrives, and its
// signature is checked from the prehash taken on the way.
TEST_F(UpdaterPlugin, StreamsTheArchiveToAPrivateFileNotIntoMemory) {
  // 96 MiB of spaces; on_half, called halfway through, records each folder beside the install
  // folder with its mode, and each file in it with its mode and whether it is a regular file owned
  // by this user.
  server_.body = UpdateServer::Body::generated;
  server_.generated_size = 96 << 20;
  std::vector<std::string> seen;
  server_.on_half = [&] {
    for (const auto& entry : fs::directory_iterator(root_)) {
      if (entry.path().filename() == "dorvel") continue;
      struct stat folder {};
      stat(entry.path().c_str(), &folder);
      // Keeps the first 17 characters, which is '.dorvel.download-' without its random suffix.
      seen.push_back(entry.path().filename().string().substr(0, 17) + " " +
                     std::to_string(folder.st_mode & 0777));
      for (const auto& file : fs::directory_iterator(entry.path())) {
        struct stat info {};
        // lstat, so a symbolic link shows as a link rather than as the file it points at, and is
        // not counted as mine.
        lstat(file.path().c_str(), &info);
        seen.push_back(file.path().filename().string() + " " + std::to_string(info.st_mode & 0777) +
                       (S_ISREG(info.st_mode) && info.st_uid == geteuid() ? " mine" : ""));
      }
    }
  };
  auto updater = plugin({server_.url("latest.json")});
  // The signature covers other bytes, so verification fails after the full download, and the
  // download's folder must then be removed.
  const auto rid = offer(*updater, key_.signature("other bytes"));
  reset_peak_memory();
  const auto before = peak_memory();
  auto answer = install(*updater, rid);
  EXPECT_EQ(answer.value, "The signature verification failed");
  // 32 MiB is a third of the 96 MiB body, so a copy of the archive held in memory would exceed it.
  EXPECT_LT(peak_memory() - before, 32u << 20);
  EXPECT_EQ(seen, (std::vector<std::string>{".dorvel.download- " + std::to_string(0700),
                                            "update.tar.gz " + std::to_string(0600) + " mine"}));
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});
}

// A kill leaves an update's folders beside the install folder: the downloaded archive, the new
// version half unpacked, the installed one moved aside. The next check clears them, and puts the
// installed version back when it was moved aside and not replaced.
TEST_F(UpdaterPlugin, ClearsWhatAnInterruptedInstallLeftAtTheNextCheck) {
  // Makes a folder beside the install folder holding its own dorvel folder with a program file of
  // the given text.
  const auto make = [this](const std::string& folder, const std::string& program) {
    fs::create_directories(root_ / folder / "dorvel");
    std::ofstream(root_ / folder / "dorvel" / "dorvel") << program;
  };
  // 204 means no update, so this check does nothing but clear the leftovers.
  server_.set("latest.json", 204);
  make(".dorvel.new-a1B2c3", "new");
  make(".dorvel.old-d4E5f6", "older");
  fs::create_directories(root_ / ".dorvel.download-g7H8i9");
  std::ofstream(root_ / ".dorvel.download-g7H8i9" / "update.tar.gz") << "part";
  // Its suffix differs in form from the six-character ones above, and the test expects it kept,
  // like notes.txt.
  make(".dorvel.new-long-name", "not an update's");
  std::ofstream(root_ / "notes.txt") << "kept";
  EXPECT_TRUE(check(*plugin({server_.url("latest.json")})).ok);
  // With the install folder present, the moved-aside copy holding older is deleted, not restored,
  // along with the new and download folders.
  EXPECT_EQ(names_in(root_), (std::vector<std::string>{".dorvel.new-long-name", "dorvel", "notes.txt"}));
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");

  // Without the install folder, the moved-aside copy is put back and the half-unpacked new one is
  // dropped.
  fs::remove_all(install_);
  make(".dorvel.old-j1K2l3", "old");
  make(".dorvel.new-m4N5o6", "new");
  EXPECT_TRUE(check(*plugin({server_.url("latest.json")})).ok);
  EXPECT_EQ(names_in(root_), (std::vector<std::string>{".dorvel.new-long-name", "dorvel", "notes.txt"}));
  EXPECT_EQ(read_file(install_ / "dorvel"), "old");
}

}  // namespace
