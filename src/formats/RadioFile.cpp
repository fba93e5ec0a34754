/*
 * Loads, saves and converts radio files, with the reader or writer picked by a name's extension or
 * by a format the caller passes. File and in-memory loads both end in loadBytes, which runs one
 * reader over a copy of the base page, has checkPageFields judge image and channel-list pages, and
 * stamps the file name on the problems. What goes wrong with a file's contents travels as Problem
 * entries: a warning keeps the loaded page, while a problem makes ok() false and gives the base
 * page back. Conversion is a load followed by a save, and the save runs only when ok() holds.
 */
#include "formats/RadioFile.h"

#include <cstring>
#include <sys/stat.h>

#include "core/Fault.h"
#include "core/Printable.h"
#include "formats/ChannelNames.h"
#include "formats/CsvFile.h"
#include "formats/FileBytes.h"
#include "formats/ImageFile.h"
#include "formats/JsonFile.h"
#include "formats/PageFields.h"
#include "formats/TextFile.h"
#include "formats/WordFile.h"
#include "image/WordMap.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

// No radio file comes near this; a larger one is not one of ours.
constexpr std::size_t largestFile = 1 << 20;

// Changes only the ASCII letters A to Z, whatever the locale; other bytes pass through as they
// are.
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The system's message with its first letter lowered, since it follows a colon: "No such file or
// directory" ends up as "cannot be read: no such file or directory".
std::string plainError(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// The whole file, or the reason it cannot be had.
Expected<std::string, std::string> readWholeFile(const fs::path& path) {
    // Asking for one byte past the limit lets the size test below tell a file of exactly 1048576
    // bytes, which is accepted, from a longer one.
    Expected<std::string, FileReadFailure> bytes = readFileBytes(path, largestFile + 1);
    if (!bytes)
        return unexpected(bytes.error().kind == FileReadFailure::notRegular
                              ? std::string("cannot be read: not a regular file")
                              : "cannot be read: " + plainError(bytes.error().error));
    if (bytes->size() > largestFile) return unexpected(std::string("is too large for a radio file"));
    return std::move(*bytes);
}

// A radio text file under an image file's name: its header or its table of settings.
bool looksLikeTextFile(const std::string& bytes) {
    // rfind with position 0 matches only at the very start of the bytes. The last test wants a
    // line end before "[settings]", so the word in the middle of a line does not count.
    return bytes.rfind("# zok-editor radio file", 0) == 0 || bytes.rfind("[settings]", 0) == 0 ||
           bytes.find("\n[settings]") != std::string::npos;
}

// Fills `page` from an image file's bytes. `renameTo` ends the message for a text file and differs
// between a load by path and one from memory. The problems leave here without a file name;
// loadBytes adds it.
std::vector<Problem> loadImage(const std::string& bytes, Page& page, const std::string& renameTo) {
    // This test comes before the size tests: a short text file would otherwise be reported by its
    // byte count, and a long one would be decoded as an image with no more than a warning.
    if (looksLikeTextFile(bytes)) return {{"", 0, "", "", "is a radio text file, not an image file: " + renameTo}};
    if (bytes.size() < imageFileSize)
        return {
            {"", 0, "", "",
             "holds " + std::to_string(bytes.size()) + " bytes; an image file holds " + std::to_string(imageFileSize)}};
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    loadImageFileBytes(page, data);
    if (bytes.size() == imageFileSize) return {};
    // LOAD reads the first 454 bytes and nothing after them.
    Problem longer{"", 0, "", "",
                   "holds " + std::to_string(bytes.size()) + " bytes; the first " + std::to_string(imageFileSize) +
                       " are taken, as LOAD takes them"};
    // As a warning it leaves ok() true, so the page just read is kept.
    longer.warning = true;
    return {longer};
}

} // namespace

// An empty list, or one of warnings alone, gives false.
bool anyProblem(const std::vector<Problem>& problems) {
    for (const Problem& p : problems)
        if (!p.warning) return true;
    return false;
}

bool LoadResult::ok() const { return !anyProblem(problems); }

bool LoadResult::warned() const {
    for (const Problem& p : problems)
        if (p.warning) return true;
    return false;
}

// Only the last extension counts, in any letter case: "R.FIL" is an image and "R.fil.toml" is
// text. A name that is nothing but ".toml" has no extension to the filesystem library, so it gives
// no format.
std::optional<FileFormat> formatOf(const fs::path& path) {
    std::string extension = lowerCase(path.extension().string());
    if (extension == ".fil") return FileFormat::image;
    if (extension == ".toml") return FileFormat::text;
    if (extension == ".csv") return FileFormat::csv;
    if (extension == ".json") return FileFormat::json;
    if (extension == ".hex") return FileFormat::words;
    return std::nullopt;
}

std::string knownExtensions() { return ".FIL, .toml, .csv, .json or .hex"; }

