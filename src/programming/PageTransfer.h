#pragma once
// A radio read into a page and a page written to a radio over a port the
// face has opened itself, on the face's own line: the editor's chirps and the
// silent tones that pace a read share one speaker, so that each word waits
// for the chirp of the word before. Every failure comes back as a value.
#include <functional>

#include "core/Expected.h"
#include "programming/Failure.h"
#include "programming/Pacing.h"
#include "programming/RadioPage.h"

namespace zok::programming {

// The engine's options of a read and a write, named here so that a face asks
// the verbs without reaching into the protocol engine.
using ReadOptions = radio::ReadOptions;
using WriteOptions = radio::WriteOptions;
using Line = radio::Line;
using TransferOutcome = radio::Outcome;

using PageTransfer = Expected<TransferOutcome, Failure>;

// The signal that asked a transfer to stop (0: Ctrl-C, or none known).
using StopSignal = std::function<int()>;

// readPage, with its failures as values: a stop (options.stopRequested) is
// the failure `stopped`. The page's words keep what was read before a failure.
PageTransfer readPageOver(const radio::Line& line, Page& page, const radio::ReadOptions& options,
                          const StopSignal& stopSignal = {});

// writePage, with its failures as values; a RadioRefusal thrown from
// options.radioChecked is the failure `refused`, before any word.
PageTransfer writePageOver(const radio::Line& line, Page& page, const radio::WriteOptions& options,
                           const StopSignal& stopSignal = {});

} // namespace zok::programming
