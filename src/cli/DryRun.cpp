// write --dry-run: what a write would change, radio by radio, with nothing written.
#include <ostream>
#include <thread>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/PageDiff.h"
#include "cli/StandardStreams.h"
#include "cli/WriteRadio.h"
#include "image/Codec.h"
#include "programming/RadioPage.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "radio/Wire.h"

namespace zok::cli {

radio::Words wordsAfterWrite(const radio::Words& file, const radio::Words& radio, int parameterByte,
                             const WriteArgs& args) {
    radio::Words after = radio;
    for (int address = 0; address < wire::wordCount(parameterByte); ++address) {
        // A word file puts back the option words too.
        if (!args.writeOptionWords && !isWordFile(args) && wordAt::isOption(address)) continue;
        if (args.keepId && (address == wordAt::idFirst || address == wordAt::idSecond)) continue;
        after[static_cast<std::size_t>(address)] = file[static_cast<std::size_t>(address)];
    }
    return after;
}

namespace {

struct DryRun {
    LinkResult read;
    std::string trouble;            // why this radio cannot be compared
    std::vector<std::string> lines; // what would change
    std::string leftOut;            // what --fit-channels would leave out, and why
    std::string keptNote;           // a channel list's channels the radio would keep
};

// The words a page of `words` gives back when its texts are encoded again.
radio::Words throughTexts(const radio::Words& words, int parameterByte) {
    return encodedImage(pageOfRadio(words, parameterByte), scanBits::quietLink.of(words[wordAt::scan]) != 0);
}

// The texts that would change, then each word whose change they do not show:
// a word that its texts give back exactly changes only with them. The page
// does not hold the user QUIETLINK bit; the words do.
std::vector<std::string> changes(const radio::Words& before, const radio::Words& after, int parameterByte) {
    std::vector<std::string> lines =
        pageDifferences(pageOfRadio(before, parameterByte), pageOfRadio(after, parameterByte));
    const bool quietBefore = scanBits::quietLink.of(before[wordAt::scan]) != 0;
    const bool quietAfter = scanBits::quietLink.of(after[wordAt::scan]) != 0;
    if (quietBefore != quietAfter)
        lines.push_back(std::string("quietlink: ") + (quietBefore ? "on" : "off") + " -> " +
                        (quietAfter ? "on" : "off"));
    const radio::Words textsBefore = throughTexts(before, parameterByte);
    const radio::Words textsAfter = throughTexts(after, parameterByte);
    for (int address = 0; address < wire::wordCount(parameterByte); ++address) {
        const auto a = static_cast<std::size_t>(address);
        if (before[a] == after[a] || (textsBefore[a] == before[a] && textsAfter[a] == after[a])) continue;
        lines.push_back("word " + std::to_string(address) + ": 0x" + hexWordText(before[a]) + " -> 0x" +
                        hexWordText(after[a]));
    }
    return lines;
}

// What the write would do to the radio on `device`, by the write's own rules
// for each radio (a channel list put onto what it holds, --id-from, the shape).
DryRun tryOne(const WriteJob& job, int slot, const std::string& device) {
    DryRun run;
    Page radioPage = defaultPage();
    run.read = readWithProgress(device, job.context, radioPage, job.board, slot, "reading");
    const radio::Words& radioWords = radioPage.imageMemory;
    if (run.read.stopped) {
        run.trouble = stoppedText(job.context) + "; nothing was written";
        return run;
    }
    if (!run.read.ok) {
        run.trouble = run.read.failure;
        return run;
    }
    const int parameterByte = run.read.outcome.parameterByte;
    // A channel list has no band of its own: it goes onto the radio's
    // programming, and rows the radio's band cannot hold refuse it there.
    try {
        if (!job.channelList) radio::checkBand(parameterByte, job.page.bandFlag);
    } catch (const LinkFault& fault) {
        TransferContext transfer;
        transfer.writing = true;
        transfer.imageBand = job.page.bandFlag;
        transfer.file = inputName(job.invocation.write.file);
        run.trouble = transferFailure(fault, transfer);
        return run;
    }
    std::string why;
    const std::optional<Page> written = pageForRadio(job, radioPage, slot, run.leftOut, run.keptNote, why);
    if (!written) {
        run.trouble = why;
        return run;
    }
    if (std::string refusal = shapeRefusal(job, parameterByte, run.leftOut); !refusal.empty()) {
        run.trouble = refusal;
        return run;
    }
    run.lines =
        changes(radioWords, wordsAfterWrite(written->imageMemory, radioWords, parameterByte, job.invocation.write),
                parameterByte);
    return run;
}

} // namespace

int dryRunWrite(const Invocation& invocation, Context& context, const Page& page,
                const std::vector<std::string>& devices) {
    const Page encoded = pageToWrite(page, invocation.write);
    std::vector<DryRun> runs(devices.size());
    {
        ProgressBoard board(context.err, progressShown(invocation, context), context.clock, devices,
                            columnsOf(context));
        WriteJob job{invocation, context, board, encoded, isWordFile(invocation.write)};
        job.channelList = isChannelList(invocation.write);
        std::vector<std::thread> threads;
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            threads.emplace_back([&, slot] {
                runs[slot] = tryOne(job, static_cast<int>(slot), devices[slot]);
                const DryRun& run = runs[slot];
                board.end(static_cast<int>(slot), !run.trouble.empty() ? "failed"
                                                  : run.lines.empty()  ? "no change"
                                                                       : "would change");
            });
        for (std::thread& thread : threads) thread.join();
    }
    bool trouble = false;
    bool changed = false;
    const bool blocks = devices.size() > 1;
    for (std::size_t slot = 0; slot < devices.size(); ++slot) {
        const DryRun& run = runs[slot];
        if (!run.trouble.empty()) {
            trouble = true;
            context.err << message(outside(devices[slot]) + ": " + run.trouble);
            continue;
        }
        if (!run.leftOut.empty()) context.err << message(outside(devices[slot]) + ": " + run.leftOut);
        if (!run.keptNote.empty()) context.err << message(outside(devices[slot]) + ": " + run.keptNote);
        changed = changed || !run.lines.empty();
        // For a fleet, a block per port: its name, then its lines indented.
        if (blocks) context.out << outside(devices[slot]) << (run.lines.empty() ? ": no change\n" : ":\n");
        for (const std::string& line : run.lines) context.out << (blocks ? "  " : "") << line << "\n";
    }
    context.out.flush();
    if (context.stopRequested) return stoppedStatus(context);
    if (trouble) return exitTrouble;
    return changed ? exitFailed : exitDone;
}

} // namespace zok::cli
