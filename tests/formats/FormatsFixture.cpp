/*
 * Turns whole files into text and back, each byte one character, and reads stored files by name
 * from below the ZOK_FIXTURES directory.
 */
#include "FormatsFixture.h"

#include "TestRig.h"

namespace zok::test {

std::string readFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeFile(const std::filesystem::path& path, const std::string& contents) { writeBytes(path, bytesOf(contents)); }

std::string fixture(const std::string& name) { return readFile(std::filesystem::path(ZOK_FIXTURES) / name); }

} // namespace zok::test
