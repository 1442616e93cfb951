#include "bridge/ipc_gate.hpp"

#include <gtest/gtest.h>

using dorvel::bridge::IpcOrigin;
using dorvel::bridge::refuse_ipc;

TEST(IpcGate, AdmitsOnlyTheTokenedAppPage) {
  constexpr std::string_view token = "a1b2c3", app = "dorvel://localhost";
  struct Case {
    IpcOrigin request;
    bool admitted;
  };
  const Case cases[] = {
      {{"a1b2c3", "dorvel://localhost", "dorvel://localhost/index.html"}, true},
      {{"a1b2c3", std::nullopt, "dorvel://localhost/index.html"}, true},  // same-origin, no Origin
      {{"a1b2c3", std::nullopt, "dorvel://localhost/"}, true},
      {{"a1b2c3", std::nullopt, "dorvel://localhost"}, false},
      {{"a1b2c3", std::nullopt, "dorvel://localhost?x=/"}, false},
      {{std::nullopt, std::nullopt, "dorvel://localhost/index.html"}, false},
      {{"", std::nullopt, "dorvel://localhost/index.html"}, false},
      {{"a1b2c4", std::nullopt, "dorvel://localhost/index.html"}, false},
      {{"a1b2c3x", std::nullopt, "dorvel://localhost/index.html"}, false},
      {{"a1b2c3", "null", "dorvel://localhost/index.html"}, false},
      {{"a1b2c3", "https://evil.test", "dorvel://localhost/index.html"}, false},
      {{"a1b2c3", std::nullopt, "https://evil.test/dorvel://localhost/"}, false},
      {{"a1b2c3", std::nullopt, "dorvel://localhost.evil.test/index.html"}, false},
      {{"a1b2c3", std::nullopt, ""}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!refuse_ipc(c.request, token, app).has_value(), c.admitted)
        << c.request.marker.value_or("<none>") << " " << c.request.origin.value_or("<none>") << " "
        << c.request.page_uri;
  // No token generated means nothing passes.
  EXPECT_TRUE(refuse_ipc({"", std::nullopt, "dorvel://localhost/"}, "", app));
}
