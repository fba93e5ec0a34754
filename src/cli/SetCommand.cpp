// set FILE KEY=VALUE...: small changes to a radio file without the full
// screen. The values go through the radio text file's reader, so that each
// is checked by the rules of a file read, and the file is written back whole
// in its own format, or not at all.
#include <toml++/toml.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "core/Expected.h"
#include "formats/ChannelNames.h"
#include "formats/PageFields.h"
#include "formats/RadioFile.h"
#include "formats/TextFile.h"

namespace zok::cli {

namespace {

void declare(OptionDeclarations& set, Invocation& invocation) {
    set.option("file", invocation.set.file, "the radio file, rewritten whole in its own format")
        .required()
        .typeName("FILE");
    set.option("values", invocation.set.assignments,
               "priority_channel=3, channel.5.rx_freq=146.55, channel.5.tx_ql=D023, channel.7=empty: the "
               "radio text file's names")
        .required()
        .typeName("KEY=VALUE")
        .check(
            [](const std::string& text) {
                const auto equals = text.find('=');
                return equals == std::string::npos || equals == 0 ? "KEY=VALUE wanted, not " + text : std::string();
            },
            "KEY=VALUE");
}

std::string conflicts(const Invocation&, bool) { return ""; }

struct Assignment {
    std::string key;
    std::string value;
    std::string field; // the name problems give it: "priority_channel", "channel 5 rx_freq"
};

const char* const channelKeys[] = {scanKey, rxFreqKey, rxQlKey, txFreqKey, txQlKey, nameKey};

// A key of one channel: its number and its field ("" for the whole channel).
struct ChannelKey {
    int channel = 0;
    std::string field;
};

// "channel.5.rx_freq" -> 5 and "rx_freq"; "channel.7" -> 7 and ""; nothing
// for a key that names no channel's field.
std::optional<ChannelKey> channelKey(const std::string& key) {
    const std::string prefix = "channel.";
    if (key.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = key.substr(prefix.size());
    const auto dot = rest.find('.');
    const std::string number = rest.substr(0, dot);
    if (number.empty() || number.size() > 2 || !std::all_of(number.begin(), number.end(), ::isdigit))
        return std::nullopt;
    ChannelKey named{std::stoi(number), dot == std::string::npos ? "" : rest.substr(dot + 1)};
    if (named.channel < 1 || named.channel > 14) return std::nullopt;
    if (!named.field.empty() &&
        std::none_of(std::begin(channelKeys), std::end(channelKeys), [&](const char* k) { return named.field == k; }))
        return std::nullopt;
    return named;
}

bool settingKey(const std::string& key) {
    return std::any_of(settingNames.begin(), settingNames.end(), [&](const SettingName& s) { return key == s.key; });
}

// Puts one value into the text file's table. The name the problems give
// the value ("priority_channel", "channel 5 rx_freq"; empty for a channel
// emptied), or why the key names nothing it may set.
Expected<std::string, std::string> apply(toml::table& file, const Assignment& a) {
    if (settingKey(a.key)) {
        if (!file["settings"].is_table()) file.insert_or_assign("settings", toml::table{});
        file["settings"].as_table()->insert_or_assign(a.key, a.value);
        return a.key;
    }
    if (const std::optional<ChannelKey> named = channelKey(a.key)) {
        if (!file["channels"].is_table()) file.insert_or_assign("channels", toml::table{});
        toml::table& channels = *file["channels"].as_table();
        const std::string number = std::to_string(named->channel);
        if (named->field.empty()) {
            if (a.value != "empty") return unexpected(std::string("a whole channel takes only \"empty\""));
            channels.erase(number);
            return std::string();
        }
        if (!channels[number].is_table()) channels.insert_or_assign(number, toml::table{});
        channels[number].as_table()->insert_or_assign(named->field, a.value);
        return "channel " + number + " " + named->field;
    }
    return unexpected(
        std::string("not a setting or a channel field (radio_type ... ent_clr_key_lockout, channel.N.scan, "
                    "channel.N.rx_freq, channel.N.rx_ql, channel.N.tx_freq, channel.N.tx_ql, channel.N.name, "
                    "channel.N=empty)"));
}

std::string refusal(const std::string& file, const Assignment& a, const std::string& reason) {
    return outside(file) + ": " + outside(a.key) + ": \"" + outside(a.value) + "\": " + reason;
}

} // namespace

int setCommand(const Invocation& invocation, const Platform&, Run& run) {
    const SetArgs& args = invocation.set;
    // A CSV file keeps the channels alone: a setting put into it would be lost as it is written.
    if (formatOf(args.file) == FileFormat::csv) {
        bool refused = false;
        for (const std::string& text : args.assignments) {
            const std::string key = text.substr(0, text.find('='));
            if (!settingKey(key)) continue;
            run.err << message(outside(args.file) + ": " + outside(key) +
                               ": a channel list keeps channels only; set it in a radio file (.toml, .json, .FIL)");
            refused = true;
        }
        if (refused) return exitFailed;
    }
    std::optional<Page> page = loadAndTell(args.file, defaultPage(), run.err);
    if (!page) return exitFailed;

    toml::table file;
    try {
        file = toml::parse(textFileText(*page));
    } catch (const toml::parse_error& e) {
        run.err << message(outside(args.file) + ": the page cannot be taken apart: " + std::string(e.what()));
        return exitFailed;
    }
    std::vector<Assignment> assignments;
    bool refused = false;
    for (const std::string& text : args.assignments) {
        const auto equals = text.find('=');
        Assignment a{text.substr(0, equals), text.substr(equals + 1), ""};
        const std::optional<FileFormat> format = formatOf(args.file);
        const std::optional<ChannelKey> named = channelKey(a.key);
        // A name set in a file that keeps none would be gone at once.
        if (named && named->field == nameKey && format && !keepsChannelNames(*format)) {
            run.err << message(refusal(args.file, a,
                                       formatWords(*format) + " keeps no channel names (a .toml, .json or .csv "
                                                              "file does)"));
            refused = true;
        } else if (const Expected<std::string, std::string> field = apply(file, a); !field) {
            run.err << message(refusal(args.file, a, field.error()));
            refused = true;
        } else {
            a.field = *field;
        }
        assignments.push_back(a);
    }
    if (refused) return exitFailed;

    std::ostringstream text;
    text << file;
    Page changed = defaultPage();
    std::vector<Problem> problems = loadTextFile(text.str(), changed);
    for (const Problem& problem : problems) {
        auto a = std::find_if(assignments.begin(), assignments.end(),
                              [&](const Assignment& x) { return !x.field.empty() && x.field == problem.field; });
        // A warning of a value not set here was told as the file was read.
        if (a == assignments.end() && problem.warning) continue;
        Problem unplaced = problem;
        unplaced.file = args.file;
        unplaced.line = 0; // the lines of the text put together here mean nothing to the user
        run.err << message(a != assignments.end() ? refusal(args.file, *a, problem.allowed) : problemText(unplaced));
    }
    if (anyProblem(problems)) {
        run.err << message(outside(args.file) + ": nothing was changed");
        return exitFailed;
    }
    if (!saveAndTell(changed, args.file, run.err)) return exitFailed;
    return exitDone;
}

extern const CommandEntry setEntry;
const CommandEntry setEntry{"set", "change settings or channels of a radio file in place, KEY=VALUE each", declare,
                            conflicts, setCommand};

} // namespace zok::cli
