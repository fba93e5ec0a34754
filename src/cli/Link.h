#pragma once
// What the commands hand the verbs of a transfer (the station) and how they
// tell what comes back: a phase by its bar's name, a failure in one line,
// the pace's notes.
#include <string>
#include <vector>

#include "cli/Run.h"
#include "cli/Messages.h"
#include "image/Page.h"
#include "programming/Failure.h"
#include "programming/Pacing.h"
#include "programming/Station.h"

namespace zok::cli {

// What a result line says of the pace: nothing at the described pacing,
// " (fast pace)" or " (fast pace; NOTE; NOTE)" at the fast one.
std::string paceNotes(programming::Pace pace, const std::vector<std::string>& notes);

// A failure of a transfer in one line (without the device), as the port's
// line says it: why it would not open, or what the link or the port did.
std::string failureText(const programming::Failure& failure, const TransferContext& transfer);

// The pace notes of a write's transfers, each named for its transfer ("the
// backup read at the described pacing from word 12 on: ...").
std::vector<std::string> paceNoteTexts(const std::vector<programming::PaceNote>& notes);

} // namespace zok::cli
