#pragma once
// A radio file of any format loaded onto a page, for either face: the page,
// the problems and warnings the file has and the notes of the load, all as
// values, for the face to tell in its own words.
#include <filesystem>
#include <string>
#include <vector>

#include "formats/RadioFile.h"
#include "image/Page.h"

namespace zok {

struct RadioFileLoad {
    Page page;                      // `base` with the file's page on it; only meaningful when ok()
    std::vector<Problem> problems;  // the problems and the warnings (Problem::warning), in file order
    std::vector<std::string> notes; // what the user should be told although nothing failed
    bool ok() const { return !anyProblem(problems); }
};

// Loads the file at `path` onto `base` by the format of its extension, as
// loadRadioFile does, and hands back everything the load found.
RadioFileLoad loadAnyRadioFile(const std::filesystem::path& path, const Page& base, LoadOptions options = {});

// The name the editor's page shows for a file: its name without folder and extension.
std::string nameOfRadioFile(const std::filesystem::path& path);

} // namespace zok
