// The radio as JSON, for scripts: the same tree as the radio text file
// (settings, channels by number, option words as "0x" texts), in the same
// order. Reading turns the JSON into that tree and checks it the same way;
// JSON keeps no lines, so its problems name none but for a syntax error.
#include "formats/JsonFile.h"

#include <nlohmann/json.hpp>

#include "formats/PageFields.h"
#include "formats/RadioTable.h"
#include "formats/ReplaceFile.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

using Json = nlohmann::ordered_json;

std::string written(const PageField& field, const std::string& text) { return utf8Text(writtenText(field, text)); }

// The JSON as the tree the text file gives, or the first value it cannot
// take (JSON's null has no place in a radio file).
std::unique_ptr<toml::node> treeOf(const nlohmann::json& value, const std::string& path, std::string& unfit) {
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        auto table = std::make_unique<toml::table>();
        for (auto& [key, member] : value.items()) {
            auto node = treeOf(member, path.empty() ? key : path + "." + key, unfit);
            if (!node) return nullptr;
            table->insert(key, std::move(*node));
        }
        return table;
    }
    case nlohmann::json::value_t::array: {
        auto array = std::make_unique<toml::array>();
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto node = treeOf(value[i], path + "[" + std::to_string(i) + "]", unfit);
            if (!node) return nullptr;
            array->push_back(std::move(*node));
        }
        return array;
    }
    case nlohmann::json::value_t::string: return std::make_unique<toml::value<std::string>>(value.get<std::string>());
    case nlohmann::json::value_t::boolean: return std::make_unique<toml::value<bool>>(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return std::make_unique<toml::value<std::int64_t>>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::make_unique<toml::value<double>>(value.get<double>());
        return std::make_unique<toml::value<std::int64_t>>(static_cast<std::int64_t>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: return std::make_unique<toml::value<double>>(value.get<double>());
    default: unfit = path.empty() ? "the file" : path; return nullptr;
    }
}

int lineAtByte(const std::string& contents, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < contents.size(); ++i)
        if (contents[i] == '\n') ++line;
    return line;
}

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
        channels[std::to_string(ch)] = std::move(channel);
    }
    Json options = Json::object();
    for (int n = 1; n <= 4; ++n)
        options[optionKey(n)] = "0x" + hexWordText(page.imageMemory[wordAt::firstOption + n - 1]);
    Json root = Json::object();
    root[settingsTable] = std::move(settings);
    root[channelsTable] = std::move(channels);
    root[optionsTable] = std::move(options);
    // ASCII only: a page byte above 7F is written as its \u escape.
    return root.dump(2, ' ', true) + "\n";
}

std::vector<Problem> loadJsonFile(const std::string& contents, Page& page) {
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(contents);
    } catch (const nlohmann::json::parse_error& error) {
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> what follows the place.
        std::size_t colon = what.find(": ");
        return {{"", lineAtByte(contents, error.byte == 0 ? 0 : error.byte - 1), "", "",
                 "not a JSON radio file: " + (colon == std::string::npos ? what : what.substr(colon + 2))}};
    }
    if (!value.is_object()) return {{"", 0, "", "", "not a JSON radio file: it is not an object"}};
    std::string unfit;
    std::unique_ptr<toml::node> tree = treeOf(value, "", unfit);
    if (!tree) return {{"", 0, "", "", "not a JSON radio file: " + unfit + " is null"}};
    return loadRadioTable(*tree->as_table(), page);
}

void saveJsonFile(const Page& page, const std::filesystem::path& path) {
    std::string text = jsonFileText(page);
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace zok
