#pragma once
// What the formats tests share: files as text.
#include <filesystem>
#include <string>

#include "DiskFixture.h"
#include "image/Page.h"

namespace zok::test {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);
// A fixture of tests/fixtures, whole.
std::string fixture(const std::string& name);

} // namespace zok::test
