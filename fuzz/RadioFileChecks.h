#pragma once
// What every accepted radio file must give, shared by the fuzz targets of the
// text and CSV readers: a page that passes the check, whose texts write and
// read back as the same page, and which, written to a radio and read back,
// shows the same values (every word encodes again as it was written).
#include <cstdio>
#include <cstdlib>

#include "image/Page.h"
#include "formats/ChannelNames.h"
#include "formats/ImageFile.h"
#include "formats/JsonFile.h"
#include "formats/RadioFile.h"
#include "formats/TextFile.h"
#include "image/Codec.h"
#include "image/WordMap.h"

namespace zok::fuzz {

[[noreturn]] inline void fail(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline void checkAccepted(const char* target, const Page& page, const Page& start) {
    if (!checkPage(page).empty()) fail(target, "an accepted file does not pass the check");

    const std::string text = textFileText(page);
    Page again = start;
    if (!loadTextFile(text, again).empty()) fail(target, "the text file of an accepted page does not load");
    if (imageFileBytes(again) != imageFileBytes(page)) fail(target, "the text file does not give the same page");
    if (textFileText(again) != text) fail(target, "the text file does not write back the same");
    if (again.channelName != page.channelName) fail(target, "the text file does not give the same channel names");
    for (int ch = 1; ch <= channelCount; ++ch)
        if (!page.channelName[ch].empty() && (!channelNameAcceptable(page.channelName[ch]) || !channelInUse(page, ch)))
            fail(target, "an accepted file names a channel with a name it may not have");

    Page json = start;
    if (!loadJsonFile(jsonFileText(page), json).empty()) fail(target, "the JSON of an accepted page does not load");
    if (imageFileBytes(json) != imageFileBytes(page)) fail(target, "the JSON does not give the same page");
    if (json.channelName != page.channelName) fail(target, "the JSON does not give the same channel names");

    // Written to the radio and read back: the words the page gives are the
    // words the page read from them gives again.
    const auto written = encodedImage(page, false);
    Page read = page;
    read.imageMemory = written;
    decodePageTexts(read, page.bandFlag == Band::vhf ? 0 : 1, static_cast<int>(page.channelCountFlag));
    const auto readBack = encodedImage(read, false);
    for (int w = 0; w < imageWords; ++w)
        if ((w < wordAt::firstOption || w > wordAt::lastOption) && written[w] != readBack[w])
            fail(target, "a value written to the radio reads back differently");
    if (!checkPage(read).empty()) fail(target, "a radio written from an accepted page reads back a page that fails");
}

} // namespace zok::fuzz
