/*
 * Loads a radio file onto the default page and writes what the load reported to a stream.
 */
#include "shell/StartFile.h"

#include "core/Printable.h"
#include "programming/LoadRadioFile.h"

namespace zok {

std::string startUpMessage(const std::string& text) { return "zok-editor: " + printable(text) + "\n"; }

std::optional<Page> loadStartFile(const std::string& path, std::ostream& err) {
    const RadioFileLoad loaded = loadAnyRadioFile(path, defaultPage());
    for (const std::string& note : loaded.notes) err << startUpMessage(path + ": " + note);
    for (const Problem& problem : loaded.problems) err << problemText(problem) << "\n";
    // The notes and problems are already written, so a refused file has explained itself.
    if (!loaded.ok()) return std::nullopt;
    return loaded.page;
}

} // namespace zok
