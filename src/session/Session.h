#pragma once
// The editor's own record around the page: the port and the drive, the name
// of the file loaded, the fault being shown, the page itself, the edit
// cursor and the texts the channel table shows while they are typed over.
// One instance lives for the whole run and is handed by reference to every
// activity.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "image/Page.h"

namespace zok {

// First screen column of each editable page column: left-side value, SCAN,
// RX FREQ, RX QL, TX FREQ, TX QL, and the end mark beyond the screen.
constexpr std::array<int, 8> fieldColumn = {0, 21, 40, 44, 55, 63, 74, 82};

// What the link error screen shows, as the fault handler keeps it from one
// fault to the next.
struct FaultShown {
    int errorNumber = 0;   // activity in progress (0..3) or last link failure (4..7)
    int number = 0;        // number of the fault being shown, 0 once dealt with
    int location = 0;      // where the most recent numbered fault arose, 0 if none yet
    int parameterByte = 0; // parameter byte of the connection that failed (failure 5)
    int wordAddress = 0;   // word whose write was not confirmed (failure 7)
};

// The texts the channel table shows, field by field: the page's own, or what
// is typed over them. The editor types into them and draws them; a commit
// takes the field's text from here, never back from the screen.
class EditBuffer {
  public:
    // Every field as the page holds it, in the widths the table shows.
    void fill(const Page& page);
    // The text field 3 to 6 of page row 2 to 15 shows.
    const std::string& text(int row, int field) const { return fields_[row][field]; }
    // The character at a screen column of the field; a blank beyond its end.
    char at(int row, int field, int column) const;
    // `text` over the field from a screen column on, within the field.
    void put(int row, int field, int column, std::string_view text);

  private:
    std::array<std::array<std::string, 7>, 16> fields_{}; // [page row][field]
};

// How the run lets a transfer stop for a signal that ends the program
// (Ctrl-C, SIGTERM, ...): while armed, such a signal asks the transfer to stop
// between two words instead of ending the program at once. Left empty (the
// tests), signals are not the editor's business.
struct TransferStop {
    std::function<void(bool armed)> arm;
    std::function<int()> signal; // the signal that asked to stop; 0 for none
};

// A transfer that stopped for a signal: the program ends with status
// 128 + signal once `text` is told on the normal screen. It is no
// std::exception, so that no fault handler takes it for a fault.
struct TransferStopped {
    int signal = 0;
    std::string text; // "COM1: stopped by Ctrl-C: nothing was written"
};

struct Session {
    std::string portName;    // "COM1:" or "COM2:", the port every connection opens
    std::string driveLetter; // "A" to "E", the disk menu's current drive
    std::string fileName;    // the name LOAD was last given, shown on row 4; none after INITIALIZE
    FaultShown fault;
    bool fastPace = false; // the run's reads and writes go at the fast pace (--pace fast)
    TransferStop stop;

    // --- the radio's programming -------------------------------------------
    Page page;

    // --- edit cursor ---------------------------------------------------------
    int cursorRow = 2;                   // page row 2..15
    int cursorField = 2;                 // 1 left value, 2 SCAN, 3 RX FREQ, 4 RX QL, 5 TX FREQ, 6 TX QL
    int cursorColumn = 40;               // the highlighted cell
    int fieldDirty = 0;                  // typed characters in the field not yet committed
    int fieldKind = 0;                   // 1 frequency field, 0 squelch-code field
    unsigned char cursorCharacter = ' '; // what the highlighted cell shows
    EditBuffer edit;                     // what the channel table shows
};

} // namespace zok
