#pragma once
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/page_scripts.hpp"

namespace dorvel::platform::gtk {

// Page scripts for every frame at document start. Scripts added before a window exists are
// kept and given to each web view's content manager as it is made.
class UserScripts final : public PageScripts {
 public:
  void add(std::string source) override;
  void attach(WebKitUserContentManager* manager);
  void detach(WebKitUserContentManager* manager);

 private:
  static void add_to(WebKitUserContentManager* manager, const std::string& source);
  std::vector<std::string> sources_;
  std::vector<WebKitUserContentManager*> managers_;
};

}  // namespace dorvel::platform::gtk
