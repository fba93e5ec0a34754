#include "platform/posix/KeyDecoder.h"

#include <curses.h>

namespace zok {

namespace {

Key extendedKey(int code) { return Key{true, code}; }

Key namedKey(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) return extendedKey(scan::f1 + (code - KEY_F(1)));
    if (code == KEY_F(11)) return extendedKey(scan::f11);
    if (code == KEY_F(12)) return extendedKey(scan::f12);
    switch (code) {
    case KEY_UP: return extendedKey(scan::up);
    case KEY_DOWN: return extendedKey(scan::down);
    case KEY_LEFT: return extendedKey(scan::left);
    case KEY_RIGHT: return extendedKey(scan::right);
    case KEY_ENTER: return charKey(ascii::enter);
    case KEY_BACKSPACE: return charKey(ascii::backspace);
    case KEY_HOME: return extendedKey(scan::home);
    case KEY_END: return extendedKey(scan::end);
    case KEY_PPAGE: return extendedKey(scan::pageUp);
    case KEY_NPAGE: return extendedKey(scan::pageDown);
    case KEY_IC: return extendedKey(scan::insert);
    case KEY_DC: return extendedKey(scan::del);
    default: return extendedKey(scan::unknown);
    }
}

// After ESC: a CSI or SS3 sequence, or an Alt combination (ESC and a key).
Key escapeKey(const InputSource& next) {
    int second = next(escapeSequenceGapMs);
    if (second < 0) return charKey(27);
    if (second >= 256) return extendedKey(scan::unknown); // Alt with a special key
    if (second == '[') {
        // Parameters and intermediates run up to a final byte 0x40..0x7E.
        for (int i = 0; i < 32; ++i) {
            int c = next(escapeSequenceGapMs);
            if (c < 0 || (c >= 0x40 && c <= 0x7E)) break;
        }
        return extendedKey(scan::unknown);
    }
    if (second == 'O') {
        // The keypad's Enter in application mode. Some terminal databases
        // (screen's, tmux's) do not list it, though the terminal sends it.
        if (next(escapeSequenceGapMs) == 'M') return charKey(ascii::enter);
        return extendedKey(scan::unknown);
    }
    return extendedKey(scan::unknown);
}

} // namespace

Key decodeKey(int first, const InputSource& next) {
    if (first >= 256) return namedKey(first);
    switch (first) {
    case 10:
    case 13: return charKey(ascii::enter);
    case 8:
    case 127: return charKey(ascii::backspace);
    case 27: return escapeKey(next);
    default: return charKey(first);
    }
}

} // namespace zok
