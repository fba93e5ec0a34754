// The radio text file, TOML: the ten settings with the texts the page shows,
// one channel per line as an inline table, the four option words in
// hexadecimal. The layout is written here, always in the same order, so two
// radios diff line by line; reading goes through toml++, whose source
// regions give each value's line.
#include "formats/TextFile.h"

#include "core/Format.h"
#include "formats/PageFields.h"
#include "formats/RadioTable.h"
#include "formats/ReplaceFile.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

const char* const header = "# zok-editor radio file\n"
                           "#\n"
                           "# The radio's programming as the main page shows it. A value shorter than\n"
                           "# its field is put in the field's usual place (settings right-aligned,\n"
                           "# frequencies and tones with the point in character 4); one as long as its\n"
                           "# field (8 characters, codes 5) is taken exactly as written, blanks and all.\n"
                           "# Channels not listed are empty. Lines starting with # are comments.\n";

// A TOML basic string; every byte that is not a printable ASCII character is
// written as the code point of that byte, so any page text comes back as it was.
std::string tomlString(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string aligned(std::string text, std::size_t width) { return fitText(text, std::max(width, text.size())); }

std::string channelLine(const Page& page, int ch) {
    // Each item with its comma is padded to the widest value it takes, so
    // the channels' columns line up.
    auto item = [&](const char* key, const PageField& field, const std::string& text, std::size_t width,
                    bool last = false) {
        std::string value = tomlString(writtenText(field, text)) + (last ? "" : ",");
        return std::string(key) + " = " + (last ? value : aligned(value, width + 1) + " ");
    };
    std::string line = aligned(std::to_string(ch), 2) + " = { ";
    line += item(scanKey, {PageField::scan, 0, ch, 0}, page.scanFlag[ch] != 0 ? "Y" : "N", 3);
    line += item(rxFreqKey, {PageField::frequency, 0, ch, receiveSide}, page.freqText[ch][receiveSide], 10);
    line += item(rxQlKey, {PageField::code, 0, ch, receiveSide}, page.codeText[ch][receiveSide], 7);
    line += item(txFreqKey, {PageField::frequency, 0, ch, transmitSide}, page.freqText[ch][transmitSide], 10);
    line += item(txQlKey, {PageField::code, 0, ch, transmitSide}, page.codeText[ch][transmitSide], 7, true);
    return line + " }\n";
}

} // namespace

std::string textFileText(const Page& page) {
    std::string out = header;
    out += "\n[";
    out += settingsTable;
    out += "]\n";
    for (const SettingName& s : settingNames)
        out += aligned(s.key, 19) + " = " +
               tomlString(writtenText({PageField::setting, s.at, 0, 0}, page.settingText[s.at])) + "\n";
    out += "\n# channel: scan (Y in the scan list), RX FREQ, RX QL, TX FREQ, TX QL\n[";
    out += channelsTable;
    out += "]\n";
    for (int ch = 1; ch <= channelCount; ++ch) out += channelLine(page, ch);
    out += "\n[";
    out += optionsTable;
    out += "]\n";
    for (int n = 1; n <= 4; ++n)
        out += optionKey(n) + " = 0x" + hexWordText(page.imageMemory[wordAt::firstOption + n - 1]) + "\n";
    return out;
}

std::vector<Problem> loadTextFile(const std::string& contents, Page& page) {
    toml::table root;
    try {
        root = toml::parse(contents);
    } catch (const toml::parse_error& error) {
        return {{"", static_cast<int>(error.source().begin.line), "", "",
                 "not a radio text file: " + std::string(error.description())}};
    }
    return loadRadioTable(root, page);
}

void saveTextFile(const Page& page, const std::filesystem::path& path) {
    std::string text = textFileText(page);
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace zok
