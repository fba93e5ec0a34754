#pragma once
// The program's one key vocabulary. A key is a character code, or an extended
// key given by its PC scan code (F1..F10 are 59..68, arrows 72 up, 75 left,
// 77 right, 80 down).
namespace zok {

struct Key {
    bool extended = false;
    int code = 0;
    bool operator==(const Key&) const = default;
};

namespace scan {
constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
constexpr int up = 72, left = 75, right = 77, down = 80;
constexpr int home = 71, pageUp = 73, end = 79, pageDown = 81, insert = 82, del = 83;
constexpr int f11 = 133, f12 = 134;
constexpr int unknown = 0; // an escape sequence or special key without a PC equivalent
} // namespace scan

// The character codes of the keys that are not typed text.
namespace ascii {
constexpr int backspace = 8;
constexpr int enter = 13;
} // namespace ascii

constexpr Key functionKey(int n) { return Key{true, scan::f1 + n - 1}; }
constexpr Key charKey(int c) { return Key{false, c}; }

// 1 for F1 up to 10 for F10; 0 for every other key.
constexpr int functionKeyNumber(Key key) {
    if (!key.extended || key.code < scan::f1 || key.code > scan::f10) return 0;
    return key.code - scan::f1 + 1;
}

} // namespace zok
