/*
 * Moves a page's image words over the wire and keeps the texts in step: reads land directly in
 * page.imageMemory and are then decoded, while writes send imageMemory as it stands, so encodePage
 * must run first for edited texts to reach the radio.
 */
#include "programming/RadioPage.h"

#include "image/Codec.h"
#include "radio/Wire.h"

namespace zok {

void decodeRadioWords(Page& page, int parameterByte) {
    decodePageTexts(page, wire::bandCode(parameterByte), wire::channelCountCode(parameterByte));
}

Page pageOfRadio(const radio::Words& words, int parameterByte) {
    Page page = defaultPage();
    page.imageMemory = words;
    decodeRadioWords(page, parameterByte);
    return page;
}

void encodePage(Page& page, bool quietLink) { page.imageMemory = encodedImage(page, quietLink); }

radio::Outcome readPage(const radio::Line& line, Page& page, const radio::ReadOptions& options) {
    const radio::Outcome outcome = radio::readRadio(line, page.imageMemory, options);
    // A stopped read leaves new and older words mixed, so the texts stay undecoded.
    if (!outcome.stopped) decodeRadioWords(page, outcome.parameterByte);
    return outcome;
}

radio::Outcome writePage(const radio::Line& line, Page& page, radio::WriteOptions options) {
    options.band = page.bandFlag;
    if (options.keepRadioId) {
        // The caller's own hook is captured before being replaced, and runs once the page shows
        // the radio's ID.
        options.radioIdRead = [&page, then = options.radioIdRead] {
            decodeIdNumber(page);
            if (then) then();
        };
    }
    return radio::writeRadio(line, page.imageMemory, options);
}

} // namespace zok
