/*
 * Tests IpcGate::admit, built from the expected token and the application origin, over call
 * sources made of a token, an Origin header, a page URI and a window label. admit returns a
 * variant holding either a Caller or a refusal string. The first test checks only pass or fail
 * across many sources; the second checks the Caller's fields and the refusal text for each failed
 * check.
 */
#include "bridge/ipc_gate.hpp"

#include <gtest/gtest.h>

using dorvel::bridge::CallSource;
using dorvel::bridge::Caller;
using dorvel::bridge::IpcGate;

namespace {

// The token the gate expects and the application origin.
constexpr std::string_view kToken = "a1b2c3", kApp = "dorvel://localhost";

// Renders the three optional fields, with placeholders, for failure messages; the label is left
// out.
std::string shown(const CallSource& s) {
  return std::string(s.token.value_or("<none>")) + " " + std::string(s.origin.value_or("<none>")) + " " +
         std::string(s.page_uri.value_or("<no view>"));
}

}  // namespace

TEST(IpcGate, AdmitsOnlyTheTokenedAppPage) {
  const IpcGate gate{std::string(kToken), std::string(kApp)};
  struct Case {
    CallSource source;
    bool admitted;
  };
  // The cases show that the page URI must be the origin followed by '/'. A bare origin, a query
  // right after the host, a lookalike host and the origin inside another URL's path are all
  // refused. Tokens must match exactly, with no prefix or extension, and an Origin of "null" or
  // any foreign Origin is refused.
  const Case cases[] = {
      {{"a1b2c3", "dorvel://localhost", "dorvel://localhost/index.html", "main"}, true},
      {{"a1b2c3", std::nullopt, "dorvel://localhost/index.html", "main"}, true},  // same-origin, no Origin
      {{"a1b2c3", std::nullopt, "dorvel://localhost/", "main"}, true},
      {{"a1b2c3", std::nullopt, "dorvel://localhost", "main"}, false},
      {{"a1b2c3", std::nullopt, "dorvel://localhost?x=/", "main"}, false},
      {{std::nullopt, std::nullopt, "dorvel://localhost/index.html", "main"}, false},
      {{"", std::nullopt, "dorvel://localhost/index.html", "main"}, false},
      {{"a1b2c4", std::nullopt, "dorvel://localhost/index.html", "main"}, false},
      {{"a1b2c3x", std::nullopt, "dorvel://localhost/index.html", "main"}, false},
      {{"a1b2c3", "null", "dorvel://localhost/index.html", "main"}, false},
      {{"a1b2c3", "https://evil.test", "dorvel://localhost/index.html", "main"}, false},
      {{"a1b2c3", std::nullopt, "https://evil.test/dorvel://localhost/", "main"}, false},
      {{"a1b2c3", std::nullopt, "dorvel://localhost.evil.test/index.html", "main"}, false},
      {{"a1b2c3", std::nullopt, "", "main"}, false},
      // Without a view to ask (the test host), the token and the Origin still decide.
      {{"a1b2c3", std::nullopt, std::nullopt, "main"}, true},
      {{"a1b2c3", "dorvel://localhost", std::nullopt, "main"}, true},
      {{"a1b2c3", "http://127.0.0.1:9", std::nullopt, "main"}, false},
      {{"wrong", std::nullopt, std::nullopt, "main"}, false},
      {{std::nullopt, std::nullopt, std::nullopt, "main"}, false},
  };
  // A call passes when the variant holds a Caller.
  for (const auto& c : cases)
    EXPECT_EQ(std::holds_alternative<Caller>(gate.admit(c.source)), c.admitted) << shown(c.source);
  // No token generated means nothing passes.
  EXPECT_FALSE(std::holds_alternative<Caller>(
      IpcGate("", std::string(kApp)).admit({"", std::nullopt, "dorvel://localhost/", "main"})));
}

TEST(IpcGate, APassingCallIsTheNamedWindowsPageAndARefusalSaysWhy) {
  const IpcGate gate{std::string(kToken), std::string(kApp)};
  // The fourth field is the label of the window the call came from.
  auto admitted = gate.admit({"a1b2c3", std::nullopt, "dorvel://localhost/index.html", "second"});
  ASSERT_TRUE(std::holds_alternative<Caller>(admitted));
  const auto& caller = std::get<Caller>(admitted);
  // Both labels take the window label given in the source.
  EXPECT_EQ(caller.window_label, "second");
  EXPECT_EQ(caller.webview_label, "second");
  // An admitted call is marked as local and as coming from the top frame.
  EXPECT_TRUE(caller.local);
  EXPECT_TRUE(caller.top_frame);

  struct Case {
    CallSource source;
    std::string refusal;
  };
  // One refusal per check, each with its own message: the token, the Origin, and the page URI.
  const Case cases[] = {
      {{"forged", std::nullopt, "dorvel://localhost/", "main"}, "command request refused: missing or wrong ipc token"},
      {{"a1b2c3", "https://evil.test", "dorvel://localhost/", "main"},
       "command request refused: origin https://evil.test is not allowed"},
      {{"a1b2c3", std::nullopt, "https://evil.test/", "main"},
       "command request refused: the page is not on the application origin"},
  };
  for (const auto& c : cases) {
    auto refused = gate.admit(c.source);
    // ASSERT here stops the test at the first source that was not refused.
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << shown(c.source);
    EXPECT_EQ(std::get<std::string>(refused), c.refusal);
  }
}
