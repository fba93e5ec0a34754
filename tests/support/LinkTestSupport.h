#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "MemoryConsole.h"
#include "ModelPort.h" // join

namespace zok::test {

// Types the answers of a write after READY: the QUIETLINK question of the
// encoding, then the two questions about EEPROM locations 4 to 7, then the
// question a 2-channel radio asks of a page that uses channels 3 to 14 (an
// empty text asks nothing).
inline void typeWriteAnswers(MemoryConsole& console, const std::string& quietLink, const std::string& overwrite,
                             const std::string& sure = "", const std::string& radioChannelsOnly = "") {
    console.type(quietLink).enter();
    console.type(overwrite).enter();
    if (!sure.empty()) console.type(sure).enter();
    if (!radioChannelsOnly.empty()) console.type(radioChannelsOnly).enter();
}

} // namespace zok::test
