#pragma once
#include <httplib.h>

#include <string>

#include "context/assets.hpp"

namespace dorvel::test_host {

// Every other GET: the embedded front end, answered as the window answers it.
void add_asset_route(httplib::Server& server, const context::EmbeddedAssetTable& assets, std::string origin);

}  // namespace dorvel::test_host
