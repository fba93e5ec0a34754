#include "programming/LoadRadioFile.h"

namespace zok {

RadioFileLoad loadAnyRadioFile(const std::filesystem::path& path, const Page& base, LoadOptions options) {
    LoadResult loaded = loadRadioFile(path, base, options);
    return {std::move(loaded.page), std::move(loaded.problems), std::move(options.notes)};
}

std::string nameOfRadioFile(const std::filesystem::path& path) { return path.stem().string(); }

} // namespace zok
