/*
 * Checks that command_from_path percent-decodes what follows /__ipc/ and drops the query, and that
 * malformed escapes, an encoded NUL, an empty command or another path give no command.
 */
#include "bridge/wire.hpp"

#include <gtest/gtest.h>

using dorvel::bridge::command_from_path;

TEST(Wire, ReadsThePercentEncodedCommandOfAnIpcPath) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"/__ipc/plugin%3Asql%7Cexecute", "plugin:sql|execute"},
      {"/__ipc/plugin:sql|select", "plugin:sql|select"},
      {"/__ipc/plugin%3A__channel%7Cfetch?x=1", "plugin:__channel|fetch"},
      {"/__ipc/plugin%3Asql%7", std::nullopt},
      {"/__ipc/plugin%zzsql", std::nullopt},
      {"/__ipc/plugin%00sql", std::nullopt},
      {"/__ipc/", std::nullopt},
      {"/index.html", std::nullopt},
  };
  // Streaming the path names which case failed.
  for (const auto& [path, command] : cases) EXPECT_EQ(command_from_path(path), command) << path;
}
