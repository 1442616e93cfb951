#pragma once
// A local HTTPS server for tests, with a certificate from a CA made when the tests run.
#include <httplib.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace dorvel::testing {

// A CA and a server certificate for 127.0.0.1 and localhost, made with the openssl tool.
struct TestPki {
  std::filesystem::path dir;
  std::string ca_file;
  std::string cert_file;
  std::string key_file;

  static TestPki make(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("dorvel-pki-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    TestPki pki{pattern, pattern + "/ca.pem", pattern + "/server.pem", pattern + "/server.key"};
    std::ofstream(pki.dir / "server.ext")
        << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
           "extendedKeyUsage=serverAuth\n";
    const std::string d = pki.dir.string();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
        "/ca.pem -days 2 -subj '/CN=" + name +
        "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
    run("openssl req" + ec + " -keyout " + d + "/server.key -out " + d +
        "/server.csr -subj /CN=127.0.0.1");
    run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
        "/ca.key -CAcreateserial -out " + d + "/server.pem -days 2 -extfile " + d + "/server.ext");
    return pki;
  }

  // One per test process; removed when it ends.
  static const TestPki& shared();

 private:
  static void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
      throw std::runtime_error("failed: " + command);
  }
};

inline const TestPki& TestPki::shared() {
  struct Owner {
    TestPki pki;
    ~Owner() {
      std::error_code ignored;
      std::filesystem::remove_all(pki.dir, ignored);
    }
  };
  static const Owner owner{make("Dorvel Test CA")};
  return owner.pki;
}

// Register handlers on server(), then start(); stops and joins when destroyed.
class HttpsTestServer {
 public:
  explicit HttpsTestServer(const TestPki& pki = TestPki::shared())
      : server_(std::make_unique<httplib::SSLServer>(pki.cert_file.c_str(), pki.key_file.c_str())) {
    if (!server_->is_valid()) throw std::runtime_error("the test HTTPS server could not start");
  }
  ~HttpsTestServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::SSLServer& server() { return *server_; }

  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test HTTPS server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the loop runs; this library version has no ready signal.
    while (!server_->is_running()) std::this_thread::yield();
  }

  std::string url(const std::string& path = "") const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace dorvel::testing
