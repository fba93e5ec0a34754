/*
 * Tests the bits from 0400 down to 1, so 0660 gives "crw-rw----".
 */
#include "platform/SerialInventory.h"

namespace zok {

std::string modeText(unsigned mode) {
    std::string text = "c";
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) text += (mode & (0400u >> bit)) ? letters[bit] : '-';
    return text;
}

} // namespace zok
