/*
 * Serves the embedded assets to GET requests on the test host.
 */
#include "asset_route.hpp"

namespace dorvel::test_host {

void add_asset_route(httplib::Server& server, const context::EmbeddedAssetTable& assets, std::string origin) {
  // The target is joined to the origin to form the full URL serve_asset takes; the asset table is
  // captured by reference, so it must outlive the server.
  server.Get(".*", [&assets, origin](const httplib::Request& request, httplib::Response& response) {
    auto asset = context::serve_asset(assets, origin + request.target, origin);
    response.status = asset.status;
    response.set_content(std::move(asset.body), asset.content_type.c_str());
  });
}

}  // namespace dorvel::test_host