// Takes a bare name such as "csv" or "CSV". Names with a point are refused because "csv.hex" would
// become "file.csv.hex" below and pass as the word format.
std::optional<FileFormat> formatNamed(const std::string& name) {
    // Each name is its extension, so the two can never disagree.
    if (name.empty() || name.find('.') != std::string::npos) return std::nullopt;
    return formatOf("file." + name);
}

std::vector<std::string> formatNames() { return {"fil", "toml", "json", "csv", "hex"}; }

std::string problemText(const Problem& problem) {
    // Control characters, whichever part brings them (a value from a file, a
    // library's message, a file name), are shown and never sent.
    std::string text = printable(problem.file);
    if (problem.line > 0) text += ":" + std::to_string(problem.line);
    if (!text.empty()) text += ": ";
    if (!problem.field.empty()) text += printable(problem.field) + ": \"" + printableQuoted(problem.value) + "\": ";
    return text + printable(problem.allowed);
}

namespace {

// `renameTo`: for an image file that holds a radio text file, what to do
// about it ("name it R.toml").
LoadResult loadBytes(const std::string& bytes, FileFormat format, const std::string& name, const Page& base,
                     const LoadOptions& given, const std::string& renameTo) {
    // The result starts as the base page, so the early return below hands it back unchanged.
    LoadResult result{base, {}};
    // A copy, because baseName may be filled in below and the caller's options are const.
    LoadOptions options = given;
    if (format == FileFormat::csv && options.bandFromRows) {
        Expected<Band, std::vector<Problem>> band = channelListBand(bytes);
        if (!band) {
            result.problems = band.error();
            for (Problem& p : result.problems) p.file = name;
            return result;
        }
        // From here the empty radio stands in for the base: loadCsvFile gets it as the page to lay
        // the rows on. Should the load fail, the caller's own base is still what comes back.
        result.page = emptyRadio(*band, ChannelCount::fourteen);
        // The channels the list does not name are said to be kept from the
        // radio it was checked on, not from a base that was never given.
        if (options.baseName.empty())
            options.baseName = std::string("an empty ") + (*band == Band::vhf ? "VHF" : "UHF") + " radio";
        result.notes.push_back(std::string("checked for a ") + (*band == Band::vhf ? "VHF" : "UHF") +
                               " radio of 14 channels, the band of its rows (--band or --base for another)");
    }
    // Every format but a channel list gives the whole page, its channel names
    // too (the image and word files have none).
    if (format != FileFormat::csv) result.page.channelName = {};
    switch (format) {
    case FileFormat::image: result.problems = loadImage(bytes, result.page, renameTo); break;
    case FileFormat::text: result.problems = loadTextFile(bytes, result.page); break;
    case FileFormat::json: result.problems = loadJsonFile(bytes, result.page); break;
    case FileFormat::csv: {
        LoadResult list = loadCsvFile(bytes, result.page, options);
        result.page = std::move(list.page);
        result.problems = std::move(list.problems);
        // Appended rather than assigned, so the note about the band, if one was made above, stays
        // first.
        result.notes.insert(result.notes.end(), list.notes.begin(), list.notes.end());
        result.keptNote = std::move(list.keptNote);
        break;
    }
    // The words are what they are: whatever they decode to is the page.
    case FileFormat::words: result.problems = loadWordFile(bytes, result.page); break;
    }
    // The readers report what they found wrong with the file itself; what is
    // left is the page, checked as the editor would check it.
    if (!anyProblem(result.problems) && (format == FileFormat::image || format == FileFormat::csv))
        for (FieldProblem& p : checkPageFields(result.page))
            // A channel list's reader has told the values it keeps with their lines.
            if (!(p.problem.warning && format == FileFormat::csv)) result.problems.push_back(std::move(p.problem));
    // checkPageFields and loadImage leave the file name empty, so it is set here once for
    // whichever reader ran.
    for (Problem& p : result.problems) p.file = name;
    // By now a reader may have changed the page, as an image does before its fields are checked.
    // Putting the base back means a failed load never returns a partly loaded page.
    if (!result.ok()) result.page = base;
    return result;
}

} // namespace

// The extension is judged before the file is opened, so a name of no known format is reported even
// if there is no such file. The failures found here return the base page.
LoadResult loadRadioFile(const fs::path& path, const Page& base, const LoadOptions& options) {
    LoadResult result{base, {}};
    const std::string name = path.string();
    auto whole = [&](std::string what) { result.problems.push_back({name, 0, "", "", std::move(what)}); };
    std::optional<FileFormat> format = formatOf(path);
    if (!format) {
        whole("is not a radio file: the name must end in " + knownExtensions());
        return result;
    }
    Expected<std::string, std::string> bytes = readWholeFile(path);
    if (!bytes) {
        whole(bytes.error());
        return result;
    }
    return loadBytes(*bytes, *format, name, base, options, "name it " + path.stem().string() + ".toml");
}

