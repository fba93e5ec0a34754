/*
 * Loads and saves radio files for the commands, by path or through the standard streams, and tells
 * the user what went wrong. A load passes its notes and problems to the error stream and yields a
 * page if it succeeded. Standard input is read once and held in the Run, so later calls work from
 * the same bytes. A save to a path is wrapped in an OldFileKeeper, which must take the old file
 * before the write and be asked afterwards whether to keep it as a "~" copy. Further helpers
 * report words of a radio that a radio file cannot hold.
 */
#include "cli/Files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "cli/Messages.h"
#include "cli/StandardStreams.h"
#include "core/Fault.h"
#include "core/Printable.h"
#include "formats/FileBytes.h"
#include "formats/PageFields.h"
#include "formats/RadioFile.h"
#include "image/ImageMemory.h"

namespace zok::cli {

// The whole line goes through printable: whatever a caller put in it from
// outside (a file, a device, a directory, a process name), no control byte
// reaches the terminal; the program's own words have none to escape.
std::string message(const std::string& text) { return "zok-editor: " + printable(text) + "\n"; }

// Notes and problems are printed before the result is judged, so a load that succeeds with
// warnings still shows them.
std::optional<Page> loadAndTell(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit,
                                bool renumber, const std::string& baseName) {
    LoadOptions options;
    options.skipUnfit = skipUnfit;
    options.renumber = renumber;
    options.baseName = baseName;
    LoadResult loaded = loadRadioFile(path, base, options);
    for (const std::string& note : loaded.notes) err << message(path + ": " + note);
    for (const Problem& problem : loaded.problems) err << problemText(problem) << "\n";
    if (!loaded.ok()) return std::nullopt;
    return loaded.page;
}

namespace {

// The text follows a colon in the caller's message, so its first capital is lowered: "Permission
// denied" becomes "permission denied". An error of 0 has no system text to give and gets a general
// one.
std::string plainError(int error) {
    if (error == 0) return "a read error";
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace

// The pointer leads into run.standardInput and holds as long as that is not replaced. A failed
// read stores nothing.
Expected<const std::string*, std::string> standardInputBytes(Run& run) {
    if (!run.standardInput) {
        // The limit is one byte past the largest radio file, so an input that is too long still
        // shows as too long instead of being cut to a size that could pass.
        Expected<std::string, FileReadFailure> bytes = readStreamBytes(run.in, largestRadioFile() + 1);
        if (!bytes) return unexpected("cannot be read: " + plainError(bytes.error().error));
        run.standardInput = std::move(*bytes);
    }
    return &*run.standardInput;
}

LoadResult loadNamedFile(Run& run, const std::string& name, const std::string& formatName, const Page& base,
                         const LoadOptions& options) {
    if (!isStandardStream(name)) return loadRadioFile(name, base, options);
    const std::string shown = inputName(name);
    // The bytes are fetched before the format is judged, so run.standardInput is filled even if
    // the format is missing. If both fail, the format is the problem that gets told.
    const Expected<const std::string*, std::string> bytes = standardInputBytes(run);
    std::optional<FileFormat> format = formatNamed(formatName);
    if (!format) return {base, {{shown, 0, "", "", "has no format named: give --format " + formatChoices()}}};
    if (!bytes) return {base, {{shown, 0, "", "", bytes.error()}}};
    // The first star opens the Expected, the second follows the pointer to the held bytes.
    return loadRadioBytes(**bytes, *format, shown, base, options);
}

std::optional<Page> loadAndTell(Run& run, const std::string& name, const std::string& formatName, const Page& base,
                                bool skipUnfit, bool renumber, const std::string& baseName) {
    if (!isStandardStream(name)) return loadAndTell(name, base, run.err, skipUnfit, renumber, baseName);
    LoadOptions options;
    options.skipUnfit = skipUnfit;
    options.renumber = renumber;
    options.baseName = baseName;
    LoadResult loaded = loadNamedFile(run, name, formatName, base, options);
    for (const std::string& note : loaded.notes) run.err << message(inputName(name) + ": " + note);
    for (const Problem& problem : loaded.problems) run.err << problemText(problem) << "\n";
    if (!loaded.ok()) return std::nullopt;
    return loaded.page;
}

// The stream is tested after the flush, since buffered bytes may fail only when they are pushed
// out, as on a full disk. outputFailureTold records that the user has been told.
bool writeStandardOutput(Run& run, const std::string& bytes) {
    run.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    run.out.flush();
    if (run.out) return true;
    run.err << message("standard output: cannot be written in full");
    run.outputFailureTold = true;
    return false;
}

// A stream keeps its failed state, so this one test at the end also catches a failure in lines
// written earlier. It returns 0 when all went out and 2 when not.
int outputWritten(Run& run) {
    run.out.flush();
    if (run.out) return 0;
    run.err << message("standard output: cannot be written in full");
    run.outputFailureTold = true;
    return 2;
}

bool saveNamedFile(Run& run, const Page& page, const std::string& name, const std::string& formatName) {
    if (!isStandardStream(name)) {
        // The keeper has to be built before the save, while the old bytes are still there. If it
        // cannot secure them, nothing is written.
        OldFileKeeper old(name);
        if (!old.problem().empty()) {
            run.err << message(old.problem());
            return false;
        }
        const bool saved = saveAndTell(page, name, run.err);
        // Asked whether or not the save succeeded, because a write that failed halfway may already
        // have changed the file.
        if (std::optional<std::string> kept = old.keepIfChanged()) run.err << message(*kept);
        return saved;
    }
    std::optional<FileFormat> format = formatNamed(formatName);
    if (!format) {
        run.err << message("standard output has no format named: give --format " + formatChoices());
        return false;
    }
    // All bytes are made before the first is written, so a page with problems puts nothing on
    // standard output.
    Expected<std::string, std::vector<Problem>> bytes = radioFileBytes(page, *format, outputName(name));
    if (!bytes) {
        for (const Problem& problem : bytes.error()) run.err << problemText(problem) << "\n";
        return false;
    }
    return writeStandardOutput(run, *bytes);
}

// Image files alone are held back, and just when standard output is a terminal. A missing format
// is unequal to image, so it passes here and is left to the caller.
bool binaryToTerminal(Run& run, const std::string& name, std::optional<FileFormat> format) {
    if (!isStandardStream(name) || format != FileFormat::image || !run.outputIsTerminal) return false;
    run.err << message("binary .FIL to a terminal: redirect it, as > R.FIL");
    return true;
}

namespace {

// The one word every word of the page's radio holds (0xFFFF for an erased
// EEPROM), if they all hold the same.
std::optional<std::uint16_t> everyWordOf(const Page& page) {
    // With a channel count other than fourteen the first 16 words are compared, and what the
    // memory holds beyond them does not matter.
    const std::size_t words = page.channelCountFlag == ChannelCount::fourteen ? imageWords : 16;
    const std::uint16_t first = page.imageMemory[0];
    for (std::size_t at = 1; at < words; ++at)
        if (page.imageMemory[at] != first) return std::nullopt;
    return first;
}

// The text must begin with the field's name and one space: tellUnkeptWords cuts exactly that much
// off when it puts a range of fields in front instead.
std::string unkeptText(const FieldProblem& p) {
    return p.problem.field + " reads \"" + p.problem.value +
           "\", which no radio file keeps: a write of the file gives " +
           (p.written.empty() ? std::string("nothing for it") : "\"" + p.written + "\"");
}

} // namespace

void tellUnkeptWords(const Page& page, const std::string& where, std::ostream& err) {
    std::vector<FieldProblem> unkept;
    // Problems marked as warnings are left out; the rest are the values a radio file cannot keep.
    for (const FieldProblem& p : checkPageFields(page))
        if (!p.problem.warning) unkept.push_back(p);
    const std::optional<std::uint16_t> every = everyWordOf(page);
    if (unkept.size() > 1 && every) {
        // An erased radio: every field alike, said once for them all.
        const bool alike = std::all_of(unkept.begin(), unkept.end(), [&](const FieldProblem& p) {
            return p.problem.value == unkept[0].problem.value && p.written == unkept[0].written;
        });
        err << message(where + ": every word reads 0x" + hexWordText(*every) + ", as an erased radio's: " +
                       std::to_string(unkept.size()) + " fields, " + unkept.front().problem.field + " to " +
                       unkept.back().problem.field + (alike ? ", each" : ", the first") + " " +
                       unkeptText(unkept.front()).substr(unkept.front().problem.field.size() + 1));
        return;
    }
    for (const FieldProblem& p : unkept) err << message(where + ": " + unkeptText(p));
}

// The directory and the last extension are dropped: "a/b/R.FIL" gives "R".
std::string nameOfFile(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Failure comes in two ways: problems with the page's values are returned and printed one by one,
// and a system error arrives as a Fault. A single returned problem of whatever kind makes the
// result false.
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

namespace {

// No radio file is this large: a file beyond it is copied aside whole, not held.
constexpr std::uintmax_t heldBytes = 1 << 20;

// Empty means the file could not be opened or read; an empty file gives an empty string instead.
std::optional<std::string> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return bytes;
}

} // namespace

// Leaves one of three states: the old file copied (copied_), its bytes in memory (taken_), or a
// reason in problem_ not to overwrite it. With no regular file at the path it returns early with
// none of them, and the save may go ahead.
OldFileKeeper::OldFileKeeper(std::string path) : path_(std::move(path)) {
    std::error_code error;
    // Only a file's bytes are kept: a device or a FIFO named as the output is no file to lose.
    if (!std::filesystem::is_regular_file(path_, error)) return;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (!error && size > heldBytes) {
        // A large file is copied at once, replacing an older "~" file. A file of exactly 1048576
        // bytes is still held in memory, as the test is for more than heldBytes.
        std::filesystem::copy_file(path_, path_ + "~", std::filesystem::copy_options::overwrite_existing, error);
        copied_ = !error;
    } else if (!error) {
        // For a held file the "~" is not touched yet, so a save that changes nothing leaves an
        // earlier "~" as it was.
        std::optional<std::string> bytes = bytesOf(path_);
        if (bytes) {
            bytes_ = std::move(*bytes);
            taken_ = true;
        } else {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (error)
        problem_ = path_ + ": the file there cannot be kept as " + path_ + "~ (" + error.message() +
                   "); it is not overwritten";
}

// Each flag is cleared as it is used, so a second call returns nothing. A file copied earlier is
// reported without being compared.
std::optional<std::string> OldFileKeeper::keepIfChanged() {
    const std::string kept = path_ + ": the file that was there is kept as " + path_ + "~";
    if (copied_) {
        copied_ = false;
        return kept;
    }
    if (!taken_) return std::nullopt;
    taken_ = false;
    // If the file cannot be read now, bytesOf gives an empty optional, which is unequal to bytes_,
    // so the old bytes are written out in that case too.
    if (bytesOf(path_) == bytes_) return std::nullopt;
    std::ofstream out(path_ + "~", std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    // Closing flushes the last bytes, so the test that follows also sees an error that appears
    // only then.
    out.close();
    if (!out) return path_ + ": the file that was there cannot be kept as " + path_ + "~";
    return kept;
}

} // namespace zok::cli
