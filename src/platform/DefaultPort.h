#pragma once
// The port a user named once for every command that talks to a radio: the
// environment variable ZOK_EDITOR_PORT, else the line "port = DEVICE" of the
// config file (platform/posix/CommandEnvironment.h reads them).
#include <string>

namespace zok {

struct DefaultPort {
    std::string port;       // a device, or COM1:/COM2:; empty when the user named none
    std::string problem;    // a config line not understood, with the file and line; empty when none
    std::string configFile; // the config file looked in; empty when none was
};

} // namespace zok
