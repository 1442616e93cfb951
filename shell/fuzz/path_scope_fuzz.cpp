// A file write is never let through to a place outside the temporary directory, whatever the
// header says. Needs DORVEL_FUZZ_DIR: an empty folder that scripts/fuzz makes and removes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plugins/fs/write_check.hpp"

namespace {

namespace stdfs = std::filesystem;

// root/real-temp is the temporary directory, named through the link root/temp; inside it links
// lead out to root/outside.
struct Fixture {
  stdfs::path named;
  stdfs::path real;
  std::vector<dorvel::plugins::GlobVariable> variables;

  Fixture() {
    const char* dir = std::getenv("DORVEL_FUZZ_DIR");
    if (!dir) {
      std::fprintf(stderr, "DORVEL_FUZZ_DIR is not set\n");
      std::exit(2);
    }
    stdfs::path root = stdfs::canonical(dir);
    real = root / "real-temp";
    named = root / "temp";
    stdfs::create_directories(real / "sub");
    stdfs::create_directories(root / "outside");
    if (!stdfs::exists(named)) stdfs::create_directory_symlink(real, named);
    auto link = [&](const stdfs::path& to, const char* name) {
      if (!stdfs::is_symlink(real / name)) stdfs::create_symlink(to, real / name);
    };
    link(root / "outside", "out-dir");
    link(root / "outside" / "file", "out-file");
    link(root / "outside" / "new", "dangling");
    link("../outside/rel", "relative");
    link("sub", "in-dir");
    link("loop", "loop");
    variables = {{"$TEMP", {named.string(), real.string()}}};
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

bool inside(const stdfs::path& path, const stdfs::path& dir) {
  auto p = path.string(), d = dir.string();
  return p == d || (p.size() > d.size() && p.compare(0, d.size(), d) == 0 && p[d.size()] == '/');
}

bool has_dot_dot(const std::string& path) {
  for (const auto& part : stdfs::path(path))
    if (part == "..") return true;
  return false;
}

void fail(const char* why, const std::string& header, const stdfs::path& dest) {
  std::fprintf(stderr, "%s\n  header: %s\n  destination: %s\n", why, header.c_str(), dest.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& f = fixture();
  if (size == 0) return 0;
  // The first byte picks a start the fuzzer could hardly guess: inside the temporary directory.
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string header;
  switch (data[0] % 4) {
    case 0: header = rest; break;
    case 1: header = f.named.string() + "/" + rest; break;
    case 2: header = "file://" + f.named.string() + "/" + rest; break;
    default: header = f.real.string() + "/" + rest; break;
  }
  static const dorvel::plugins::ScopePatterns scope{{"$TEMP", "$TEMP/**"}, {}};
  auto checked = dorvel::plugins::fs::check_write(header, scope, f.variables);
  if (!checked.destination) return 0;
  const auto& dest = *checked.destination;
  if (has_dot_dot(checked.shown)) fail("a '..' was admitted", header, dest);
  if (!inside(dest, f.real)) fail("admitted outside the temporary directory", header, dest);
  std::error_code ec;
  if (stdfs::is_symlink(stdfs::symlink_status(dest, ec))) fail("the destination is a link", header, dest);
  auto parent = stdfs::weakly_canonical(dest.parent_path(), ec);
  if (!ec && !inside(parent, f.real)) fail("the destination's folder resolves outside", header, dest);
  return 0;
}
