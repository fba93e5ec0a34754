#pragma once
// The editor's record: global settings, the labels of the page, the fault
// being shown, the page itself and the edit cursor. One instance lives for
// the whole run and is handed by reference to every activity.
// Arrays are indexed from 1, as the page numbers its rows and keys; entry 0
// is unused.
#include <array>
#include <string>

#include "image/Page.h"

namespace zok {

// First screen column of each editable page column: left-side value, SCAN,
// RX FREQ, RX QL, TX FREQ, TX QL, and the end mark beyond the screen.
constexpr std::array<int, 8> fieldColumn = {0, 21, 40, 44, 55, 63, 74, 82};

struct State {
    // --- global settings -------------------------------------------------
    std::string portName;         // "COM1:" or "COM2:", the port every connection opens
    std::string driveLetter;      // "A" to "E", the disk menu's current drive
    std::string fileName;         // the name LOAD was last given, shown on row 4; none after INITIALIZE
    int errorNumber = 0;          // activity in progress (0..3) or last link failure (4..7)
    // keyLabel[set][key]: function-key labels of the five bars (main page,
    // transfer screen, disk menu, advanced menu, link error screen).
    std::array<std::array<std::string, 11>, 6> keyLabel{};

    // --- what the fault handler keeps --------------------------------------
    int faultNumber = 0;          // number of the fault being shown, 0 once dealt with
    int faultLocation = 0;        // where the most recent fault arose, 0 if none yet
    int lastParameterByte = 0;    // parameter byte of the connection that failed (failure 5)
    int failedWordAddress = 0;    // word whose write was not confirmed (failure 7)

    // --- the radio's programming -------------------------------------------
    Page page;

    // --- edit cursor ---------------------------------------------------------
    int cursorRow = 2;            // page row 2..15
    int cursorField = 2;          // 1 left value, 2 SCAN, 3 RX FREQ, 4 RX QL, 5 TX FREQ, 6 TX QL
    int cursorColumn = 40;        // the highlighted cell
    int fieldDirty = 0;           // typed characters in the field not yet committed
    int fieldKind = 0;            // 1 frequency field, 0 squelch-code field
    unsigned char cursorCharacter = ' '; // what the highlighted cell shows
};

} // namespace zok
