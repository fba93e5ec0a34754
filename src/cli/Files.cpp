#include "cli/Files.h"

#include <filesystem>
#include <ostream>

#include "cli/Messages.h"
#include "core/Fault.h"
#include "core/Printable.h"
#include "formats/PageFields.h"
#include "formats/RadioFile.h"

namespace zok::cli {

// The whole line goes through printable: whatever a caller put in it from
// outside (a file, a device, a directory, a process name), no control byte
// reaches the terminal; the program's own words have none to escape.
std::string message(const std::string& text) { return "zok-editor: " + printable(text) + "\n"; }

std::optional<Page> loadAndTell(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit,
                                bool renumber, const std::string& baseName) {
    LoadOptions options;
    options.skipUnfit = skipUnfit;
    options.renumber = renumber;
    options.baseName = baseName;
    LoadResult loaded = loadRadioFile(path, base, options);
    for (const std::string& note : options.notes) err << message(path + ": " + note);
    for (const Problem& problem : loaded.problems) err << problemText(problem) << "\n";
    if (!loaded.ok()) return std::nullopt;
    return loaded.page;
}

void tellUnkeptWords(const Page& page, const std::string& where, std::ostream& err) {
    for (const FieldProblem& p : checkPageFields(page)) {
        if (p.problem.warning) continue;
        err << message(where + ": " + p.problem.field + " reads \"" + p.problem.value + "\", which no radio file " +
                       "keeps: a write of the file gives " +
                       (p.written.empty() ? std::string("nothing for it") : "\"" + p.written + "\""));
    }
}

std::string nameOfFile(const std::string& path) { return std::filesystem::path(path).stem().string(); }

bool saveAndTell(const Page& page, const std::string& path, std::ostream& err) {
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
