/*
 * Builds the Failure values that tell how work on a radio or a file went wrong. Each builder
 * starts from a default Failure, sets the kind and fills in the fields it has facts for, so a
 * reader goes by the kind first and must expect the other fields to hold their defaults.
 * stoppedWith is the exception: it adds to a Failure already made.
 */
#include "programming/Failure.h"

#include <utility>

#include "core/FaultLocations.h"
#include "radio/Radio.h"

namespace zok::programming {

std::string phaseName(Phase phase) {
    switch (phase) {
    case Phase::probing: return "probing";
    case Phase::reading: return "reading";
    case Phase::backup: return "backup";
    case Phase::writing: return "writing";
    case Phase::verifying: return "verifying";
    }
    // Reached just for a value outside the enum; the switch has no default, so compilers can warn
    // when a new phase lacks its case.
    return "reading";
}

bool isPortRefusal(const Fault& fault) {
    return fault.number == faultNumber::permissionDenied || fault.location == faultAt::serialBusy ||
           fault.location == faultAt::serialExclusive || fault.location == faultAt::serialOwnTerminal;
}

// A refusal needs a device that exists: with a holder listed it is portRefused whatever the fault
// says, while permission denied on a missing device is couldNotOpen.
Failure openFailed(const Fault& fault, const DeviceReport& device) {
    Failure failure;
    const bool refused = device.exists && (isPortRefusal(fault) || !device.holders.empty());
    failure.kind = refused ? FailureKind::portRefused : FailureKind::couldNotOpen;
    failure.fault = fault;
    failure.device = device;
    return failure;
}

Failure linkFailed(const LinkFault& fault, Phase phase, bool handshakeSent) {
    Failure failure;
    failure.kind = FailureKind::link;
    failure.phase = phase;
    failure.linkFault = fault;
    failure.handshakeSent = handshakeSent;
    failure.wordsTransferred = fault.wordsTransferred;
    return failure;
}

// Shares the kind `link` with linkFailed but fills `fault` and not `linkFault`; the field that is
// set tells the two apart.
Failure portFailed(const Fault& fault, Phase phase) {
    Failure failure;
    failure.kind = FailureKind::link;
    failure.phase = phase;
    failure.fault = fault;
    return failure;
}

Failure refusedBecause(std::string reason, Phase phase) {
    Failure failure;
    failure.kind = FailureKind::refused;
    failure.phase = phase;
    failure.reason = std::move(reason);
    return failure;
}

Failure fileTrouble(std::string path, std::string reason, std::optional<Fault> fault) {
    Failure failure;
    failure.kind = FailureKind::file;
    failure.path = std::move(path);
    failure.reason = std::move(reason);
    failure.fault = std::move(fault);
    return failure;
}

Failure stoppedBy(int signal, Phase phase, int wordsTransferred) {
    Failure failure;
    failure.kind = FailureKind::stopped;
    failure.phase = phase;
    failure.signal = signal;
    failure.wordsTransferred = wordsTransferred;
    return failure;
}

// Takes its Failure by value and hands back the fuller copy. The kind, signal, phase and word
// count stay as stoppedBy set them.
Failure stoppedWith(Failure stopped, const radio::Outcome& outcome) {
    stopped.mayHaveBeenWritten = outcome.mayHaveBeenWritten;
    stopped.irregular = outcome.irregular;
    stopped.readBack = outcome.readBack;
    stopped.repaired = outcome.repaired;
    return stopped;
}

} // namespace zok::programming
