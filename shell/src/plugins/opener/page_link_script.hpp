#pragma once
#include <string_view>

namespace dorvel::plugins {

// Added to every page: sends some link clicks to the opener instead of the web view.
std::string_view page_link_script();

}  // namespace dorvel::plugins
