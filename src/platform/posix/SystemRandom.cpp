/*
 * Fills a buffer from getrandom and spells it out as hexadecimal, so the text has twice as many
 * characters as the bytes asked for.
 */
#include "platform/posix/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace zok {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // A call may give fewer bytes than asked; the loop then asks for the rest.
        ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("the system's random source gives nothing");
        filled += static_cast<std::size_t>(got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : buffer) {
        // High half first: 0x3a becomes "3", then "a".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace zok
