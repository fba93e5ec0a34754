#pragma once
// Turns what the terminal library reports (bytes and its named key codes)
// into the keys of the program: F1..F10 as scan codes 59..68, arrows 72/75/77/80,
// ENTER 13, BACKSPACE 8; a character beyond ASCII (typed in UTF-8) as its code
// page 437 byte; every other special key, Alt combination, unknown escape
// sequence or control string becomes one extended key with another scan code.
#include <functional>

#include "platform/Console.h"

namespace zok {

// `next(ms)` returns the next input code waiting at most ms milliseconds, or -1.
using InputSource = std::function<int(int timeoutMs)>;

// How long the bytes of one escape sequence may be apart; a lone ESC is
// followed by nothing within this time.
constexpr int escapeSequenceGapMs = 30;
// How long the pieces of a control string (OSC, DCS, ...) may be apart: it
// ends only at its terminator, or when nothing more comes for this long.
constexpr int controlStringGapMs = 500;

Key decodeKey(int first, const InputSource& next);

} // namespace zok
