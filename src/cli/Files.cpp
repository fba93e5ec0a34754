#include "cli/Files.h"

#include <filesystem>
#include <ostream>

#include "core/ErrorNumber.h"
#include "cli/Messages.h"
#include "core/Fault.h"
#include "core/Printable.h"
#include "formats/RadioFile.h"
#include "shell/Program.h"

namespace zok::cli {

// The whole line goes through printable: whatever a caller put in it from
// outside (a file, a device, a directory, a process name), no control byte
// reaches the terminal; the program's own words have none to escape.
std::string message(const std::string& text) { return "zok-editor: " + printable(text) + "\n"; }

std::optional<Page> loadFile(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit) {
    LoadOptions options;
    options.skipUnfit = skipUnfit;
    LoadResult loaded = loadRadioFile(path, base, options);
    for (const std::string& note : options.notes) err << message(path + ": " + note);
    for (const Problem& problem : loaded.problems) err << problemText(problem) << "\n";
    if (!loaded.ok()) return std::nullopt;
    return loaded.page;
}

std::optional<State> loadNamed(const std::string& path, std::ostream& err) {
    State state = startPage();
    std::optional<Page> page = loadFile(path, state.page, err);
    if (!page) return std::nullopt;
    state.page = *page;
    state.leftLabel[3] = "NAME: " + std::filesystem::path(path).stem().string();
    state.errorNumber = activity::loading;
    return state;
}

bool saveFile(const Page& page, const std::string& path, std::ostream& err) {
    try {
        std::vector<Problem> problems = saveRadioFile(page, path);
        for (const Problem& problem : problems) err << problemText(problem) << "\n";
        return problems.empty();
    } catch (const Fault& fault) {
        err << message(path + ": cannot be written: " + faultWords(fault.number));
        return false;
    }
}

} // namespace zok::cli
