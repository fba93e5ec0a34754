#pragma once
// The values the radio-wide settings step through: what ENTER makes of each
// setting's text on the page, and the whole cycle of texts a setting takes.
// The page editor steps with these; a file's settings are checked against
// the same cycles.
#include <string>
#include <vector>

namespace zok {

// The next text of each stepped setting, from any text the page may hold.
std::string steppedIdNumber(const std::string& value);        // blank -> 1, else value + 1 in 7 places
std::string steppedTimeOut(const std::string& value);         // OFF, 15 .. 225 SEC, OFF
std::string steppedScanHold(const std::string& value);        // 0.0 .. 7.5 SEC, 0.0
std::string steppedPriorityChannel(const std::string& value); // 1 .. 14, 1
std::string steppedPriorityMode(const std::string& value);    // A, B, C, D, A

// Every text `step` gives, starting with `start`, until a text comes again.
std::vector<std::string> steppedCycle(std::string (*step)(const std::string&), const std::string& start);

} // namespace zok