// The limit is inclusive: bytes of exactly this size are still accepted.
std::size_t largestRadioFile() { return largestFile; }

// Here the caller states the format, and `name` serves only to label the problems; its extension
// is not looked at.
LoadResult loadRadioBytes(const std::string& bytes, FileFormat format, const std::string& name, const Page& base,
                          const LoadOptions& options) {
    if (bytes.empty()) return {base, {{name, 0, "", "", "is empty: no radio file came in"}}};
    if (bytes.size() > largestFile) return {base, {{name, 0, "", "", "is too large for a radio file"}}};
    return loadBytes(bytes, format, name, base, options, "read it as a radio text file (toml)");
}

// An unknown extension is reported before anything is written. Past that point only the channel
// list can add to the returned problems.
std::vector<Problem> saveRadioFile(const Page& page, const fs::path& path) {
    std::optional<FileFormat> format = formatOf(path);
    if (!format)
        return {{path.string(), 0, "", "", "names no radio file format: the name must end in " + knownExtensions()}};
    std::vector<Problem> problems;
    switch (*format) {
    case FileFormat::image: writeImageFile(page, path); break;
    case FileFormat::text: saveTextFile(page, path); break;
    case FileFormat::json: saveJsonFile(page, path); break;
    case FileFormat::csv: problems = saveCsvFile(page, path); break;
    case FileFormat::words: saveWordFile(wordsOfPage(page), path); break;
    }
    for (Problem& p : problems) p.file = path.string();
    return problems;
}

// The same formats as saveRadioFile, given back as bytes instead of written to a path. The channel
// list leaves the switch because it alone can answer with problems, which need `name` put on them.
Expected<std::string, std::vector<Problem>> radioFileBytes(const Page& page, FileFormat format,
                                                           const std::string& name) {
    switch (format) {
    case FileFormat::image: {
        // Building the string from the iterator range keeps zero bytes, where a C string would end
        // at the first one.
        const std::vector<std::uint8_t> image = imageFileBytes(page);
        return std::string(image.begin(), image.end());
    }
    case FileFormat::text: return textFileText(page);
    case FileFormat::json: return jsonFileText(page);
    case FileFormat::words: return wordFileText(wordsOfPage(page));
    case FileFormat::csv: break;
    }
    Expected<std::string, std::vector<Problem>> list = csvFileChecked(page);
    if (list) return list;
    std::vector<Problem> problems = list.error();
    for (Problem& p : problems) p.file = name;
    return unexpected(std::move(problems));
}

// Band and channel count are each held twice, as a flag and as a setting's text, and both are set
// together: checkPageFields judges frequencies by bandFlag but the radio type by its text. The
// added blank is the trailing one of the 8-character field.
Page emptyRadio(Band band, ChannelCount channels) {
    Page page = defaultPage();
    page.bandFlag = band;
    page.channelCountFlag = channels;
    page.settingText[valueAt::radioType] = radioTypeText(band) + " ";
    page.settingText[valueAt::numberOfChannels] = channelCountText(channels) + " ";
    return page;
}

// The output name is checked first, so no input is read for a conversion that could not be
// written. If the save brings a problem, ok() is false but the result still holds the loaded page,
// not the base.
LoadResult convertFile(const fs::path& in, const fs::path& out, const Page& base, const LoadOptions& options) {
    if (!formatOf(out))
        return {base,
                {{out.string(), 0, "", "", "names no radio file format: the name must end in " + knownExtensions()}}};
    struct stat inStatus {
    }, outStatus{};
    // Comparing normalised paths matches "a/../R.fil" with "R.fil" without touching the disk.
    // Device and inode numbers catch what the spelling hides, such as a link to the input; an
    // output that does not exist yet fails its stat and counts as another file.
    bool sameFile = in.lexically_normal() == out.lexically_normal() ||
                    (::stat(in.c_str(), &inStatus) == 0 && ::stat(out.c_str(), &outStatus) == 0 &&
                     inStatus.st_dev == outStatus.st_dev && inStatus.st_ino == outStatus.st_ino);
    if (sameFile) return {base, {{out.string(), 0, "", "", "is the file being converted; it is not overwritten"}}};
    LoadResult loaded = loadRadioFile(in, base, options);
    if (!loaded.ok()) return loaded;
    // Added after the load's own warnings, so both are reported.
    for (Problem& p : saveRadioFile(loaded.page, out)) loaded.problems.push_back(std::move(p));
    const FileFormat into = *formatOf(out);
    // Names are mentioned only once the file was written without a problem, and only for a format
    // that cannot hold them; namesLeftOut may still give no note.
    if (!anyProblem(loaded.problems) && !keepsChannelNames(into))
        if (std::optional<std::string> note = namesLeftOut(loaded.page, formatWords(into)))
            loaded.notes.push_back(*note);
    return loaded;
}

} // namespace zok
