#pragma once
#include <string>

namespace dorvel::platform {

// Scripts the shell adds to every page it loads, before the page's own.
class PageScripts {
 public:
  virtual ~PageScripts() = default;
  virtual void add(std::string source) = 0;
};

}  // namespace dorvel::platform
