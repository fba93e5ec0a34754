// The radio text file, TOML: the ten settings with the texts the page shows,
// one channel per line as an inline table, the four option words in
// hexadecimal. The layout is written here, always in the same order, so two
// radios diff line by line; reading goes through toml++, whose source
// regions give each value's line.
#include "formats/TextFile.h"

#include <optional>
#include <string_view>

#include "core/Format.h"
#include "formats/ChannelNames.h"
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

// A channel name in a TOML basic string: it is UTF-8 and goes as it is, but
// for the quote and the backslash (and a control character, which no name
// read from a file has) escaped.
std::string tomlName(std::string_view name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 15];
            continue;
        }
        out += static_cast<char>(c);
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
    // A channel's name, when it has one, comes last, after a TX QL padded as
    // the others are.
    const std::string& name = page.channelName[ch];
    line += item(txQlKey, {PageField::code, 0, ch, transmitSide}, page.codeText[ch][transmitSide], 7, name.empty());
    if (!name.empty()) line += std::string(nameKey) + " = " + tomlName(name);
    return line + " }\n";
}

// The TOML library builds a dotted key or a table header part by part, and
// nested arrays and inline tables level by level, on the stack: a crafted
// line of tens of thousands of parts ends the program. A radio file needs two
// parts ("settings.radio_type" at most) and one level ({ scan = ... }), so the
// text is refused before the library sees it when a key has more parts or
// values nest deeper than these bounds, which no hand-edited file reaches.
constexpr int mostKeyParts = 32;
constexpr int deepestNesting = 32;

// The first line of `contents` whose keys or nesting go beyond the bounds.
std::optional<Problem> beyondBounds(std::string_view contents) {
    std::vector<char> open; // '{' inline table, '[' array, 'h' a table header
    bool inKey = true;      // reading a key (a line's start, after '{' or ',' in a table)
    int parts = 1;          // the parts of the key being read
    int line = 1;
    auto problem = [&](std::string what) {
        return Problem{"", line, "", "", "not a radio text file: " + std::move(what)};
    };
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '\n') {
            ++line;
            if (open.empty() || open.back() != '[') {
                open.clear();
                inKey = true;
                parts = 1;
            }
            continue;
        }
        if (c == '#') {
            while (i + 1 < contents.size() && contents[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            // A string, single or triple quoted; a basic string's escapes are skipped whole.
            const bool triple = contents.substr(i, 3) == std::string(3, c);
            const std::string_view end = triple ? contents.substr(i, 3) : contents.substr(i, 1);
            std::size_t at = i + end.size();
            while (at < contents.size() && contents.substr(at, end.size()) != end) {
                if (contents[at] == '\n') {
                    if (!triple) break;
                    ++line;
                }
                at += c == '"' && contents[at] == '\\' ? 2 : 1;
            }
            i = std::min(at + end.size(), contents.size()) - 1;
            continue;
        }
        if (inKey) {
            if (c == '.' && ++parts > mostKeyParts)
                return problem("a key of more than " + std::to_string(mostKeyParts) +
                               " parts; a radio file's keys have at most 2");
            if (c == '[' && open.empty()) open.push_back('h');
            if (c == '}' && !open.empty()) open.pop_back(); // an empty inline table
            if (c == '=' || c == ']' || c == '}') {
                if (c == ']' && !open.empty() && open.back() == 'h') open.pop_back();
                inKey = false;
                parts = 1;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            open.push_back(c);
            if (open.size() > static_cast<std::size_t>(deepestNesting))
                return problem("values nested deeper than " + std::to_string(deepestNesting) +
                               " levels; a radio file has 1");
            inKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',') {
            inKey = !open.empty() && open.back() == '{';
        }
    }
    return std::nullopt;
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
    if (std::optional<Problem> refused = beyondBounds(contents)) return {*refused};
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
