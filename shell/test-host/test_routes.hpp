#pragma once
// Read-back of what the host recorded, under /__test/, which the application does not have.
#include <httplib.h>

#include "channel_streams.hpp"
#include "recorders.hpp"

namespace dorvel::test_host {

struct Recorded {
  RecordingLauncher& launcher;
  RecordingAppControl& app_control;
  ChannelStreams& channels;
};

void add_test_routes(httplib::Server& server, Recorded recorded);

}  // namespace dorvel::test_host
