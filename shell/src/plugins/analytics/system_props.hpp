#pragma once
// The "systemProps" every usage event carries.
#include <nlohmann/json.hpp>
#include <string>

namespace dorvel::plugins::analytics {

inline constexpr const char* kSdkVersion = "dorvel-analytics@1.0.0";

nlohmann::json system_props(const std::string& app_version);

}  // namespace dorvel::plugins::analytics
