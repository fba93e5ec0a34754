#include "platform/posix/KeyDecoder.h"

#include <curses.h>

#include <string>

#include "core/CodePage437.h"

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

constexpr int bel = 7;
constexpr int esc = 27;

// A control sequence's parameters and intermediates run up to a final byte
// 0x40..0x7E. However long it is, all of it is taken, so none of it reaches
// a prompt as text; a sequence that breaks off ends where the bytes stop.
void skipControlSequence(const InputSource& next) {
    for (;;) {
        int c = next(escapeSequenceGapMs);
        if (c < 0x20 || c > 0x3F) return; // the final byte, a break, or no part of a sequence
    }
}

// A control string (OSC, DCS, and the rarer SOS, PM and APC) runs up to BEL
// or to the string terminator ESC \; it is taken whole.
void skipControlString(const InputSource& next) {
    for (;;) {
        int c = next(escapeSequenceGapMs);
        if (c < 0 || c == bel) return;
        if (c == esc) {
            next(escapeSequenceGapMs); // the "\" of the terminator
            return;
        }
    }
}

bool startsControlString(int c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

// After ESC: a CSI or SS3 sequence, a control string, or an Alt combination
// (ESC and a key).
Key escapeKey(const InputSource& next) {
    int second = next(escapeSequenceGapMs);
    if (second < 0) return charKey(esc);
    if (second >= 256) return extendedKey(scan::unknown); // Alt with a special key
    if (second == '[') {
        skipControlSequence(next);
        return extendedKey(scan::unknown);
    }
    if (startsControlString(second)) {
        skipControlString(next);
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

// A character beyond ASCII comes from the terminal as the bytes of its UTF-8
// form; it is one key, the code page 437 byte of that character, as the PC's
// keyboard gave it. A character code page 437 does not have is a key without
// a PC equivalent. A byte that starts no well-formed character is taken as it is.
Key characterKey(int lead, const InputSource& next) {
    int length = utf8LengthAfterLead(static_cast<unsigned char>(lead));
    if (length == 0) return charKey(lead);
    std::string bytes(1, static_cast<char>(lead));
    while (static_cast<int>(bytes.size()) < length) {
        int c = next(escapeSequenceGapMs);
        if (c < 0 || c >= 256) break;
        bytes += static_cast<char>(c);
        if ((c & 0xC0) != 0x80) break;
    }
    auto codePoint = utf8Decode(bytes);
    if (!codePoint) return bytes.size() == 1 ? charKey(lead) : extendedKey(scan::unknown);
    auto byte = cp437ByteFor(*codePoint);
    if (!byte) return extendedKey(scan::unknown);
    return charKey(*byte);
}

} // namespace

Key decodeKey(int first, const InputSource& next) {
    if (first >= 256) return namedKey(first);
    switch (first) {
    case 10:
    case 13: return charKey(ascii::enter);
    case 8:
    case 127: return charKey(ascii::backspace);
    case esc: return escapeKey(next);
    default: return first >= 128 ? characterKey(first, next) : charKey(first);
    }
}

} // namespace zok
