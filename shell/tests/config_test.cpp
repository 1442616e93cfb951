/*
 * Checks the shell's built-in configuration and the context built from it. The checks cover
 * identity, the single window and the bundle icons, the updater plugin section with its
 * signed-update public key, and the pixels of the packaged icon. The key is base64 inside base64,
 * so it goes through base64_decode twice: once for the whole two-line text and once for the key
 * line.
 */
#include "context/config.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include "context/build_settings.hpp"
#include "lib/run.hpp"

using namespace dorvel;

namespace {

// Decodes standard padded base64 with libsodium and answers an empty string when the text is not
// valid base64, so callers test for emptiness to detect failure.
std::string base64_decode(std::string_view text) {
  // Decoded output is never longer than the encoded text, so a buffer of text.size() bytes always
  // suffices; it is trimmed to the decoded length afterwards.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return {};
  out.resize(length);
  return out;
}

}  // namespace

TEST(Config, IdentityWindowAndBundle) {
  auto config = context::make_config();
  EXPECT_EQ(config.product_name, "Dorvel");
  EXPECT_EQ(config.version, "1.8.2");
  EXPECT_EQ(config.identifier, "com.maelwick.dorvel");
  EXPECT_EQ(config.frontend_dist, "../dist");
  EXPECT_FALSE(config.security.csp);
  EXPECT_FALSE(config.security.asset_protocol);
  EXPECT_EQ(config.security.capabilities, std::vector<std::string>{"main-capability"});
  ASSERT_EQ(config.windows.size(), 1u);
  const auto& w = config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Dorvel");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_TRUE(w.resizable && w.decorations && w.visible && w.closable);
  EXPECT_FALSE(w.center || w.fullscreen || w.maximized || w.zoom_hotkeys || w.always_on_top);
  EXPECT_EQ(config.bundle_icons.front(), "icons/32x32.png");
  EXPECT_EQ(config.bundle_icons.size(), 5u);
}

TEST(Config, UpdaterSectionHoldsTheEndpointAndAMinisignKey) {
  auto config = context::make_config();
  ASSERT_EQ(config.plugins.size(), 1u);  // only the updater has a section
  const auto& updater = config.plugins.at("updater");
  // The endpoint list holds exactly one entry, the build-time update endpoint.
  EXPECT_EQ(updater.at("endpoints"), nlohmann::json::array({std::string(context::build::kUpdateEndpoint)}));
  EXPECT_EQ(updater.at("windows"), (nlohmann::json{{"installMode", "passive"}}));
  // Production builds skip these two checks; their endpoint and analytics host are not pinned by
  // this test.
  if (!context::build::kProduction) {
    // A plain build never points anywhere but a refused port on loopback.
    EXPECT_EQ(context::build::kUpdateEndpoint,
              "https://127.0.0.1:9/storage/v1/object/public/updates/latest.json");
    EXPECT_EQ(context::build::kAnalyticsHost, "https://127.0.0.1:9");
  }
  EXPECT_EQ(context::build::kAnalyticsKey, "A-EU-7762053981");

  // Two newline-terminated lines: a comment, then "Ed" + key id + 32-byte public key.
  const auto pubkey = updater.at("pubkey").get<std::string>();
  // 152 base64 characters decode to at most 114 bytes (152 / 4 * 3), which is the two-line text
  // checked below.
  EXPECT_EQ(pubkey.size(), 152u);
  const auto text = base64_decode(pubkey);
  ASSERT_FALSE(text.empty());
  auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_TRUE(text.starts_with("untrusted comment: "));
  ASSERT_TRUE(text.ends_with("\n"));
  // Takes the second line without its final newline: for a text "ab\nXY\n", newline is 2, so
  // substr(3, 6 - 2 - 2) gives "XY".
  const auto key = base64_decode(std::string_view(text).substr(newline + 1, text.size() - newline - 2));
  // The 42 bytes are the 2-byte "Ed" tag, an 8-byte key id and the 32-byte public key.
  ASSERT_EQ(key.size(), 42u);
  EXPECT_EQ(key.substr(0, 2), "Ed");
}

TEST(Config, ContextHoldsPackageIconAssetsAndCapability) {
  // The test checks that the context keeps a pointer to this very assets object.
  const auto c = dorvel_lib::run_inner(context::embedded_assets());
  EXPECT_EQ(c.package.name, "Dorvel");
  EXPECT_EQ(c.package.version.to_string(), "1.8.2");
  EXPECT_EQ(c.package.description, "Dorvel - Medical clinic management app");
  EXPECT_EQ(c.package.package_name, "dorvel");
  EXPECT_EQ(c.assets, &context::embedded_assets());
  EXPECT_NE(c.command_check, nullptr);

  ASSERT_EQ(c.icon.width, 32u);
  ASSERT_EQ(c.icon.height, 32u);
  // The emblem on a transparent background: clear corners, a bluish opaque ring.
  auto pixel = [&](int x, int y) { return c.icon.rgba + (y * 32 + x) * 4; };
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(31, 31)[3], 0);
  int blue = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const auto* p = c.icon.rgba + i * 4;
    // Counts near-opaque pixels (alpha above 200) whose blue channel exceeds red by more than 40.
    if (p[3] > 200 && p[2] > p[0] + 40) ++blue;
  }
  EXPECT_GT(blue, 50);
}
