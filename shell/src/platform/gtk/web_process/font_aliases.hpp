#pragma once

#include <array>

namespace dorvel::platform::gtk {

// The toolkit's font stack (its base family token) ahead of its closing `sans-serif`.
inline constexpr std::array<const char*, 6> kStackFamilies = {
    "Segoe UI", "Segoe UI Web (West European)", "-apple-system", "BlinkMacSystemFont", "Roboto", "Helvetica Neue"};

// Whether this system has a font of the family under that very name.
bool family_installed(const char* family);

// Makes each family of the toolkit's font stack that this system lacks stand for the family the
// stack falls back to anyway, so that the web view finds a text style's font at the first family
// instead of trying every missing one first. What is drawn stays the same.
void alias_missing_stack_families();

}  // namespace dorvel::platform::gtk
