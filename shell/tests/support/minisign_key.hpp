#pragma once
// minisign key pairs and signatures made with Debian's minisign tool while the tests run.
#include <sodium.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dorvel::testing {

inline std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MinisignKey {
 public:
  MinisignKey() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dorvel-minisign-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    run("minisign -G -W -f -p " + (dir_ / "key.pub").string() + " -s " +
        (dir_ / "key.sec").string());
  }
  ~MinisignKey() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  MinisignKey(const MinisignKey&) = delete;
  MinisignKey& operator=(const MinisignKey&) = delete;

  // The configured form: the Base64 of the public-key file.
  std::string pubkey() const { return base64(read_file(dir_ / "key.pub")); }

  // The text of the signature file for `data`: prehashed ("ED") unless legacy ("Ed").
  std::string signature_file(
      std::string_view data, bool legacy = false,
      const std::string& trusted = "timestamp:1765870000\tfile:update.tar.gz") const {
    const auto file = dir_ / "data";
    std::ofstream(file, std::ios::binary) << data;
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + (dir_ / "key.sec").string() +
        " -m " + file.string() + " -x " + (dir_ / "data.sig").string() + " -t '" + trusted + "'");
    return read_file(dir_ / "data.sig");
  }

  // What a manifest's `signature` field holds.
  std::string signature(std::string_view data, bool legacy = false) const {
    return base64(signature_file(data, legacy));
  }

 private:
  static void run(const std::string& command) {
    if (std::system((command + " </dev/null >/dev/null 2>&1").c_str()) != 0)
      throw std::runtime_error("failed: " + command);
  }

  std::filesystem::path dir_;
};

}  // namespace dorvel::testing
