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

// The page, the problems and warnings, and the notes of a load.
using RadioFileLoad = LoadResult;

// Loads the file at `path` onto `base` by the format of its extension, as
// loadRadioFile does, and hands back everything the load found.
RadioFileLoad loadAnyRadioFile(const std::filesystem::path& path, const Page& base, const LoadOptions& options = {});

// The name the editor's page shows for a file: its name without folder and extension.
std::string nameOfRadioFile(const std::filesystem::path& path);

} // namespace zok
