// Reads arbitrary bytes as a JSON radio file. Whatever a damaged, hand-made
// or crafted file holds (any nesting, any number, keys given twice): no
// crash, no undefined behaviour, and a file that is accepted gives a page
// that passes the check, survives the round trips through the text file and
// JSON, and reads back from a radio as written.
#include <cstdint>
#include <string>

#include "RadioFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zok::Page start = zok::defaultPage();
    const std::string contents(reinterpret_cast<const char*>(data), size);
    zok::Page page = start;
    if (zok::loadJsonFile(contents, page).empty()) zok::fuzz::checkAccepted("fuzz-json", page, start);
    return 0;
}
