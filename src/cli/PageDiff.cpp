/*
 * Turns the changes between two pages into text: differenceLines gives a line for each change, in
 * the order received, and changeSummary one line of counts by kind. Both only word the list they
 * are given; the comparing and the counting by kind are done in programming.
 */
#include "cli/PageDiff.h"

#include "core/Printable.h"

namespace zok::cli {

namespace {

std::string shown(const programming::PageChange& change, const std::string& value) {
    if (!change.quoted) return value;
    // A name comes from a file and may hold any character; a text is the field's own.
    return "\"" + (change.kind == programming::ChangeKind::channelName ? printableQuoted(value) : value) + "\"";
}

// Adds a plain "s" unless the count is 1, so `what` must be a noun that takes one: "1 word", "2
// words".
std::string counted(int count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

} // namespace

std::vector<std::string> differenceLines(const std::vector<programming::PageChange>& changes) {
    std::vector<std::string> lines;
    for (const programming::PageChange& change : changes)
        lines.push_back(change.field + ": " + shown(change, change.before) + " -> " + shown(change, change.after));
    return lines;
}

std::string changeSummary(const std::vector<programming::PageChange>& changes) {
    const programming::ChangeCount count = programming::countChanges(changes);
    if (count.total() == 0) return "no change";
    std::string parts;
    const auto part = [&parts](int n, const std::string& what) {
        // Kinds with no change are left out. One setting and two words give "1 setting, 2 words",
        // with no comma in front as the first part finds `parts` empty.
        if (n > 0) parts += (parts.empty() ? "" : ", ") + counted(n, what);
    };
    part(count.settings, "setting");
    part(count.channelFields, "channel field");
    part(count.optionWords, "option word");
    part(count.words, "word");
    return counted(count.total(), "change") + ": " + parts;
}

} // namespace zok::cli
