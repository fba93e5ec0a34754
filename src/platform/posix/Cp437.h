#pragma once
namespace zok {
// Unicode code point of the glyph that code page 437 shows for a byte, so that
// no byte drawn on the screen ever reaches the terminal as a control code.
char32_t cp437Glyph(unsigned char byte);
} // namespace zok
