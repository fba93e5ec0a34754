// The radio text file, TOML: the ten settings with the texts the page shows,
// one channel per line as an inline table, the four option words in
// hexadecimal. The layout is written here, always in the same order, so two
// radios diff line by line; reading goes through toml++, whose source
// regions give each value's line.
#include "formats/TextFile.h"

#include <map>
#include <toml++/toml.h>

#include "core/Format.h"
#include "formats/ImageFile.h"
#include "formats/PageFields.h"
#include "formats/ReplaceFile.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

const char* const header =
    "# zok-editor radio file\n"
    "#\n"
    "# The radio's programming as the main page shows it. A value shorter than\n"
    "# its field is put in the field's usual place (settings right-aligned,\n"
    "# frequencies and tones with the point in character 4); one as long as its\n"
    "# field (8 characters, codes 5) is taken exactly as written, blanks and all.\n"
    "# Channels not listed are empty. Lines starting with # are comments.\n";

const char* const settingsTable = "settings";
const char* const channelsTable = "channels";
const char* const optionsTable = "option_words";

std::string optionKey(int n) { return "word_" + std::to_string(n); }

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

std::string channelLine(const State& state, int ch) {
    // Each item with its comma is padded to the widest value it takes, so
    // the channels' columns line up.
    auto item = [&](const char* key, const PageField& field, const std::string& text, std::size_t width,
                    bool last = false) {
        std::string value = tomlString(writtenText(field, text)) + (last ? "" : ",");
        return std::string(key) + " = " + (last ? value : aligned(value, width + 1) + " ");
    };
    std::string line = aligned(std::to_string(ch), 2) + " = { ";
    line += item(scanKey, {PageField::scan, 0, ch, 0}, state.scanFlag[ch] != 0 ? "Y" : "N", 3);
    line += item(rxFreqKey, {PageField::frequency, 0, ch, receiveSide}, state.freqText[ch][receiveSide], 10);
    line += item(rxQlKey, {PageField::code, 0, ch, receiveSide}, state.codeText[ch][receiveSide], 7);
    line += item(txFreqKey, {PageField::frequency, 0, ch, transmitSide}, state.freqText[ch][transmitSide], 10);
    line += item(txQlKey, {PageField::code, 0, ch, transmitSide}, state.codeText[ch][transmitSide], 7, true);
    return line + " }\n";
}

// --- reading ----------------------------------------------------------------------

