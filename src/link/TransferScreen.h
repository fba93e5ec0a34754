#pragma once
// The screen every transfer starts on: connect the radio, then READY (F1),
// ABORT (F2) or, for a write, RDYID (F3).
#include <optional>

#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {

enum class TransferDirection { read, write };
enum class TransferChoice { ready, readyId };

// Draws the screen and waits for an accepted key. Returns nothing on ABORT
// (the activity then ends without touching the port); otherwise writes the
// "PRESENTLY ..." line on row 11 and leaves the cursor at row 12, column 1.
std::optional<TransferChoice> showTransferScreen(Session& session, Platform& platform, TransferDirection direction);

} // namespace zok
