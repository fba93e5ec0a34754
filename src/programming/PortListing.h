#pragma once
// The machine's serial ports as every face lists them: what this user may do
// about a port it may not open, and one port as a JSON record (the command
// line's `ports --format json` and the browser's list of ports give the same).
#include <nlohmann/json.hpp>
#include <string>

#include "platform/SerialInventory.h"

namespace zok::programming {

// What lets this user open a port of that group, or what to ask for; empty
// when the user may open it already.
std::string accessFix(const SerialPortInfo& port);

// {"device", "by_id", "usb", "driver", "owner", "group", "mode", "may_open",
// "fix", "holders"} and, for a USB adapter, its IDs and strings.
nlohmann::json portJson(const SerialPortInfo& port);

} // namespace zok::programming
