#include "context/capability.hpp"

namespace dorvel::context {

namespace {

// Admits nothing until the capability tables are resolved.
class RefuseAll final : public bridge::CommandCheck {
 public:
  std::optional<bridge::CallScopes> check(std::string_view, const bridge::Caller&) const override {
    return std::nullopt;
  }
};

}  // namespace

std::shared_ptr<const bridge::CommandCheck> build_command_check() {
  return std::make_shared<RefuseAll>();
}

}  // namespace dorvel::context
