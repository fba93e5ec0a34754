/*
 * Declares the editor's command-line options and suggests the nearest known name for a misspelt
 * word. The declaring functions bind each option to a field of the caller's Options, or to a
 * callback that fills one, and attach the checks that word the errors. The port and line options
 * have functions of their own, so that other commands can declare them alike. The FILE argument is
 * where both halves meet: a word that names no radio file is compared with the command names for
 * its error text.
 */
#include "cli/EditorOptions.h"

#include "cli/CommandTable.h"

#include <algorithm>
#include <vector>

#include "formats/RadioFile.h"

namespace zok::cli {

std::string notEmpty(const std::string& value) { return value.empty() ? std::string("needs a value") : std::string(); }

const std::string editorDescription = "Reads, edits and writes the EEPROM of a radio over a serial cable.";

void addPortOptions(OptionDeclarations& declared, Options& options) {
    declared.option("--com1", options.com1, "serial device behind COM1: (default /dev/ttyS0)")
        .typeName("DEVICE")
        .check(notEmpty);
    declared.option("--com2", options.com2, "serial device behind COM2: (default /dev/ttyS1)")
        .typeName("DEVICE")
        .check(notEmpty);
}

void addLineOptions(OptionDeclarations& declared, Options& options) {
    declared
        .option("--trace", options.trace,
                "append every byte on the serial cable, both ways, with a time stamp, to FILE")
        .typeName("FILE")
        .check(notEmpty);
    declared.flag("--ignore-dsr", options.ignoreDsr, "do not wait for DSR (for cables that do not wire it)").noValue();
}

// The callbacks for --drive and --pace hold `options` by reference, so it must still exist when
// the command line is parsed, not just during this call.
void addEditorOptions(OptionDeclarations& declared, Options& options) {
    addPortOptions(declared, options);
    declared
        .option(
            "--drive",
            [&options](const std::vector<std::string>& values) {
                for (const auto& value : values) {
                    const std::optional<DriveMapping> drive = parseDrive(value);
                    if (!drive) return false;
                    // Assigning by letter means a later mapping replaces an earlier one: A=x
                    // followed by A=y leaves A at y.
                    options.drives[drive->letter] = drive->directory;
                }
                return true;
            },
            "drive letter L (A to E) is directory DIR; may be repeated "
            "(default: A is the current directory, B to E are not mapped)")
        .typeName("L=DIR")
        .takeAll()
        .check([](const std::string& value) {
            // The same parse as in the callback, done here to give an error text that quotes the
            // bad value; the callback can answer no more than false.
            if (parseDrive(value)) return std::string();
            return "wants L=DIR with L from A to E, got '" + value + "'";
        });
    declared
        .option("--printer", options.printer,
                "a file to append the printout to, or |command to pipe it into (default |lp)")
        .typeName("DEST")
        .check(notEmpty);
    addLineOptions(declared, options);
    declared
        .option(
            "--pace",
            [&options](const std::vector<std::string>& values) {
                // The last value given counts. As oneOf admits two words, anything that is not
                // "fast" here is "described".
                options.fastPace = values.back() == "fast";
                return true;
            },
            "fast: the editor's reads and writes take each word as soon as the radio has answered it, falling back "
            "word by word to the described pacing when the radio needs it; described: the fixed waits "
            "(default described)")
        .oneOf({"fast", "described"})
        .typeName("PACE");
    declared
        .option("file", options.file, "a radio file (" + knownExtensions() + ") to start with, loaded as LOAD shows it")
        .typeName("FILE")
        .check([](const std::string& value) {
            // A name is judged by its format alone here; whether the file exists is not asked. A
            // mistyped command such as "raed" also lands here, and gets "read" as a suggestion.
            if (formatOf(value)) return std::string();
            std::string text = "'" + value + "' is no command and no radio file (" + knownExtensions() + ")";
            if (std::string near = nearestCommand(value); !near.empty()) text += ": did you mean '" + near + "'?";
            return text;
        });
    declared.flag("-h,--help", options.help, "this text").noValue();
    declared.flag("--version", options.version, "the program's version").noValue();
}

std::string nearestName(const std::string& word, const std::vector<std::string>& names) {
    // The edit distance of two short words: letters put in, left out or
    // changed, and two neighbours swapped ("--yse" is one slip from "--yes").
    auto distance = [](const std::string& a, const std::string& b) {
        // d[i][j] is the cost of turning the first i letters of a into the first j letters of b.
        std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
        // Against an empty word the cost is the length: i letters left out, or j letters put in.
        for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i)
            for (std::size_t j = 1; j <= b.size(); ++j) {
                d[i][j] =
                    std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
                // For "--yse" and "--yes" at i = j = 5 the last two letters are crossed, so the
                // cost is d[3][3] + 1 = 1 instead of 2 for two changed letters.
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[a.size()][b.size()];
    };
    // The dashes of an option are no letters of it: "-x" is near no other
    // single letter, "--prot" is near "--port".
    const std::size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    std::string best;
    std::size_t bestDistance = 3; // two slips at most
    for (const std::string& name : names) {
        const std::size_t d = distance(word, name);
        // Twice the slips may not exceed the letters: "--prot" has 4 letters and 1 slip from
        // "--port", and 2 <= 4 passes, while "-x" has 1 letter and 2 <= 1 fails. The strict <
        // keeps the earlier name on a tie.
        if (d < bestDistance && 2 * d <= letters) best = name, bestDistance = d;
    }
    return best;
}

std::string nearestCommand(const std::string& word) { return nearestName(word, commandNames()); }

} // namespace zok::cli
