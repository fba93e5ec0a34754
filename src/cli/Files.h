#pragma once
// Radio files for the commands, with every problem and note told on
// standard error.
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/Run.h"
#include "core/Expected.h"
#include "formats/RadioFile.h"
#include "image/Page.h"

namespace zok::cli {

// Loads `path` onto `base` (a CSV file changes only its channels); every
// problem and every note is one line on `err`. Nothing when there was a problem.
std::optional<Page> loadAndTell(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit = false,
                                bool renumber = false, const std::string& baseName = "");

// Reads a radio file the user named onto `base`: the file at that path, or
// for "-" standard input in the format `formatName` names. Standard input is
// read once, up to the size of the largest radio file and one byte more, and
// kept in the run; problems name it "standard input".
LoadResult loadNamedFile(Run& run, const std::string& name, const std::string& formatName, const Page& base,
                         const LoadOptions& options = {});

// loadAndTell for a file the user named, "-" (standard input) too; told on run.err.
std::optional<Page> loadAndTell(Run& run, const std::string& name, const std::string& formatName, const Page& base,
                                bool skipUnfit = false, bool renumber = false, const std::string& baseName = "");

// Standard input's bytes, read now unless a load of "-" has read them, and
// kept in the run; or why they cannot be read ("cannot be read: ..."). Read
// before threads that load "-" start, as they share it.
Expected<const std::string*, std::string> standardInputBytes(Run& run);

// Writes the page to the file the user named as saveAndTell does, or for "-"
// to standard output in the format `formatName` names. False when it was not
// written in full.
bool saveNamedFile(Run& run, const Page& page, const std::string& name, const std::string& formatName);

// Sends the bytes to standard output; false, told, when they did not all go.
bool writeStandardOutput(Run& run, const std::string& bytes);

// Flushes standard output: 0 when everything the command wrote there
// arrived; otherwise it says so on standard error and gives 2, so that
// output lost to a full disk or a closed pipe fails the command.
int outputWritten(Run& run);

// An image file (.FIL) is bytes no terminal should be sent: for "-" in that
// format while standard output is a terminal, the refusal is told and true
// returned.
bool binaryToTerminal(Run& run, const std::string& name, std::optional<FileFormat> format);

// The name a file's page shows on row 4, as LOAD shows the name typed: the
// file's name without its folder and extension.
std::string nameOfFile(const std::string& path);

// Writes the page to `path` in the format of its extension; problems and
// faults are told on `err`. False when the file was not written.
bool saveAndTell(const Page& page, const std::string& path, std::ostream& err);

// While a command's result replaces a file the user named (read -o,
// convert): what was there, taken before, is kept as NAME~ once the new file
// differs from it, so that no file is lost to a slip of its name. Nothing is
// kept when the new file holds the same bytes, or when nothing was there.
class OldFileKeeper {
  public:
    explicit OldFileKeeper(std::string path);
    OldFileKeeper(const OldFileKeeper&) = delete;
    OldFileKeeper& operator=(const OldFileKeeper&) = delete;
    // Why what is there cannot be taken (then it must not be replaced);
    // empty when it was taken, or nothing was there.
    const std::string& problem() const { return problem_; }
    // After the file was written, in full or not: keeps the old bytes as
    // NAME~ when the file now differs, and gives the line that says so.
    std::optional<std::string> keepIfChanged();

  private:
    std::string path_;
    bool taken_ = false;
    bool copied_ = false; // too large to hold: already copied to NAME~
    std::string bytes_;
    std::string problem_;
};

// Each word of the page's image whose text no radio file gives back (a letter
// in a digit position), told on `err` after "WHERE: " with what a write of
// the texts would give instead.
void tellUnkeptWords(const Page& page, const std::string& where, std::ostream& err);

// "zok-editor: " and the text, as every message of the command line begins,
// with every control byte in it shown as \xNN, and a line end.
std::string message(const std::string& text);

} // namespace zok::cli
