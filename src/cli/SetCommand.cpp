// set FILE KEY=VALUE...: small changes to a radio file without the full
// screen. The values go through the radio text file's reader, so that each
// is checked by the rules of a file read, and the file is written back whole
// in its own format, or not at all.
#include <CLI/CLI.hpp>
#include <toml++/toml.h>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "formats/ChannelNames.h"
#include "formats/PageFields.h"
#include "formats/RadioFile.h"
#include "formats/TextFile.h"

namespace zok::cli {

namespace {

void declare(CLI::App& set, Invocation& invocation) {
    set.add_option("file", invocation.set.file, "the radio file, rewritten whole in its own format")
        ->required()
        ->type_name("FILE");
    set.add_option("values", invocation.set.assignments,
                   "priority_channel=3, channel.5.rx_freq=146.55, channel.5.tx_ql=D023, channel.7=empty: the "
                   "radio text file's names")
        ->required()
        ->type_name("KEY=VALUE")
        ->check(CLI::Validator(
            [](std::string& text) {
                const auto equals = text.find('=');
                return equals == std::string::npos || equals == 0 ? "KEY=VALUE wanted, not " + text : std::string();
            },
            "KEY=VALUE"));
}

std::string conflicts(const Invocation&, bool) { return ""; }

struct Assignment {
    std::string key;
    std::string value;
    std::string field; // the name problems give it: "priority_channel", "channel 5 rx_freq"
};

const char* const channelKeys[] = {scanKey, rxFreqKey, rxQlKey, txFreqKey, txQlKey, nameKey};

// "channel.5.rx_freq" -> 5 and "rx_freq"; "channel.7" -> 7 and "".
bool channelKey(const std::string& key, int& channel, std::string& field) {
    const std::string prefix = "channel.";
    if (key.rfind(prefix, 0) != 0) return false;
    const std::string rest = key.substr(prefix.size());
    const auto dot = rest.find('.');
    const std::string number = rest.substr(0, dot);
    if (number.empty() || number.size() > 2 || !std::all_of(number.begin(), number.end(), ::isdigit)) return false;
    channel = std::stoi(number);
    if (channel < 1 || channel > 14) return false;
    field = dot == std::string::npos ? "" : rest.substr(dot + 1);
    return field.empty() ||
           std::any_of(std::begin(channelKeys), std::end(channelKeys), [&](const char* k) { return field == k; });
}

bool settingKey(const std::string& key) {
    return std::any_of(settingNames.begin(), settingNames.end(), [&](const SettingName& s) { return key == s.key; });
}

// Puts one value into the text file's table; false with `why` when the key names nothing.
bool apply(toml::table& file, Assignment& a, std::string& why) {
    int channel = 0;
    std::string field;
    if (settingKey(a.key)) {
        if (!file["settings"].is_table()) file.insert_or_assign("settings", toml::table{});
        file["settings"].as_table()->insert_or_assign(a.key, a.value);
        a.field = a.key;
        return true;
    }
    if (channelKey(a.key, channel, field)) {
        if (!file["channels"].is_table()) file.insert_or_assign("channels", toml::table{});
        toml::table& channels = *file["channels"].as_table();
        const std::string number = std::to_string(channel);
        if (field.empty()) {
            if (a.value != "empty") {
                why = "a whole channel takes only \"empty\"";
                return false;
            }
            channels.erase(number);
            return true;
        }
        if (!channels[number].is_table()) channels.insert_or_assign(number, toml::table{});
        channels[number].as_table()->insert_or_assign(field, a.value);
        a.field = "channel " + number + " " + field;
        return true;
    }
    why = "not a setting or a channel field (radio_type ... ent_clr_key_lockout, channel.N.scan, "
          "channel.N.rx_freq, channel.N.rx_ql, channel.N.tx_freq, channel.N.tx_ql, channel.N.name, channel.N=empty)";
    return false;
}

std::string refusal(const std::string& file, const Assignment& a, const std::string& why) {
    return outside(file) + ": " + outside(a.key) + ": \"" + outside(a.value) + "\": " + why;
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
        std::string why;
        int channel = 0;
        std::string field;
        const std::optional<FileFormat> format = formatOf(args.file);
        // A name set in a file that keeps none would be gone at once.
        if (channelKey(a.key, channel, field) && field == nameKey && format && !keepsChannelNames(*format)) {
            run.err << message(refusal(args.file, a,
                                       formatWords(*format) + " keeps no channel names (a .toml, .json or .csv "
                                                              "file does)"));
            refused = true;
        } else if (!apply(file, a, why)) {
            run.err << message(refusal(args.file, a, why));
            refused = true;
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