// A TOML string's UTF-8 back into the page's bytes: code points up to FF are
// the bytes the writer wrote for them.
std::optional<std::string> pageBytes(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            unsigned char next = static_cast<unsigned char>(utf8[++i]);
            out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

class Reader {
  public:
    explicit Reader(State& page) : page_(page) {}

    std::vector<Problem> read(const toml::table& root) {
        bool haveSettings = false;
        for (auto&& [key, node] : root) {
            const std::string name(key.str());
            if (name == settingsTable && node.is_table()) {
                haveSettings = true;
                readSettings(*node.as_table(), lineOf(node));
            } else if (name == channelsTable && node.is_table()) {
                readChannels(*node.as_table());
            } else if (name == optionsTable && node.is_table()) {
                readOptions(*node.as_table());
            } else {
                fileProblem(lineOf(node), "unknown key \"" + name + "\": the file has the tables [" + settingsTable +
                                              "], [" + channelsTable + "] and [" + optionsTable + "]");
            }
        }
        if (!haveSettings) fileProblem(0, std::string("the [") + settingsTable + "] table is missing");
        deriveSettingFlags(page_);
        for (FieldProblem& p : checkPageFields(page_)) {
            auto at = lines_.find(key(p.field));
            p.problem.line = at == lines_.end() ? 0 : at->second.line;
            if (at != lines_.end()) p.problem.value = at->second.written;
            problems_.push_back(std::move(p.problem));
        }
        return std::move(problems_);
    }

  private:
    struct Written {
        int line;
        std::string written;
    };

    static std::string key(const PageField& f) { return fieldName(f); }

    void fileProblem(int line, std::string what) { problems_.push_back({"", line, "", "", std::move(what)}); }

    // The text of a string value, or nothing with a problem said.
    std::optional<std::string> text(const toml::node& node, const std::string& field, const std::string& allowed) {
        if (const auto* s = node.as_string()) {
            if (auto bytes = pageBytes(s->get())) return bytes;
            problems_.push_back({"", lineOf(node), field, s->get(), "characters the page cannot show; " + allowed});
            return std::nullopt;
        }
        std::string shown = node.is_table() ? "{...}" : node.is_array() ? "[...]" : "";
        if (shown.empty()) node.visit([&](auto&& v) {
            if constexpr (toml::is_integer<decltype(v)> || toml::is_floating_point<decltype(v)> ||
                          toml::is_boolean<decltype(v)>) {
                std::ostringstream out;
                out << v;
                shown = out.str();
            }
        });
        problems_.push_back({"", lineOf(node), field, shown, "a text in quotes: " + allowed});
        return std::nullopt;
    }

    void place(const PageField& field, const toml::node& node, std::string& target, const std::string& allowed) {
        std::optional<std::string> written = text(node, fieldName(field), allowed);
        if (!written) return;
        lines_[key(field)] = {lineOf(node), *written};
        if (written->size() > fieldWidth(field)) {
            problems_.push_back({"", lineOf(node), fieldName(field), *written,
                                 "at most " + std::to_string(fieldWidth(field)) + " characters: " + allowed});
            return;
        }
        target = canonicalText(field, *written);
    }

    void readSettings(const toml::table& table, int tableLine) {
        std::map<std::string, const toml::node*> given;
        for (auto&& [key, node] : table) given[std::string(key.str())] = &node;
        for (const SettingName& s : settingNames) {
            auto at = given.find(s.key);
            if (at == given.end()) {
                problems_.push_back({"", tableLine, s.key, "", "missing: " + allowedSetting(s.at)});
                continue;
            }
            place({PageField::setting, s.at, 0, 0}, *at->second, page_.leftValue[s.at], allowedSetting(s.at));
            given.erase(at);
        }
        for (auto& [name, node] : given) fileProblem(lineOf(*node), "unknown setting \"" + name + "\"");
    }

    void readChannels(const toml::table& table) {
        for (auto&& [key, node] : table) {
            const std::string name(key.str());
            int ch = 0;
            for (char c : name) ch = c >= '0' && c <= '9' && ch < 100 ? ch * 10 + (c - '0') : 1000;
            if (name.empty() || ch < 1 || ch > channelCount) {
                fileProblem(lineOf(node), "unknown channel \"" + name + "\": channels are 1 to 14");
                continue;
            }
            if (!node.is_table()) {
                fileProblem(lineOf(node), "channel " + name + " is not a table such as { scan = \"N\", " +
                                              rxFreqKey + " = \"146.52\", ... }");
                continue;
            }
            readChannel(ch, *node.as_table());
        }
    }

    void readChannel(int ch, const toml::table& table) {
        for (auto&& [key, node] : table) {
            const std::string name(key.str());
            if (name == scanKey) {
                std::string field = fieldName({PageField::scan, 0, ch, 0});
                if (auto flag = text(node, field, "Y or N")) {
                    if (*flag == "Y" || *flag == "N") page_.scanFlag[ch] = *flag == "Y" ? 1 : 0;
                    else problems_.push_back({"", lineOf(node), field, *flag, "Y or N"});
                }
            } else if (name == rxFreqKey || name == txFreqKey) {
                int side = name == rxFreqKey ? receiveSide : transmitSide;
                place({PageField::frequency, 0, ch, side}, node, page_.freqText[ch][side],
                      "a frequency as 146.52 or 0");
            } else if (name == rxQlKey || name == txQlKey) {
                int side = name == rxQlKey ? receiveSide : transmitSide;
                place({PageField::code, 0, ch, side}, node, page_.codeText[ch][side], allowedCode());
            } else {
                fileProblem(lineOf(node), "unknown key \"" + name + "\" of channel " + std::to_string(ch) +
                                              ": a channel has " + scanKey + ", " + rxFreqKey + ", " + rxQlKey +
                                              ", " + txFreqKey + " and " + txQlKey);
            }
        }
    }

    void readOptions(const toml::table& table) {
        std::map<std::string, const toml::node*> given;
        for (auto&& [key, node] : table) given[std::string(key.str())] = &node;
        for (int n = 1; n <= 4; ++n) {
            auto at = given.find(optionKey(n));
            if (at == given.end()) continue;
            const toml::node& node = *at->second;
            const auto* value = node.as_integer();
            if (!value || value->get() < 0 || value->get() > 0xFFFF) {
                std::string shown;
                if (value) shown = std::to_string(value->get());
                else if (const auto* s = node.as_string()) shown = s->get();
                problems_.push_back({"", lineOf(node), std::string(optionsTable) + "." + optionKey(n), shown,
                                     "a 16-bit word, 0x0000 to 0xFFFF"});
            } else {
                page_.imageMemory[wordAt::firstOption + n - 1] = static_cast<std::uint16_t>(value->get());
            }
            given.erase(at);
        }
        for (auto& [name, node] : given)
            fileProblem(lineOf(*node), "unknown option word \"" + name + "\": they are word_1 to word_4");
    }

    State& page_;
    std::vector<Problem> problems_;
    std::map<std::string, Written> lines_;
};

} // namespace

std::string textFileText(const State& state) {
    std::string out = header;
    out += "\n[";
    out += settingsTable;
    out += "]\n";
    for (const SettingName& s : settingNames)
        out += aligned(s.key, 19) + " = " +
               tomlString(writtenText({PageField::setting, s.at, 0, 0}, state.leftValue[s.at])) + "\n";
    out += "\n# channel: scan (Y in the scan list), RX FREQ, RX QL, TX FREQ, TX QL\n[";
    out += channelsTable;
    out += "]\n";
    for (int ch = 1; ch <= channelCount; ++ch) out += channelLine(state, ch);
    out += "\n[";
    out += optionsTable;
    out += "]\n";
    for (int n = 1; n <= 4; ++n)
        out += optionKey(n) + " = 0x" + hexWordText(state.imageMemory[wordAt::firstOption + n - 1]) + "\n";
    return out;
}

std::vector<Problem> loadTextFile(const std::string& contents, State& page) {
    toml::table root;
    try {
        root = toml::parse(contents);
    } catch (const toml::parse_error& error) {
        return {{"", static_cast<int>(error.source().begin.line), "", "",
                 "not a radio text file: " + std::string(error.description())}};
    }
    for (int ch = 1; ch <= channelCount; ++ch) {
        page.scanFlag[ch] = 0;
        for (int side : {receiveSide, transmitSide}) {
            page.freqText[ch][side] = clearedFreqText;
            page.codeText[ch][side] = clearedCodeText;
        }
    }
    for (int w = wordAt::firstOption; w <= wordAt::lastOption; ++w) page.imageMemory[w] = 0;
    return Reader(page).read(root);
}

void saveTextFile(const State& state, const std::filesystem::path& path) {
    std::string text = textFileText(state);
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace zok
