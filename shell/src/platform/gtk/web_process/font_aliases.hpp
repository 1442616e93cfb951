#pragma once

namespace dorvel::platform::gtk {

// Makes each family of the toolkit's font stack that this system lacks stand for the family the
// stack falls back to anyway, so that the web view finds a text style's font at the first family
// instead of trying every missing one first. What is drawn stays the same.
void alias_missing_stack_families();

}  // namespace dorvel::platform::gtk
