#pragma once
// The radio's programming as a file, in any of the formats the program keeps:
// the 454-byte image file (.FIL), the radio text file (.toml), a CSV channel
// list (.csv) and JSON (.json). Every format carries the page: the page field
// texts, the setting flags behind them and the four option words (a CSV file
// only the channels). Nothing here draws, asks or sounds: the editor and the
// command line tell the user what the problems and notes say.
//
// Loading checks every value by the editor's own rules (checkPage); a file
// with any problem changes nothing and every problem is listed. Saving writes
// the file whole, as SAVE writes an image file: a temporary file that takes
// the old one's place only when it is complete. File-system failures of a
// save are raised as faults, as SAVE raises them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Expected.h"
#include "image/Page.h"

namespace zok {

enum class FileFormat { image, text, csv, json, words };

// The format a file name asks for, by its extension in any letter case:
// ".FIL" image, ".toml" text, ".csv" CSV, ".json" JSON, ".hex" the word
// file; none for any other.
std::optional<FileFormat> formatOf(const std::filesystem::path& path);

// The extensions formatOf knows, for messages: ".FIL, .toml, .csv, .json or .hex".
std::string knownExtensions();

// The format a name asks for where no file name tells it (standard input or
// output): "fil", "toml", "csv", "json" or "hex", in any letter case, as the
// extensions name them; none for any other.
std::optional<FileFormat> formatNamed(const std::string& name);

// The names formatNamed knows, for options and messages: {"fil", "toml", "json", "csv", "hex"}.
std::vector<std::string> formatNames();

// One thing wrong with a file or a page. `field` and `value` are empty for a
// problem of the whole file (it cannot be read, it is not the format).
struct Problem {
    std::string file;    // the file as the user named it; empty for a page not from a file
    int line = 0;        // 1-based line of the value; 0 where the format has no lines
    std::string field;   // the value's name in that format ("priority_channel", "Frequency")
    std::string value;   // the value as written
    std::string allowed; // what the field takes, in plain words
    // A value the radio holds as it is but the keyboard would not take: told,
    // and the file is still taken.
    bool warning = false;
};

// The one-line text of a problem: `FILE:LINE: field: "value": allowed`,
// without ":LINE" for line 0, without "FILE:" for an empty file name and
// without field and value for a problem of the whole file. Control characters
// of the value are shown as \xNN, so that nothing from a file reaches a
// terminal as a control sequence.
std::string problemText(const Problem& problem);

struct LoadOptions {
    // A CSV row that does not fit the radio is left out (and named in the
    // notes) instead of failing the whole file.
    bool skipUnfit = false;
    // CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location.
    bool renumber = false;
    // A CSV file goes onto an empty radio of 14 channels of the band its
    // rows' frequencies fall in (channelListBand), not onto the base: the
    // check of a list that names no radio for it.
    bool bandFromRows = false;
    // What a CSV file's channels go onto, for the note of the channels it
    // does not name ("channels 3-13 kept from RADIO.FIL"); empty: "the base".
    std::string baseName;
};

struct LoadResult {
    LoadResult() = default;
    // A load's page and problems, before any note.
    LoadResult(Page loaded, std::vector<Problem> found) : page(std::move(loaded)), problems(std::move(found)) {}
    // `base` with the page from the file; only meaningful when ok().
    Page page;
    // The problems and the warnings (Problem::warning), in file order;
    // warnings alone do not fail the load.
    std::vector<Problem> problems;
    // What the user should be told although nothing failed (CSV columns this
    // radio does not hold, rows left out, channels left empty). Each note is
    // one line about the file loaded, without its name: "line 4 left out:
    // Frequency: ...", "channels 3 to 14 are left empty".
    std::vector<std::string> notes;
    // A CSV load's note of `notes` that names the channels the list leaves
    // to the base ("channels 3-13 kept from RADIO.FIL"); empty when the list
    // names them all.
    std::string keptNote;
    bool ok() const;
    bool warned() const;
};

// True when any of `problems` is not a warning.
bool anyProblem(const std::vector<Problem>& problems);

// Reads a radio file onto `base`. An image file, a text file or a JSON file
// gives the whole page (texts, setting flags, option words); a CSV file
// replaces only the channels of `base` (channels beyond the file's rows are
// left empty). Everything else of `base` (image words 0 to 3 and 8 to 63)
// is kept, as LOAD keeps it. The page is checked with checkPage: any problem fails the load.
LoadResult loadRadioFile(const std::filesystem::path& path, const Page& base, const LoadOptions& options = {});

// The most bytes a radio file may hold; more is not one of ours. A stream is
// read up to one byte past it, so that a longer one is told, not taken.
std::size_t largestRadioFile();

// Reads a radio file's bytes (standard input's, say) onto `base` as
// loadRadioFile reads a file of that format; `name` is what the problems
// call it ("standard input"). No bytes at all is a problem of the whole file.
LoadResult loadRadioBytes(const std::string& bytes, FileFormat format, const std::string& name, const Page& base,
                          const LoadOptions& options = {});

// Writes the page to `path` in the format of its extension. Problems (an
// extension that names no format; for CSV, a channel whose texts do not check)
// leave the file untouched; file-system failures are raised as faults.
std::vector<Problem> saveRadioFile(const Page& page, const std::filesystem::path& path);

// The bytes saveRadioFile would write in `format`, for a stream (standard
// output), or the problems that leave it unwritten. `name` is what the
// problems call it.
Expected<std::string, std::vector<Problem>> radioFileBytes(const Page& page, FileFormat format,
                                                           const std::string& name);

// An empty radio of that band and channel count: the start values, every
// channel empty; what a channel list is checked against or converted onto
// when no base page is given.
Page emptyRadio(Band band, ChannelCount channels);

// Every value of the page checked by the editor's own rules: frequencies by
// the field commit's check in the band of bandFlag, squelch codes as the code
// fields accept them, the ten settings from the values the page steps them
// through. Problems carry the text file's field names and no file or line;
// values the radio holds as they are but the keyboard would not take are
// warnings, not problems (checkPageWarnings).
std::vector<Problem> checkPage(const Page& page);

// Converts IN into OUT, each in the format of its extension. IN is never
// overwritten (the same name, or the same file by another name or link);
// OUT is written only when IN loaded without problems, whole, as
// saveRadioFile writes it. `base` is what a CSV file's channels go onto.
// The result is IN's load: its page, its problems and warnings
// (Problem::warning) and OUT's, and its notes; an OUT that keeps no channel
// names (.FIL, .hex) adds a note of the names left out.
LoadResult convertFile(const std::filesystem::path& in, const std::filesystem::path& out, const Page& base,
                       const LoadOptions& options = {});

} // namespace zok
