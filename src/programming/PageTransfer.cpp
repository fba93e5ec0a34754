/*
 * Runs readPage or writePage and turns what comes of it into a value: the outcome when it
 * finishes, a Failure when it is stopped or throws. Both entry points pass their call as a lambda
 * to caught, together with the phase that any failure will name.
 */
#include "programming/PageTransfer.h"

#include "programming/Transfer.h"

namespace zok::programming {

namespace {

// Exceptions other than the three types handled here still reach the caller.
template <typename Run>
PageTransfer caught(Phase phase, const StopSignal& stopSignal, Run run) {
    try {
        const radio::Outcome outcome = run();
        // A stop arrives as a normal return, not as an exception. An empty stopSignal must not be
        // called, so it counts as signal 0.
        if (outcome.stopped)
            return unexpected(
                stoppedWith(stoppedBy(stopSignal ? stopSignal() : 0, phase, outcome.wordsTransferred), outcome));
        return outcome;
    } catch (const RadioRefusal& refusal) {
        return unexpected(refusedBecause(refusal.reason, phase));
    } catch (const LinkFault& fault) {
        // A link failure other than no answer at all came after the handshake.
        return unexpected(linkFailed(fault, phase, fault.failure != LinkFailure::interfaceTimeout));
    } catch (const Fault& fault) {
        return unexpected(portFailed(fault, phase));
    }
}

} // namespace

PageTransfer readPageOver(const radio::Line& line, Page& page, const radio::ReadOptions& options,
                          const StopSignal& stopSignal) {
    return caught(Phase::reading, stopSignal, [&] { return readPage(line, page, options); });
}

PageTransfer writePageOver(const radio::Line& line, Page& page, const radio::WriteOptions& options,
                           const StopSignal& stopSignal) {
    return caught(Phase::writing, stopSignal, [&] { return writePage(line, page, options); });
}

} // namespace zok::programming
