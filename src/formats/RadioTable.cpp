/*
 * Fills a page from a parsed TOML tree and collects the problems found on the way. loadRadioTable
 * empties the channels and option words, then a Reader walks the root tables and puts each
 * accepted text into its page field. Once the whole tree is read, the setting flags are derived
 * and checkPageFields judges the page, so the value rules are applied to the finished page and not
 * key by key. The Reader remembers by field name where a value stood and which fields were already
 * refused, which gives those later problems a line and keeps one bad value from being told twice.
 */
#include "formats/RadioTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "formats/ChannelNames.h"
#include "formats/ImageFile.h"
#include "formats/PageFields.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

std::string optionKey(int n) { return "word_" + std::to_string(n); }

// Bytes from 0x80 up become two: the top two bits go into the lead byte and the low six into the
// second. 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string utf8Text(std::string_view pageText) {
    std::string out;
    for (unsigned char c : pageText) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> pageBytes(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // C2 and C3 are the lead bytes of the code points 80 to FF; a higher lead means a
        // character that does not fit one byte. A lead with nothing after it is refused before the
        // next byte is read.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
        unsigned char next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // The lead's low two bits return to the top: C3 A9 gives 0xC0 | 0x29 = 0xE9.
        out += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
    }
    return out;
}

namespace {

int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// A value as the file wrote it, for a problem line: a text as it is, a table
// or an array by its brackets, any other value (a number, a date, a time) as
// TOML writes it (an integer in decimal).
std::string shownValue(const toml::node& node) {
    if (const auto* s = node.as_string()) return s->get();
    if (node.is_table()) return "{...}";
    if (node.is_array()) return "[...]";
    if (const auto* i = node.as_integer()) return std::to_string(i->get()); // in decimal, however written
    std::ostringstream out;
    node.visit([&](auto&& v) {
        // Tables and arrays have returned above; the compile-time test is there because the
        // visitor is instantiated for those kinds too.
        if constexpr (!toml::is_table<decltype(v)> && !toml::is_array<decltype(v)>) out << v;
    });
    return out.str();
}

// Good for one read: the problems are moved out at its end. It holds a reference, so the page must
// outlive it.
class Reader {
  public:
    explicit Reader(Page& page) : page_(page) {}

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
            } else if (name == settingsTable || name == channelsTable || name == optionsTable) {
                // The right name with a value of another kind.
                problems_.push_back({"", lineOf(node), name, shownValue(node), "a table"});
                // A settings key of the wrong kind has been told already, so it is not also called
                // missing.
                if (name == settingsTable) haveSettings = true;
            } else {
                fileProblem(lineOf(node), "unknown key \"" + name + "\": a radio file holds the tables " +
                                              settingsTable + ", " + channelsTable + " and " + optionsTable);
            }
        }
        // Of the three tables this one is required. Without the others the channels stay empty and
        // the option words 0.
        if (!haveSettings) fileProblem(0, std::string("the table ") + settingsTable + " is missing");
        // Must come after the walk, which sets the texts the flags are derived from, and before
        // the check, so that the check meets flags that agree with the new texts.
        deriveSettingFlags(page_);
        for (FieldProblem& p : checkPageFields(page_)) {
            if (reported_.count(key(p.field))) continue;
            auto at = lines_.find(key(p.field));
            // A field the file did not give has no line and keeps the value the check reported.
            // One it did give is shown as written, since the page holds its canonical text, which
            // may look different.
            p.problem.line = at == lines_.end() ? 0 : at->second.line;
            if (at != lines_.end()) p.problem.value = at->second.written;
            problems_.push_back(std::move(p.problem));
        }
        // A name labels a channel in use; on an empty one it would label nothing.
        for (const auto& [ch, line] : nameLines_)
            if (!channelInUse(page_, ch))
                problems_.push_back(
                    {"", line, channelNameField(ch), page_.channelName[ch], allowedNameOnEmptyChannel()});
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return std::move(problems_);
    }

  private:
    // Where a value stood and its text, in page bytes, before it was made canonical.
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
        problems_.push_back({"", lineOf(node), field, shownValue(node), "a text in quotes: " + allowed});
        return std::nullopt;
    }

    // Marks the field as refused first and takes the mark back only at the end, so both early
    // returns leave it marked and the target unchanged. The width is measured on the plain form,
    // not on the text as written.
    void place(const PageField& field, const toml::node& node, std::string& target, const std::string& allowed) {
        std::optional<std::string> written = text(node, fieldName(field), allowed);
        // A value already refused is not checked again in the field's old text.
        reported_.insert(key(field));
        if (!written) return;
        // Noted before the width test, but used only if the final check finds fault with a value
        // that was placed.
        lines_[key(field)] = {lineOf(node), *written};
        const std::string plain = plainWritten(field, *written);
        if (plain.size() > fieldWidth(field)) {
            problems_.push_back({"", lineOf(node), fieldName(field), *written,
                                 "at most " + std::to_string(fieldWidth(field)) + " characters: " + allowed});
            return;
        }
        target = canonicalText(field, plain);
        reported_.erase(key(field));
    }

    void readSettings(const toml::table& table, int tableLine) {
        // Each known setting is taken out of this map as it is handled, so what remains at the end
        // is unknown. The pointers lead into the tree, which is not changed meanwhile.
        std::map<std::string, const toml::node*> given;
        for (auto&& [key, node] : table) given[std::string(key.str())] = &node;
        for (const SettingName& s : settingNames) {
            auto at = given.find(s.key);
            if (at == given.end()) {
                fileProblem(tableLine, std::string("the setting ") + s.key + " is missing: " + allowedSetting(s.at));
                // The page still has the setting it came with; the mark keeps that old text from
                // being reported as the file's.
                reported_.insert(key({PageField::setting, s.at, 0, 0}));
                continue;
            }
            place({PageField::setting, s.at, 0, 0}, *at->second, page_.settingText[s.at], allowedSetting(s.at));
            given.erase(at);
        }
        for (auto& [name, node] : given) fileProblem(lineOf(*node), "unknown setting \"" + name + "\"");
    }

    void readChannels(const toml::table& table) {
        for (auto&& [key, node] : table) {
            const std::string name(key.str());
            int ch = 0;
            // Anything but a digit, or a digit after the number has reached 100, gives 1000, and
            // 1000 stays to the end, so a long name cannot overflow. "14" goes 1, 14; "1x2" goes
            // 1, 1000, 1000 and is refused. Leading zeros pass: "07" is channel 7.
            for (char c : name) ch = c >= '0' && c <= '9' && ch < 100 ? ch * 10 + (c - '0') : 1000;
            if (name.empty() || ch < 1 || ch > channelCount) {
                fileProblem(lineOf(node), "unknown channel \"" + name + "\": channels are 1 to 14");
                continue;
            }
            if (!node.is_table()) {
                fileProblem(lineOf(node), "channel " + name + " is not a table such as { scan = \"N\", " + rxFreqKey +
                                              " = \"146.52\", ... }");
                continue;
            }
            readChannel(ch, *node.as_table());
        }
    }

    // No key is required here: a field the table leaves out keeps the cleared value from
    // loadRadioTable.
    void readChannel(int ch, const toml::table& table) {
        for (auto&& [key, node] : table) {
            const std::string name(key.str());
            if (name == scanKey) {
                std::string field = fieldName({PageField::scan, 0, ch, 0});
                // The flag is stored as a number, so it does not go through place; a refused one
                // leaves the 0 set beforehand.
                if (auto flag = text(node, field, "Y or N")) {
                    if (*flag == "Y" || *flag == "N" || *flag == "y" || *flag == "n")
                        page_.scanFlag[ch] = *flag == "Y" || *flag == "y" ? 1 : 0;
                    else
                        problems_.push_back({"", lineOf(node), field, *flag, "Y or N"});
                }
            } else if (name == rxFreqKey || name == txFreqKey) {
                int side = name == rxFreqKey ? receiveSide : transmitSide;
                place({PageField::frequency, 0, ch, side}, node, page_.freqText[ch][side],
                      "a frequency as 146.52 or 0");
            } else if (name == rxQlKey || name == txQlKey) {
                int side = name == rxQlKey ? receiveSide : transmitSide;
                place({PageField::code, 0, ch, side}, node, page_.codeText[ch][side], allowedCode());
            } else if (name == nameKey) {
                readName(ch, node);
            } else {
                fileProblem(lineOf(node), "unknown key \"" + name + "\" of channel " + std::to_string(ch) +
                                              ": a channel has " + scanKey + ", " + rxFreqKey + ", " + rxQlKey + ", " +
                                              txFreqKey + ", " + txQlKey + " and " + nameKey);
            }
        }
    }

    // A channel's name: any text that shows what it holds, kept as written
    // (cut, with a warning, when it is too long); an empty one is no name.
    void readName(int ch, const toml::node& node) {
        const std::string field = channelNameField(ch);
        const auto* s = node.as_string();
        if (!s) {
            problems_.push_back(
                {"", lineOf(node), field, shownValue(node), "a text in quotes: " + allowedChannelName()});
            return;
        }
        const std::string& name = s->get();
        // Returns before the line is noted, so an empty name on an empty channel is no problem.
        if (name.empty()) return;
        // The name is judged and stored in the file's UTF-8, without the conversion to page bytes
        // that the other texts get.
        switch (channelNameVerdict(name)) {
        case NameVerdict::refused: problems_.push_back({"", lineOf(node), field, name, allowedChannelName()}); return;
        case NameVerdict::tooLong: {
            Problem cut{"", lineOf(node), field, name, longChannelName(name)};
            cut.warning = true;
            problems_.push_back(std::move(cut));
            page_.channelName[ch] = cutChannelName(name);
            break;
        }
        case NameVerdict::fine: page_.channelName[ch] = name; break;
        }
        // Reached only when a name was stored, whole or cut. Whether its channel is in use is
        // decided after the walk, as the channel's frequencies may not have been read yet.
        nameLines_[ch] = lineOf(node);
    }

    // An integer, or (as JSON writes it) a text of "0x" and hexadecimal digits.
    static std::optional<long long> optionWord(const toml::node& node) {
        // Stays -1 for a node that is neither an integer nor a text, which the range test at the
        // end then refuses.
        long long value = -1;
        if (const auto* i = node.as_integer()) {
            value = i->get();
        } else if (const auto* t = node.as_string()) {
            const std::string& text = t->get();
            // Three to six characters allow one to four digits, so a text cannot exceed 0xFFFF.
            // "0x1F" gives 1, then 1 * 16 + 15 = 31. The x must be a small letter.
            if (text.size() < 3 || text.size() > 6 || text[0] != '0' || text[1] != 'x') return std::nullopt;
            value = 0;
            for (char c : text.substr(2)) {
                int digit = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                   : -1;
                if (digit < 0) return std::nullopt;
                value = value * 16 + digit;
            }
        }
        if (value < 0 || value > 0xFFFF) return std::nullopt;
        return value;
    }

    void readOptions(const toml::table& table) {
        std::map<std::string, const toml::node*> given;
        for (auto&& [key, node] : table) given[std::string(key.str())] = &node;
        for (int n = 1; n <= 4; ++n) {
            auto at = given.find(optionKey(n));
            if (at == given.end()) continue;
            const toml::node& node = *at->second;
            std::optional<long long> word = optionWord(node);
            if (!word) {
                problems_.push_back({"", lineOf(node), std::string(optionsTable) + "." + optionKey(n), shownValue(node),
                                     "a 16-bit word, 0x0000 to 0xFFFF"});
            } else {
                // The four words lie one after another, word_1 at firstOption and word_4 three
                // further on. The cast loses nothing because optionWord has limited the range.
                page_.imageMemory[wordAt::firstOption + n - 1] = static_cast<std::uint16_t>(*word);
            }
            given.erase(at);
        }
        for (auto& [name, node] : given)
            fileProblem(lineOf(*node), "unknown option word \"" + name + "\": they are word_1 to word_4");
    }

    Page& page_;
    std::vector<Problem> problems_;
    // By field name, the values that could be read as page text.
    std::map<std::string, Written> lines_;
    // By field name, the fields whose page text is not the file's because the value was refused or
    // missing.
    std::set<std::string> reported_;
    std::map<int, int> nameLines_; // the line of each channel's name
};

} // namespace

// The page is changed while the tree is read, so after a problem it may hold a mixture of old and
// new values.
std::vector<Problem> loadRadioTable(const toml::table& root, Page& page) {
    // Channels count from 1 in the page's arrays. The settings are not cleared, since the file
    // must give them all.
    for (int ch = 1; ch <= channelCount; ++ch) {
        page.scanFlag[ch] = 0;
        page.channelName[ch].clear();
        for (int side : {receiveSide, transmitSide}) {
            page.freqText[ch][side] = clearedFreqText;
            page.codeText[ch][side] = clearedCodeText;
        }
    }
    for (int w = wordAt::firstOption; w <= wordAt::lastOption; ++w) page.imageMemory[w] = 0;
    return Reader(page).read(root);
}

} // namespace zok
