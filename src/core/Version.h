#pragma once
// The program's version, as the page's second row and --version show it.
#include <string>

namespace zok {

inline const std::string versionText = "VER 1.2";

} // namespace zok
