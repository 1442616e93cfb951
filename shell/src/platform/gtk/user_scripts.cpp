/*
 * Remembers each script source and each attached content manager, so a script added later reaches
 * every manager already attached and a manager attached later receives every script added so far,
 * each injected into all frames at document start.
 */
#include "platform/gtk/user_scripts.hpp"

#include <algorithm>

namespace dorvel::platform::gtk {

void UserScripts::add_to(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

void UserScripts::add(std::string source) {
  for (auto* manager : managers_) add_to(manager, source);
  sources_.push_back(std::move(source));
}

void UserScripts::attach(WebKitUserContentManager* manager) {
  for (const auto& source : sources_) add_to(manager, source);
  managers_.push_back(manager);
}

void UserScripts::detach(WebKitUserContentManager* manager) {
  // Scripts already given to the manager stay in it; only scripts added after this no longer reach
  // it.
  managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

}  // namespace dorvel::platform::gtk
