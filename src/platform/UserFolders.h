#pragma once
// Where this user's own files go, as the environment named it when the
// program started: read once, then handed to the faces as a value.
#include <string>

namespace zok {

struct UserFolders {
    std::string dataHome; // XDG_DATA_HOME; empty when unset
    std::string home;     // HOME; empty when unset
};

} // namespace zok
