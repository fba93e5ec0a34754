#pragma once
// A radio's old programming, kept before a write, and the IDs of a fleet.
// Each is a plain function of one radio, so that every way of writing radios
// (a fleet at once, radios written one after another as they are plugged in)
// keeps its backups and numbers its IDs alike.
#include <filesystem>
#include <optional>
#include <string>

#include "core/Expected.h"
#include "image/Page.h"
#include "programming/Failure.h"

namespace zok::programming {

// A port's short name for file names: the last part of its path
// ("/dev/ttyUSB3" gives "ttyUSB3"), any character but a letter, a digit,
// "." , "_" and "-" given as "_".
std::string portShortName(const std::string& device);

struct BackupFiles {
    std::filesystem::path words;                // the word file: every word as the radio held it
    std::optional<std::filesystem::path> image; // a .FIL beside it, when its texts give back the same words
};

// Keeps the words of a radio just read (`old`: its words, band and channel
// count) in `directory` as ID-PORT-TIME.hex (ID-PORT-TIME-2.hex and on when
// that is taken), and beside it ID-PORT-TIME.FIL when a write of that image
// file would give the radio the same words. File trouble, naming the file,
// when either cannot be written in full.
Expected<BackupFiles, Failure> saveBackup(const Page& old, const std::filesystem::path& directory,
                                          const std::string& device, const std::string& stamp);

// Where backups go unless the user names a folder: zok-editor/backups in
// `xdgDataHome` when it is set and absolute, else ~/.local/share/zok-editor/backups;
// nothing when neither names an absolute folder (no home is known).
std::optional<std::filesystem::path> defaultBackupFolder(const std::string& xdgDataHome, const std::string& home);

// Makes `folder` and every folder above it that is missing, each readable by
// its owner only (what a radio held is nobody else's business); a folder that
// is there is left as it is. The reason, in words, when it cannot be made or
// is no folder.
Expected<std::filesystem::path, std::string> makeBackupFolder(const std::filesystem::path& folder);

// The ID of the radio at `index` (0 for the first port) when the IDs count up
// from `first`, 7 digits; nothing past 9999999.
std::optional<std::string> idFrom(const std::string& first, int index);
// True for an ID --id-from takes: 7 digits.
bool idFromAcceptable(const std::string& first);

} // namespace zok::programming
