/*
 * Turns an IPC request path into the percent-decoded command it names.
 */
#include "bridge/wire.hpp"

#include "text/percent.hpp"

namespace dorvel::bridge {

std::optional<std::string> command_from_path(std::string_view path) {
  if (path.rfind(kIpcPathPrefix, 0) != 0) return std::nullopt;
  path.remove_prefix(kIpcPathPrefix.size());
  // The query is cut off before decoding, so an encoded %3F stays part of the command name.
  if (auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
  auto command = text::percent_decode(path);
  if (!command || command->empty() || command->find('\0') != std::string::npos) return std::nullopt;
  return command;
}

}  // namespace dorvel::bridge
