#pragma once
#include <string>
#include <string_view>

namespace dorvel::context {

// The content type of a served asset: ".svg" by extension; else by the content's signature;
// else (unknown or plain text) by the path's extension. Scripts and style sheets have no
// signature and are always typed by extension.
std::string asset_content_type(std::string_view path, std::string_view content);

}  // namespace dorvel::context
