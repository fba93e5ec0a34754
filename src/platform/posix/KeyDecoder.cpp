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

constexpr int c1StringTerminator = 0x9C;

// A control string (OSC, DCS, and the rarer SOS, PM and APC) runs up to BEL
// or to the string terminator ESC \ (or its one-byte form); it is taken
// whole. A terminal's answer may come in pieces (a DCS reply over a slow
// link), so inside a string a pause up to controlStringGapMs is no end.
void skipControlString(const InputSource& next) {
    for (;;) {
        int c = next(controlStringGapMs);
        if (c < 0 || c == bel || c == c1StringTerminator) return;
        if (c == esc) {
            next(escapeSequenceGapMs); // the "\" of the terminator
            return;
        }
    }
}

// The C1 controls (0x80 to 0x9F), whether as the single byte of an 8-bit
// terminal or as the two bytes of its UTF-8 form (C2 80 to C2 9F): CSI starts
// a control sequence, DCS, SOS, OSC, PM and APC start a control string, SS2
// and SS3 take one byte more; every one is a key of its own and nothing of it
// is typed.
Key c1Key(int control, const InputSource& next) {
    switch (control) {
    case 0x9B: skipControlSequence(next); break;
    case 0x90:
    case 0x98:
    case 0x9D:
    case 0x9E:
    case 0x9F: skipControlString(next); break;
    case 0x8E:
    case 0x8F: next(escapeSequenceGapMs); break;
    default: break;
    }
    return extendedKey(scan::unknown);
}

bool startsControlString(int c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

// After ESC: a CSI or SS3 sequence, a control string, or an Alt combination
// (ESC and a key).
Key escapeKey(const InputSource& next) {
    int second = next(escapeSequenceGapMs);
    if (second < 0) return charKey(esc);
    if (second >= 256) return extendedKey(scan::unknown); // Alt with a special key
    if (second == 0) {
        // ESC NUL (Alt with Ctrl-@ or Ctrl-space): the NULs that follow are part of it.
        while (next(escapeSequenceGapMs) == 0) {
        }
        return extendedKey(scan::unknown);
    }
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
    if (*codePoint >= 0x80 && *codePoint <= 0x9F) return c1Key(static_cast<int>(*codePoint), next);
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
    default:
        if (first >= 0x80 && first <= 0x9F) return c1Key(first, next); // no byte of a typed character
        return first >= 128 ? characterKey(first, next) : charKey(first);
    }
}

} // namespace zok
