#include "plugins/opener/page_link_script.hpp"

namespace dorvel::plugins {

std::string_view page_link_script() { return ""; }

}  // namespace dorvel::plugins
