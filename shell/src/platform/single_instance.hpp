#pragma once
#include <string_view>

namespace dorvel::platform {

// When the application `identifier` already runs in this desktop session, asks it to present its
// window and answers true: this start then ends without building anything. False when this
// process is the only instance, also when there is no session bus to ask.
bool present_running_instance(std::string_view identifier);

}  // namespace dorvel::platform
