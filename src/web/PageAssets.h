#pragma once
// The page's three parts, as the binary holds them.
#include <string>

namespace zok::web {

const std::string& pageHtml();
const std::string& pageStyle();
const std::string& pageScript();

} // namespace zok::web
