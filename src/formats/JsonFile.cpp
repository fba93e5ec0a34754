// The radio as JSON, for scripts: the same tree as the radio text file
// (settings, channels by number, option words as "0x" texts), in the same
// order. Reading turns the JSON into that tree and checks it the same way;
// JSON keeps no lines, so its problems name none but for a syntax error.
#include "formats/JsonFile.h"

#include <nlohmann/json.hpp>

#include "formats/ChannelNames.h"
#include "formats/PageFields.h"
#include "formats/RadioTable.h"
#include "formats/ReplaceFile.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

using Json = nlohmann::ordered_json;

std::string written(const PageField& field, const std::string& text) { return utf8Text(writtenText(field, text)); }

// A radio file is three levels deep (settings, channels, a channel's
// values); this bound leaves room for a wrong value of any shape to be named
// as such, and keeps a crafted file from nesting without end.
constexpr std::size_t deepestNesting = 16;

int lineAtByte(const std::string& contents, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < contents.size(); ++i)
        if (contents[i] == '\n') ++line;
    return line;
}

// Builds the tree the text file gives straight from the parser's events, one
// level at a time, so that no depth of the file reaches the stack. The first
// thing that has no place in a radio file (a null, a nesting too deep, a
// number too large, a key given twice) ends the reading as a problem.
class TreeBuilder {
  public:
    explicit TreeBuilder(const std::string& contents) : contents_(contents) {}

    std::unique_ptr<toml::node> root;
    std::vector<Problem> problems;

    bool null() { return refuse(path() + " is null"); }
    bool boolean(bool value) { return add(std::make_unique<toml::value<bool>>(value)); }
    bool number_integer(std::int64_t value) { return add(std::make_unique<toml::value<std::int64_t>>(value)); }
    bool number_unsigned(std::uint64_t value) {
        if (value > static_cast<std::uint64_t>(INT64_MAX))
            return add(std::make_unique<toml::value<double>>(static_cast<double>(value)));
        return add(std::make_unique<toml::value<std::int64_t>>(static_cast<std::int64_t>(value)));
    }
    bool number_float(double value, const std::string&) { return add(std::make_unique<toml::value<double>>(value)); }
    bool string(std::string& value) { return add(std::make_unique<toml::value<std::string>>(value)); }
    bool binary(nlohmann::json::binary_t&) { return refuse(path() + " is binary data"); }

    bool start_object(std::size_t) { return open(std::make_unique<toml::table>()); }
    bool start_array(std::size_t) { return open(std::make_unique<toml::array>()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Level& level = levels_.back();
        if (level.node->as_table()->contains(name)) {
            level.key = name;
            return refuse("the key \"" + path() + "\" is given twice");
        }
        level.key = name;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& error) {
        if (error.id == 406) {
            // A number beyond what a double holds (1e999999, or 400 digits).
            problems.push_back({"", lineAtByte(contents_, position == 0 ? 0 : position - 1),
                                levels_.empty() ? std::string("the file") : path(), token,
                                "a number far beyond any value of a radio file"});
            return false;
        }
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> what follows the place.
        std::size_t colon = what.find(": ");
        problems.push_back({"", lineAtByte(contents_, position == 0 ? 0 : position - 1), "", "",
                            "not a JSON radio file: " + (colon == std::string::npos ? what : what.substr(colon + 2))});
        return false;
    }

  private:
    struct Level {
        std::unique_ptr<toml::node> node; // a table or an array
        std::string key;                  // in a table: the key of the value being read
    };

    // "settings.radio_type", "channels.3.rx_freq", "settings[2]".
    std::string path() const {
        std::string out;
        for (const Level& level : levels_) {
            if (const auto* array = level.node->as_array())
                out += "[" + std::to_string(array->size()) + "]";
            else if (!level.key.empty())
                out += (out.empty() ? "" : ".") + level.key;
        }
        return out.empty() ? "the file" : out;
    }

    bool refuse(std::string what) {
        problems.push_back({"", 0, "", "", "not a JSON radio file: " + std::move(what)});
        return false;
    }

    bool add(std::unique_ptr<toml::node> node) {
        if (levels_.empty()) {
            root = std::move(node);
            return true;
        }
        Level& level = levels_.back();
        if (auto* array = level.node->as_array()) {
            array->push_back(std::move(*node));
        } else {
            level.node->as_table()->insert(level.key, std::move(*node));
        }
        return true;
    }

    bool open(std::unique_ptr<toml::node> node) {
        if (levels_.size() >= deepestNesting)
            return refuse("values nested deeper than " + std::to_string(deepestNesting) + " levels at " + path() +
                          "; a radio file has 3");
        levels_.push_back({std::move(node), ""});
        return true;
    }

    bool close() {
        std::unique_ptr<toml::node> done = std::move(levels_.back().node);
        levels_.pop_back();
        return add(std::move(done));
    }

    const std::string& contents_;
    std::vector<Level> levels_;
};

} // namespace

std::string jsonFileText(const Page& page) {
    Json settings = Json::object();
    for (const SettingName& s : settingNames)
        settings[s.key] = written({PageField::setting, s.at, 0, 0}, page.settingText[s.at]);
    Json channels = Json::object();
    for (int ch = 1; ch <= channelCount; ++ch) {
        Json channel = Json::object();
        channel[scanKey] = page.scanFlag[ch] != 0 ? "Y" : "N";
        channel[rxFreqKey] = written({PageField::frequency, 0, ch, receiveSide}, page.freqText[ch][receiveSide]);
        channel[rxQlKey] = written({PageField::code, 0, ch, receiveSide}, page.codeText[ch][receiveSide]);
        channel[txFreqKey] = written({PageField::frequency, 0, ch, transmitSide}, page.freqText[ch][transmitSide]);
        channel[txQlKey] = written({PageField::code, 0, ch, transmitSide}, page.codeText[ch][transmitSide]);
        if (!page.channelName[ch].empty()) channel[nameKey] = page.channelName[ch];
        channels[std::to_string(ch)] = std::move(channel);
    }
    Json options = Json::object();
    for (int n = 1; n <= 4; ++n)
        options[optionKey(n)] = "0x" + hexWordText(page.imageMemory[wordAt::firstOption + n - 1]);
    Json root = Json::object();
    root[settingsTable] = std::move(settings);
    root[channelsTable] = std::move(channels);
    root[optionsTable] = std::move(options);
    // ASCII only: a page byte above 7F is written as its \u escape, and so is
    // every character of a name beyond ASCII (a name is UTF-8; one that is
    // not, which no reader gives, has its bad bytes replaced rather than
    // failing the whole file).
    return root.dump(2, ' ', true, Json::error_handler_t::replace) + "\n";
}

std::vector<Problem> loadJsonFile(const std::string& contents, Page& page) {
    TreeBuilder builder(contents);
    nlohmann::json::sax_parse(contents, &builder);
    if (!builder.problems.empty()) return std::move(builder.problems);
    if (!builder.root || !builder.root->is_table())
        return {{"", 0, "", "", "not a JSON radio file: it is not an object"}};
    return loadRadioTable(*builder.root->as_table(), page);
}

void saveJsonFile(const Page& page, const std::filesystem::path& path) {
    std::string text = jsonFileText(page);
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace zok
