#pragma once
// Conversion of the image memory into the page field texts and back.
#include <array>
#include <cstdint>

#include "image/Page.h"

namespace zok {

// Rebuilds the ID NUMBER value text from image words 2 and 3.
void decodeIdNumber(Page& page);

// The pieces of the codec, one per group of words.
// Word 0 -> scanFlag of channels 1 to 14 and batterySaverFlag.
void decodeScanWord(Page& page, std::uint16_t word);
// scanFlag, batterySaverFlag and the QUIETLINK answer -> word 0.
std::uint16_t scanWord(const Page& page, bool quietLink);
// Word 1 -> the lockout flags and the time-out, scan hold and priority texts.
void decodeSettingsWord(Page& page, std::uint16_t word);
// The lockout flags and the time-out, scan hold and priority texts -> word 1.
std::uint16_t settingsWord(const Page& page);

// The band and the channel count a radio's parameter byte codes stand for.
constexpr Band bandOfCode(int bandCode) { return bandCode == 0 ? Band::vhf : Band::uhf; }
constexpr ChannelCount channelCountOfCode(int channelCountCode) {
    return channelCountCode == 1 ? ChannelCount::fourteen : ChannelCount::two;
}

// Turns the whole image into the page field texts and setting flags; the
// band and channel-count codes come from the radio's parameter byte.
void decodePageTexts(Page& page, int bandCode, int channelCountCode);
// The image the page field texts give: words 0 to 3 and 8 to 63 rebuilt, the
// user QUIETLINK bit as answered, option words 4 to 7 taken from the present image.
std::array<std::uint16_t, imageWords> encodedImage(const Page& page, bool quietLink);

} // namespace zok
