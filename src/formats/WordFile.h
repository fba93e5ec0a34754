#pragma once
// The word file (.hex): a radio's EEPROM exactly as it is, word by word. A
// header of remarks names the band, the channel count and where the words
// came from; then one line per word, its address and its value, both in
// hexadecimal:
//
//   # zok-editor word file: a radio's EEPROM words, exactly as they are
//   # band: VHF
//   # channels: 2
//   # from: /dev/ttyUSB3
//   # read: 20261222-142634
//   # address: word (hexadecimal)
//   00: 4003
//   01: 0E2A
//   ...
//
// A radio file keeps texts; this one keeps the words, so a radio whose words
// no text gives back (an erased radio, a digital code word without bit 11)
// is put back exactly by writing its word file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

struct WordFile {
    Band band = Band::vhf;
    ChannelCount channels = ChannelCount::fourteen; // 64 words for 14 channels, 16 for 2
    std::array<std::uint16_t, imageWords> words{};
    std::string from; // the port the words were read on; empty when not from a radio
    std::string read; // when, YYYYMMDD-HHMMSS; empty when not known
};

// 64 words for 14 channels, 16 for 2.
int wordFileWords(ChannelCount channels);

std::string wordFileText(const WordFile& file);
// The words of a file's contents, or the problems found, without the file name.
Expected<WordFile, std::vector<Problem>> parseWordFile(const std::string& contents);

// Reads a word file onto `page`: the image memory holds its words (the
// words a 2-channel radio does not have are 0), the page shows the texts
// decoding gives, as a read of that radio shows them.
std::vector<Problem> loadWordFile(const std::string& contents, Page& page);

// The words a page stands for: the image memory itself when the page shows
// just what its words decode to (a page read from a radio or a word file),
// else the words a write of its texts gives.
WordFile wordsOfPage(const Page& page);

// Writes the words to `path` whole; file-system failures are raised as faults.
void saveWordFile(const WordFile& file, const std::filesystem::path& path);

} // namespace zok
