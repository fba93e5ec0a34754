/*
 * Words what a transfer hands back for the commands' output: the pace it ran at, the notes on that
 * pace, and the reason of a failure. failureText chooses by the failure's kind and hands port and
 * link faults on to openFailure and transferFailure. Nothing here prints or keeps state; the
 * functions give back text.
 */
#include "cli/Link.h"

namespace zok::cli {

std::string paceNotes(programming::Pace pace, const std::vector<std::string>& notes) {
    if (pace != programming::Pace::fast) return "";
    std::string text = " (fast pace";
    // An empty note is passed over, as it would leave a bare "; " in the parenthesis.
    for (const std::string& note : notes)
        if (!note.empty()) text += "; " + note;
    return text + ")";
}

std::string failureText(const programming::Failure& failure, const TransferContext& given) {
    using programming::FailureKind;
    switch (failure.kind) {
    case FailureKind::couldNotOpen:
    case FailureKind::portRefused:
        return failure.fault ? openFailure(*failure.fault, failure.device) : "cannot be opened";
    case FailureKind::link: {
        // A copy, as the caller's context is const and the failure's own handshakeSent must
        // replace the one in it: transferFailure words a time-out by that flag.
        TransferContext transfer = given;
        transfer.handshakeSent = failure.handshakeSent;
        if (failure.linkFault) {
            // A write read back whole after its failure says what the radio
            // holds word by word; else the words before it are counted, as ever.
            std::optional<WriteAccount> account;
            if (failure.phase == programming::Phase::writing && failure.readBack)
                account =
                    WriteAccount{failure.written, failure.mayHaveBeenWritten, failure.readBack, failure.differing};
            return transferFailure(*failure.linkFault, transfer, account);
        }
        // Reached only without a link fault, which is the more exact of the two and is told first.
        if (failure.fault) return transferFailure(*failure.fault, transfer);
        return "the link failed";
    }
    case FailureKind::refused: return failure.reason;
    case FailureKind::file:
        return failure.path + ": " + failure.reason + (failure.fault ? ": " + faultWords(failure.fault->number) : "");
    case FailureKind::stopped: return "stopped";
    case FailureKind::notVerified: return "verification failed";
    }
    return failure.reason;
}

std::vector<std::string> paceNoteTexts(const std::vector<programming::PaceNote>& notes) {
    std::vector<std::string> texts;
    for (const programming::PaceNote& note : notes) {
        // Stays empty for a phase not tested below, and the text then begins with "at the
        // described pacing".
        std::string transfer;
        if (note.phase == programming::Phase::backup) transfer = "the backup read ";
        if (note.phase == programming::Phase::reading) transfer = "the read before the write ";
        if (note.phase == programming::Phase::verifying) transfer = "reading back ";
        texts.push_back(transfer + "at the described pacing from word " + std::to_string(note.fromWord) +
                        " on: " + note.because);
    }
    return texts;
}

} // namespace zok::cli
