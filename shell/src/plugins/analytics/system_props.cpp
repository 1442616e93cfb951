/*
 * Builds the JSON object sent as "systemProps" with every event. The debug flag follows NDEBUG and
 * the locale is read from the environment. The OS name is fixed, and the kernel release comes from
 * uname.
 */
#include "plugins/analytics/system_props.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <string_view>

namespace dorvel::plugins::analytics {

namespace {

// "de_CH.UTF-8" → "de-CH"; the first of LC_ALL, LC_MESSAGES, LANG that names a language.
std::string locale_tag() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view text(value);
    // The codeset and modifier are cut: "de_CH.UTF-8" gives "de_CH" and "sr_RS@latin" gives
    // "sr_RS".
    text = text.substr(0, text.find_first_of(".@"));
    // C and POSIX name no language, so the next variable is tried, ending at "en-US".
    if (text == "C" || text == "POSIX") continue;
    std::string tag(text);
    for (auto& c : tag)
      if (c == '_') c = '-';
    return tag;
  }
  return "en-US";
}

std::string os_version() {
  utsname info{};
  // If uname fails the version is empty.
  return uname(&info) == 0 ? info.release : "";
}

}  // namespace

nlohmann::json system_props(const std::string& app_version) {
#ifdef NDEBUG
  constexpr bool kDebug = false;
#else
  constexpr bool kDebug = true;
#endif
  nlohmann::json props;
  props["isDebug"] = kDebug;
  props["locale"] = locale_tag();
  props["osName"] = "Linux";
  props["osVersion"] = os_version();
  props["appVersion"] = app_version;
  props["sdkVersion"] = kSdkVersion;
  return props;
}

}  // namespace dorvel::plugins::analytics
