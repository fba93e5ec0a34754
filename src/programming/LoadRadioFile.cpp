/*
 * Hands a load straight to loadRadioFile, and cuts a path to its stem: "a/b.c.txt" gives "b.c".
 */
#include "programming/LoadRadioFile.h"

namespace zok {

RadioFileLoad loadAnyRadioFile(const std::filesystem::path& path, const Page& base, const LoadOptions& options) {
    return loadRadioFile(path, base, options);
}

std::string nameOfRadioFile(const std::filesystem::path& path) { return path.stem().string(); }

} // namespace zok
