#pragma once
// The image file: 454 bytes, no header, no separators. It keeps the page's
// radio-wide value texts, the four texts of each channel row, the scan flags
// packed into two bytes and the four option words, low byte first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "image/Page.h"

namespace zok {

constexpr std::size_t imageFileSize = 454;

// The 454 bytes of the page's current texts, scan flags and image words 4 to 7.
std::vector<std::uint8_t> imageFileBytes(const Page& page);

// Stores the fields of an image file in file order. At the first field that is
// not there in full it raises fault 62, leaving that field and every later one
// as they were; the scan flags and the setting flags are set only once the last
// option word has been read. Bytes after the 454th are not looked at.
void loadImageFileBytes(Page& page, std::span<const std::uint8_t> bytes);

// The hidden flags behind rows 6, 7, 9, 14 and 15, found again in the
// setting texts as a load finds them.
void deriveSettingFlags(Page& page);

// Creates or replaces the file with the page's 454 bytes. The old file keeps
// its contents until the new one is complete; every failure is raised as a
// fault and leaves the old file as it was. The page is not changed.
void writeImageFile(const Page& page, const std::filesystem::path& path);

// Loads the file onto the page. False when the file cannot be opened for
// reading (an empty path names no file); a short file or a read error is
// raised as a fault.
bool readImageFile(Page& page, const std::filesystem::path& path);

} // namespace zok
