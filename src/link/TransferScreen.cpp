/*
 * Draws the opening screen of a transfer, waits for a function key and turns it into a choice for
 * the caller. The direction decides the wording, the number of keys on the bar and the keys
 * accepted, and these must agree. An empty result means the transfer was given up.
 */
#include "link/TransferScreen.h"

#include "screen/KeyWait.h"
#include "screen/Screen.h"

namespace zok {

namespace {

void drawTransferScreen(Session& session, Console& console, bool writing) {
    console.normalColours();
    console.clearScreen();
    console.reverseColours();
    console.write((writing ? "WRITING TO RADIO USING " : "READING FROM RADIO USING ") + session.portName);
    console.normalColours();
    console.locate(6, 1);
    console.write("CONNECT RADIO AND THEN PRESS ");
    console.locate(6, 30);
    console.reverseColours();
    console.write("  READY   ");
    if (writing) {
        console.locate(7, 1);
        // Still in the reverse colours set for READY, so this label is highlighted as well.
        console.write("READYID");
        console.normalColours();
        console.write(" WILL RETAIN PRESENT RADIO ID");
    }
    console.normalColours();
    drawKeyBar(console, keyBar::transfer, writing ? 3 : 2);
}

// F1 is 1, F2 is 2, F3 is 3; only the keys of this form count.
int waitForChoice(Console& console, bool writing) {
    // The upper limit matches the key bar: a read takes F1 and F2, a write F3 too.
    return functionKeyNumber(waitForKey(console, functionKeys(1, writing ? 3 : 2)));
}

} // namespace

std::optional<TransferChoice> showTransferScreen(Session& session, Platform& platform, TransferDirection direction) {
    Console& console = platform.console;
    const bool writing = direction == TransferDirection::write;
    drawTransferScreen(session, console, writing);
    int number = waitForChoice(console, writing);
    // Leaves before the PRESENTLY line is written, so that line appears only when a transfer
    // follows.
    if (number == 2) return std::nullopt;
    console.locate(11, 1);
    console.normalColours();
    console.write((writing ? "PRESENTLY WRITING USING " : "PRESENTLY READING USING ") + session.portName);
    console.lineEnd();
    return number == 3 ? TransferChoice::readyId : TransferChoice::ready;
}

} // namespace zok
