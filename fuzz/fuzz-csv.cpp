// Reads arbitrary bytes as a CSV channel list, onto a VHF or a UHF radio of
// 2 or 14 channels, with and without skipping unfit rows. No crash, no
// undefined behaviour; an accepted list changes only channels, gives a page
// that passes the check and reads back from a radio as written, and its
// export imports again as the same channels.
#include <cstdint>
#include <string>

#include "RadioFileChecks.h"
#include "formats/CsvFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zok::Page defaults = zok::defaultPage();
    if (size == 0) return 0;
    const char* target = "fuzz-csv";
    // The first byte chooses the radio and the option; the rest is the file.
    zok::Page start = defaults;
    start.bandFlag = (data[0] & 1) != 0 ? zok::Band::vhf : zok::Band::uhf;
    start.settingText[5] = start.bandFlag == zok::Band::vhf ? "    VHF " : "    UHF ";
    start.channelCountFlag = ((data[0] >> 1) & 1) != 0 ? zok::ChannelCount::fourteen : zok::ChannelCount::two;
    start.settingText[6] = start.channelCountFlag == zok::ChannelCount::fourteen ? "     14 " : "      2 ";
    zok::LoadOptions options;
    options.skipUnfit = (data[0] & 4) != 0;
    const std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);

    const zok::LoadResult loaded = zok::loadCsvFile(contents, start, options);
    if (!loaded.problems.empty()) return 0;
    const zok::Page& page = loaded.page;
    if (page.settingText != start.settingText || page.imageMemory != start.imageMemory)
        zok::fuzz::fail(target, "an import changed more than the channels");
    zok::fuzz::checkAccepted(target, page, start);

    const zok::LoadResult imported = zok::loadCsvFile(zok::csvFileText(page), start);
    if (!imported.problems.empty()) zok::fuzz::fail(target, "the export of an accepted list does not import");
    const zok::Page& again = imported.page;
    if (again.freqText != page.freqText || again.codeText != page.codeText || again.scanFlag != page.scanFlag ||
        again.channelName != page.channelName)
        zok::fuzz::fail(target, "the export does not import as the same channels");
    return 0;
}
