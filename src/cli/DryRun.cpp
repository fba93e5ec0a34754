// write --dry-run: what a write would change, radio by radio, with nothing written.
#include <ostream>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/PageDiff.h"
#include "cli/StandardStreams.h"
#include "cli/WriteRadio.h"
#include "programming/DryRun.h"

namespace zok::cli {

namespace {

// Why the dry run of a radio came to nothing, as the write would say it.
std::string troubleText(const programming::Failure& failure, const Invocation& invocation, const Platform& platform,
                        const Page& page) {
    using programming::FailureKind;
    // These two kinds are answered before any transfer details are gathered: a stop gets the
    // platform's words, and a refusal already carries its full reason.
    if (failure.kind == FailureKind::stopped) return stoppedText(platform) + "; nothing was written";
    if (failure.kind == FailureKind::refused) return failure.reason;
    // A radio of the other band is refused by the write, before any word.
    TransferContext transfer;
    // The page's band and the file's name are filled in for a failure of the writing phase alone;
    // for other phases failureText gets the transfer without them.
    transfer.writing = failure.phase == programming::Phase::writing;
    if (transfer.writing) {
        transfer.imageBand = page.bandFlag;
        transfer.file = inputName(invocation.write.file);
    }
    return failureText(failure, transfer);
}

} // namespace

// The run has two halves. First the whole fleet is handled under a progress board, then the
// outcomes are printed in the order of devices: changes to run.out, troubles, notes and counts to
// run.err.
int dryRunWrite(const Invocation& invocation, const Platform& platform, Run& run, const Page& page,
                const std::vector<std::string>& devices) {
    // The comparison uses the page as pageToWrite makes it for these write options, and the
    // trouble texts take their band from the same page.
    const Page encoded = pageToWrite(page, invocation.write);
    std::vector<programming::DryRunOutcome> runs;
    {
        // The board lives in this inner block, so it is gone before the result lines are printed.
        ProgressBoard board(run.err, progressShown(invocation, run), platform.clock, devices, columnsOf(platform));
        WriteJob job{invocation, platform, run, board, encoded, isWordFile(invocation.write)};
        job.channelList = isChannelList(invocation.write);
        programming::Events events;
        // The phase is ignored and the label is "reading" throughout, as a dry run writes nothing.
        events.phaseStarted = [&board](int slot, programming::Phase, int total) {
            board.start(slot, "reading", total);
        };
        events.wordsDone = [&board](int slot, int done) { board.update(slot, done); };
        auto fleet = programming::dryRunFleet(
            programming::stationOf(platform, run.pacing), planOf(job), devices, events,
            [&board](int slot, const programming::DryRunOutcome& outcome) {
                board.end(slot, !outcome ? "failed" : outcome->changes.empty() ? "no change" : "would change");
            });
        // This is a failure of the fleet as a whole, with no outcomes to list. The board is still
        // in scope, so it is closed before the message. A single radio's failure is found in its
        // own slot further down.
        if (!fleet) {
            board.close();
            run.err << message(outside(fleet.error().reason) + "; nothing was written");
            return exitFailed;
        }
        // The loops below index runs and devices with the same slot, so there must be one outcome
        // for each device, in the same order.
        runs = std::move(*fleet);
    }
    bool trouble = false;
    bool changed = false;
    const bool blocks = devices.size() > 1;
    for (std::size_t slot = 0; slot < devices.size(); ++slot) {
        // A failed radio gets a line on run.err and no block in the list, and the loop goes on to
        // the others.
        if (!runs[slot]) {
            trouble = true;
            run.err << message(outside(devices[slot]) + ": " +
                               troubleText(runs[slot].error(), invocation, platform, encoded));
            continue;
        }
        const programming::DryRunResult& result = *runs[slot];
        if (!result.leftOut.empty()) run.err << message(outside(devices[slot]) + ": " + result.leftOut);
        if (!result.keptNote.empty()) run.err << message(outside(devices[slot]) + ": " + result.keptNote);
        changed = changed || !result.changes.empty();
        // For a fleet, a block per port: its name, then its lines indented.
        if (blocks) run.out << outside(devices[slot]) << (result.changes.empty() ? ": no change\n" : ":\n");
        // With one device the lines start at the margin; with two or more they are indented by two
        // spaces under the port's name.
        for (const std::string& line : differenceLines(result.changes)) run.out << (blocks ? "  " : "") << line << "\n";
    }
    run.out.flush();
    // Each radio's count, once all the lines are out.
    if (!invocation.quiet)
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            if (runs[slot])
                run.err << message(outside(devices[slot]) + ": " + changeSummary(runs[slot]->changes) +
                                   "; nothing written");
    // The order ranks the results: a stop outranks trouble, and trouble outranks changes. With
    // three radios, one failed and two that would change, the status is exitTrouble.
    if (platform.stop.requested()) return stoppedStatus(platform);
    if (trouble) return exitTrouble;
    return changed ? exitFailed : exitDone;
}

} // namespace zok::cli
