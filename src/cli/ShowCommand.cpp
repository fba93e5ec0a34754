// show FILE: a radio file's page as the printout's lines, or as JSON.
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "cli/Files.h"
#include "cli/StandardStreams.h"
#include "formats/JsonFile.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "programming/Ports.h"

namespace zok::cli {

namespace {

void declare(OptionDeclarations& show, Invocation& invocation) {
    show.option("file", invocation.show.file, "the radio file; - for standard input (with --input-format)")
        .required()
        .typeName("FILE")
        .check(notEmpty);
    show.option("--format", invocation.show.format, "text (the printout's 23 lines) or json (default text)")
        .oneOf({"text", "json"})
        .typeName("FORMAT");
    // The option is optional here, because whether it is needed depends on FILE:
    // standardStreamProblem asks for it with "-" and refuses it with a named file.
    addFormatOption(show, "--input-format", invocation.show.inputFormat,
                    "with FILE - (standard input): the format it comes in (fil, toml, json, csv or hex, as the "
                    "extensions); --format names what show prints");
}

std::string conflicts(const Invocation&, bool) { return ""; }

} // namespace

// The file is loaded onto defaultPage(). Without a page the command ends with exitFailed before
// anything is printed.
int showCommand(const Invocation& invocation, const Platform&, Run& run) {
    const ShowArgs& args = invocation.show;
    std::optional<Page> page = loadAndTell(run, args.file, args.inputFormat, defaultPage());
    if (!page) return exitFailed;
    // Text is the fallback: with --format left out the string is empty, so it takes the else
    // branch just as "text" does.
    if (args.format == "json") {
        run.out << jsonFileText(*page);
    } else {
        // Standard input has no name for row 4, as a radio read has none.
        const std::string name = isStandardStream(args.file) ? "" : nameOfFile(args.file);
        for (const std::string& line : pageText(*page, startPort, name)) run.out << line << "\n";
    }
    // The exit status comes from outputWritten once the page is printed, so loading the file well
    // does not settle it alone.
    return outputWritten(run);
}

// A const object at namespace scope is local to its source file by default; this extern
// declaration lets other sources link to the entry.
extern const CommandEntry showEntry;
const CommandEntry showEntry{"show", "show a radio file's page as text (or JSON)", declare, conflicts, showCommand};

} // namespace zok::cli
