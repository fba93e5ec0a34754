#include "programming/WritePlan.h"

#include <algorithm>

#include "formats/ChannelNames.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "programming/Backup.h"
#include "radio/Wire.h"

namespace zok::programming {

namespace {

// What of a page a radio of `parameterByte`'s shape cannot hold: the
// channels beyond its own that are in use, and a priority channel beyond them.
struct Unfit {
    std::vector<int> channels;
    int priorityChannel = 0;
    bool any() const { return !channels.empty() || priorityChannel != 0; }
    std::string text() const {
        std::string out;
        if (!channels.empty()) {
            std::string list;
            for (std::size_t i = 0; i < channels.size();) {
                std::size_t j = i;
                while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
                list += (list.empty() ? "" : ", ") + std::to_string(channels[i]) +
                        (j > i ? "-" + std::to_string(channels[j]) : "");
                i = j + 1;
            }
            out = std::string(channels.size() == 1 ? "channel " : "channels ") + list;
        }
        if (priorityChannel != 0)
            out += (out.empty() ? "" : " and ") + std::string("priority channel ") + std::to_string(priorityChannel);
        return out;
    }
    // What fitting does with it on a 2-channel radio: the channels beyond 2
    // are left out; a priority channel above 2 is in the settings word and
    // goes to the radio as the file has it.
    std::string fitted() const {
        Unfit beyond = *this;
        beyond.priorityChannel = 0;
        std::string out = beyond.any() ? beyond.text() + " left out" : "";
        if (priorityChannel != 0)
            out += (out.empty() ? "" : ", ") + std::string("priority channel ") + std::to_string(priorityChannel) +
                   " written as it is";
        return out.empty() ? "" : out + " (the radio has 2 channels)";
    }
};

Unfit unfitFor(const Page& page, int parameterByte) {
    Unfit unfit;
    if (wire::wordCount(parameterByte) == imageWords) return unfit;
    for (int ch = 3; ch <= channelCount; ++ch)
        if (channelInUse(page, ch)) unfit.channels.push_back(ch);
    // A priority channel above 2 is what a plan for a 14-channel radio may
    // name; a file of a 2-channel radio that holds one gives it back as read.
    const int priority = priorityChannelBits(page.settingText[valueAt::priorityChannel]) + 1;
    if (priority > 2 && page.channelCountFlag == ChannelCount::fourteen) unfit.priorityChannel = priority;
    return unfit;
}

std::string unfitRefusal(const std::string& file, const Unfit& unfit) {
    return "the radio has 2 channels but " + file + " uses " + unfit.text() +
           " (--fit-channels writes channels 1 and 2 alone) - nothing was written";
}

// What a channel list's channels go onto when each radio is its own base:
// its load says "channels 3-13 kept from the radio".
const std::string ownBase = "the radio";

// The list loaded onto `radio`, with what the load noted.
LoadResult listOnto(const WritePlan& plan, const Page& radio, bool skipUnfit) {
    LoadOptions options;
    options.renumber = plan.renumber;
    options.skipUnfit = skipUnfit;
    options.baseName = ownBase;
    if (!plan.loadList) return {radio, {{plan.fileName, 0, "", "", "holds no channel list"}}};
    return plan.loadList(radio, options);
}

// A channel list on the programming a radio holds: its channels as the list
// says, every other word as the radio had it (settings, ID, option words,
// QUIETLINK, and the words of the channels the list leaves alone). Rows for
// channels a 2-channel radio does not have refuse it, as a plan that uses
// them does, unless fitting leaves them out.
Expected<RadioPlan, Failure> channelsOnto(const WritePlan& plan, const Page& radio) {
    RadioPlan planned;
    LoadResult loaded = listOnto(plan, radio, false);
    if (!loaded.ok() && radio.channelCountFlag == ChannelCount::two) {
        // The list as a 14-channel radio would take it: when it fits that
        // one, only its channels beyond 2 kept it off this radio.
        Page wider = radio;
        wider.channelCountFlag = ChannelCount::fourteen;
        for (int ch = 3; ch <= channelCount; ++ch)
            for (int side : {receiveSide, transmitSide}) {
                wider.freqText[ch][side] = clearedFreqText;
                wider.codeText[ch][side] = clearedCodeText;
            }
        const LoadResult wide = listOnto(plan, wider, false);
        Unfit unfit;
        if (wide.ok())
            for (int ch = 3; ch <= channelCount; ++ch)
                if (channelInUse(wide.page, ch)) unfit.channels.push_back(ch);
        if (unfit.any()) {
            if (!plan.fitChannels)
                return unexpected(refusedBecause(unfitRefusal(plan.fileName, unfit), Phase::reading));
            planned.leftOut = unfit.fitted();
            loaded = listOnto(plan, radio, true);
        }
    }
    if (!loaded.ok()) {
        int problems = 0;
        std::string first;
        for (const Problem& p : loaded.problems)
            if (!p.warning && problems++ == 0) first = problemText(p);
        return unexpected(refusedBecause("the channel list does not fit this radio: " + first +
                                             (problems > 1 ? " (and " + std::to_string(problems - 1) + " more)" : "") +
                                             "; nothing was written",
                                         Phase::reading));
    }
    planned.keptNote = loaded.keptNote;
    Page page = loaded.page;
    const bool quietLink = plan.quietLink || scanBits::quietLink.of(radio.imageMemory[wordAt::scan]) != 0;
    const auto encoded = encodedImage(page, quietLink);
    page.imageMemory = radio.imageMemory;
    unsigned scanMask = 0;
    for (int ch = 1; ch <= channelsOf(radio.channelCountFlag); ++ch) scanMask |= scanBits::scanFlag(ch).mask();
    page.imageMemory[wordAt::scan] =
        static_cast<std::uint16_t>((radio.imageMemory[wordAt::scan] & ~scanMask) | (encoded[wordAt::scan] & scanMask));
    if (plan.quietLink) page.imageMemory[wordAt::scan] |= static_cast<std::uint16_t>(scanBits::quietLink.mask());
    for (int ch = 1; ch <= channelsOf(radio.channelCountFlag); ++ch)
        for (int side : {receiveSide, transmitSide}) {
            const auto f = static_cast<std::size_t>(frequencyWordAt(ch, side));
            const auto c = static_cast<std::size_t>(codeWordAt(ch, side));
            if (page.freqText[ch][side] != radio.freqText[ch][side]) page.imageMemory[f] = encoded[f];
            if (page.codeText[ch][side] != radio.codeText[ch][side]) page.imageMemory[c] = encoded[c];
        }
    planned.page = std::move(page);
    return planned;
}

std::string radioShape(int parameterByte) {
    return wire::wordCount(parameterByte) == imageWords ? "14 channels" : "2 channels";
}

} // namespace

Page emptyRadio(Band band) {
    Page radio = defaultPage();
    radio.bandFlag = band;
    radio.settingText[valueAt::radioType] = radioTypeText(band) + " ";
    return radio;
}

Expected<void, PlanRefusal> refusedBeforeAnyRadio(const WritePlan& plan) {
    if (!plan.channelList) return {};
    std::optional<PlanRefusal> best;
    std::size_t fewest = 0;
    for (Band band : {Band::vhf, Band::uhf}) {
        const LoadResult loaded = listOnto(plan, emptyRadio(band), false);
        if (loaded.ok()) return {};
        const auto errors = static_cast<std::size_t>(
            std::count_if(loaded.problems.begin(), loaded.problems.end(), [](const Problem& p) { return !p.warning; }));
        if (best && errors >= fewest) continue;
        fewest = errors;
        // A summary of the rows that do not fit names an option of the
        // loader's, not of the write: the rows say it themselves.
        std::vector<Problem> rows;
        for (const Problem& p : loaded.problems)
            if (p.line != 0 || p.allowed.find("--skip-unfit") == std::string::npos) rows.push_back(p);
        best = PlanRefusal{plan.fileName + ": no radio of either band takes this channel list; no radio was touched",
                           std::move(rows)};
    }
    return unexpected(std::move(*best));
}

Page pageToWrite(const Page& page, bool wordFile, bool quietLink) {
    Page encoded = page;
    if (!wordFile)
        encoded.imageMemory = encodedImage(encoded, quietLink);
    else if (quietLink)
        encoded.imageMemory[wordAt::scan] |= static_cast<std::uint16_t>(scanBits::quietLink.mask());
    return encoded;
}

Expected<RadioPlan, Failure> planForRadio(const WritePlan& plan, const Page& radio) {
    RadioPlan planned;
    planned.page = plan.page;
    if (plan.channelList) {
        auto onto = channelsOnto(plan, radio);
        if (!onto) return onto;
        planned = std::move(*onto);
    }
    return planned;
}

Expected<std::string, Failure> giveId(const WritePlan& plan, Page& page, int number) {
    const std::optional<std::string> id = idFrom(plan.idFrom, number);
    if (!id)
        return unexpected(refusedBecause("no ID is left for this radio: the IDs from " + plan.idFrom +
                                             " ran out at 9999999; nothing was written",
                                         Phase::writing));
    const IdWords words = idWords(*id);
    page.imageMemory[wordAt::idFirst] = words.first;
    page.imageMemory[wordAt::idSecond] = words.second;
    return *id;
}

Expected<RadioPlan, Failure> planForRadio(const WritePlan& plan, const Page& radio, int number) {
    auto planned = planForRadio(plan, radio);
    if (!planned || plan.idFrom.empty()) return planned;
    auto id = giveId(plan, planned->page, number);
    if (!id) return unexpected(std::move(id.error()));
    planned->id = std::move(*id);
    return planned;
}

Expected<std::string, Failure> fitToShape(const WritePlan& plan, const Page& page, int parameterByte) {
    const bool radioHasAll = wire::wordCount(parameterByte) == imageWords;
    if (plan.wordFile && radioHasAll != (page.channelCountFlag == ChannelCount::fourteen))
        return unexpected(refusedBecause(
            "the radio has " + radioShape(parameterByte) + " but " + plan.fileName + " holds the words of a radio of " +
                (page.channelCountFlag == ChannelCount::fourteen ? "14 channels" : "2 channels") +
                " - nothing was written",
            Phase::writing));
    // A channel list was fitted to the radio as it was put onto it.
    if (plan.wordFile || plan.channelList) return std::string();
    const Unfit unfit = unfitFor(page, parameterByte);
    if (unfit.any() && !plan.fitChannels)
        return unexpected(refusedBecause(unfitRefusal(plan.fileName, unfit), Phase::writing));
    return unfit.fitted();
}

} // namespace zok::programming
