#pragma once
// What the formats tests share: the page the editor starts with, and files
// as text.
#include <filesystem>
#include <string>

#include "DiskFixture.h"
#include "core/State.h"

namespace zok::test {

// The page as start-up leaves it (defaults, banner, labels).
State startPage();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);
// A fixture of tests/fixtures, whole.
std::string fixture(const std::string& name);

} // namespace zok::test
