// write FILE: a radio file onto one radio, several at once, or each radio
// plugged in while a watch runs.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <set>

#include "programming/Backup.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "programming/Ports.h"

namespace zok::cli {

namespace {

// A count of radios is written in decimal digits: "0x10" or "1e2" is no count.
std::string decimalCount(const std::string& value) {
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "";
    return "a number of radios, in digits";
}

void declare(CLI::App& write, Invocation& invocation) {
    write.add_option("file", invocation.write.file, "the radio file to write; - for standard input (with --format)")
        ->required()
        ->type_name("FILE")
        ->check(notEmpty);
    addFormatOption(write, "--format", invocation.write.format,
                    "with FILE - (standard input): its format (fil, toml, json, csv or hex, as the extensions); "
                    "--yes is then needed");
    write
        .add_option("--port", invocation.write.ports,
                    "a radio's serial device, or COM1: or COM2:; repeat it to write several radios at once "
                    "(default: ZOK_EDITOR_PORT, else the config file's port)")
        ->type_name("DEVICE")
        ->take_all()
        ->check(notEmpty);
    write.add_flag("--keep-id", invocation.write.keepId, "each radio keeps its own ID (RDYID)")
        ->disable_flag_override();
    write
        .add_flag("--write-option-words", invocation.write.writeOptionWords,
                  "also write EEPROM locations 4 to 7, the option words (left alone without it)")
        ->disable_flag_override();
    write.add_flag("--quietlink", invocation.write.quietLink, "enable the user QUIETLINK (off without it)")
        ->disable_flag_override();
    write
        .add_option("--backup", invocation.write.backup,
                    "read each radio first and keep its words in DIR, as a word file (.hex) named by its ID, "
                    "its port and the time, with a .FIL beside it when its texts give back the same words")
        ->type_name("DIR")
        ->check(notEmpty);
    write
        .add_flag("--fit-channels", invocation.write.fitChannels,
                  "a 2-channel radio takes channels 1 and 2 of a plan that uses more, and its line says what was "
                  "left out (refused without it)")
        ->disable_flag_override();
    write
        .add_option("--id-from", invocation.write.idFrom,
                    "give the radios the IDs NNNNNNN, NNNNNNN+1, ... in the order of their --port options, or with "
                    "--watch in the order they are plugged in")
        ->type_name("NNNNNNN")
        ->check(notEmpty);
    write
        .add_option("--base", invocation.write.base,
                    "a CSV channel list goes with the settings, ID and option words of FILE on every radio "
                    "(without it each radio is read first and keeps its own)")
        ->type_name("FILE")
        ->check(notEmpty);
    write
        .add_flag("--renumber", invocation.write.renumber,
                  "CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location")
        ->disable_flag_override();
    write.add_flag("--verify", invocation.write.verify, "read each radio back and compare every word")
        ->disable_flag_override();
    write.add_flag("-y,--yes", invocation.write.yes, "write without asking (needed when not on a terminal)")
        ->disable_flag_override();
    write
        .add_flag("--dry-run", invocation.write.dryRun,
                  "read each radio and show what the write would change, as diff does; nothing is written "
                  "(exit 0 no change, 1 changes, 2 trouble)")
        ->disable_flag_override();
    write
        .add_flag("--watch", invocation.write.watch,
                  "wait for radios to be plugged in and write each one as it comes, until Ctrl-C")
        ->disable_flag_override();
    write
        .add_option("--watch-dir", invocation.write.watchDir,
                    "with --watch: watch DIR for new devices instead of /dev and /dev/serial/by-id")
        ->type_name("DIR")
        ->check(notEmpty);
    write
        .add_option("--match", invocation.write.match,
                    "with --watch: only device names matching GLOB count (default: the USB serial adapters)")
        ->type_name("GLOB")
        ->check(notEmpty);
    write.add_option("--count", invocation.write.count, "with --watch: end once N radios are written")
        ->check(decimalCount)
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    write
        .add_option("--log", invocation.write.log,
                    "append one JSON line per radio to FILE: time, port, IDs, file and its SHA-256, options, "
                    "words written, verification, backup, failure")
        ->type_name("FILE")
        ->check(notEmpty);
    addRunOptions(write, invocation);
}

std::string conflicts(const Invocation& invocation, bool inputIsTerminal) {
    const WriteArgs& write = invocation.write;
    std::set<std::string> devices;
    for (const std::string& port : write.ports)
        if (!devices.insert(deviceOf(port, invocation.options)).second)
            return "the port " + port + " is named twice: one radio per port";
    const std::string& idFromText = write.idFrom;
    if (!idFromText.empty() && !programming::idFromAcceptable(idFromText))
        return "--id-from " + idFromText + ": an ID of 7 digits, as 0001234";
    if (!idFromText.empty() && write.keepId) return "--id-from and --keep-id cannot go together";
    // A watch with --count numbers that many radios; one without it, as far as the IDs go.
    const std::size_t radios =
        write.watch ? static_cast<std::size_t>(std::max(write.count, 1)) : std::max<std::size_t>(write.ports.size(), 1);
    if (!idFromText.empty() && !programming::idFrom(idFromText, static_cast<int>(radios) - 1))
        return "--id-from " + idFromText + ": " + std::to_string(radios) + " radios would count past 9999999";
    if (!write.watch) {
        if (!write.watchDir.empty()) return "--watch-dir goes with --watch";
        if (!write.match.empty()) return "--match goes with --watch";
        if (write.count != 0) return "--count goes with --watch";
    } else {
        if (!write.ports.empty()) return "--watch writes the radios as they are plugged in: give no --port with it";
        if (write.dryRun) return "--dry-run and --watch cannot go together";
    }
    if (write.dryRun && !write.log.empty()) return "--log records what was written, and a dry run writes nothing";
    if (!write.yes && !write.dryRun && !inputIsTerminal)
        return "write asks before it writes, and standard input is no terminal: give --yes";
    return "";
}

} // namespace

extern const CommandEntry writeEntry;
const CommandEntry writeEntry{"write", "write FILE to the radio, or to several radios at once", declare, conflicts,
                              writeCommand};

} // namespace zok::cli
