#include "editor/EditLoop.h"

#include "core/Format.h"
#include "editor/FieldHandlers.h"
#include "editor/CommitField.h"
#include "screen/KeyWait.h"
#include "screen/Screen.h"

namespace zok {

void moveCursor(Session& s, int scanCode) {
    switch (scanCode) {
    case scan::up: --s.cursorRow; break;
    case scan::down: ++s.cursorRow; break;
    case scan::left: --s.cursorField; break;
    case scan::right: ++s.cursorField; break;
    default: return;
    }
    // The corrections, in this order: right off TX QL goes to SCAN of the next
    // row; left off the left side goes to TX QL of the row above; the left
    // side exists only on rows 6 to 15; the table wraps between rows 2 and 15.
    if (s.cursorField > 6) {
        ++s.cursorRow;
        s.cursorField = 2;
    }
    if (s.cursorField < 1) {
        s.cursorField = 6;
        --s.cursorRow;
    }
    if (s.cursorField < 2 && s.cursorRow < 6 && scanCode == scan::left) {
        s.cursorField = 6;
        --s.cursorRow;
    }
    if (s.cursorRow >= 16) s.cursorRow = s.cursorField == 1 ? 6 : 2;
    if (s.cursorRow < 6 && s.cursorField == 1) s.cursorRow = 15;
    if (s.cursorRow < 2) s.cursorRow = 15;
}

namespace {

Next dispatchCharacter(Session& s, Console& console, int keyCode) {
    switch (s.cursorField) {
    case 1: return handleLeftSideKey(s, console, keyCode);
    case 2: return handleScanKey(s, console, keyCode);
    case 3:
    case 5: return handleFrequencyKey(s, console, keyCode);
    default: return handleCodeKey(s, console, keyCode);
    }
}

} // namespace

int editLoop(Session& s, Console& console, bool atFieldStart) {
    bool fieldStart = atFieldStart;
    for (;;) {
        if (fieldStart) s.cursorColumn = fieldColumn[s.cursorField];
        fieldStart = false;

        s.cursorCharacter = static_cast<unsigned char>(console.readCell(s.cursorRow, s.cursorColumn));
        writeCell(console, s.cursorRow, s.cursorColumn, s.cursorCharacter, true);

        const Key key = waitForKey(console, anyKey);
        const int number = functionKeyNumber(key);
        if ((number >= 1 && number <= 8) || number == 10) return number;

        writeCell(console, s.cursorRow, s.cursorColumn, s.cursorCharacter, false);

        int movement = 0;
        if (key.extended &&
            (key.code == scan::up || key.code == scan::down || key.code == scan::left || key.code == scan::right)) {
            movement = key.code;
        } else {
            int keyCode = key.extended ? 255 : key.code;
            keyCode = upperCaseCode(keyCode);
            if (keyCode != 255) s.cursorCharacter = static_cast<unsigned char>(keyCode);
            switch (keyCode == 255 ? Next::beep : dispatchCharacter(s, console, keyCode)) {
            case Next::fieldStart: fieldStart = true; continue;
            case Next::sameCell: continue;
            case Next::beep: console.beep(); continue;
            case Next::moveRight: movement = scan::right; break;
            default: continue; // no handler gives any other
            }
        }

        if (s.fieldDirty == 1 && !commitField(s, console)) {
            fieldStart = true; // the move is abandoned; the field keeps the cursor
            continue;
        }
        moveCursor(s, movement);
        fieldStart = true;
    }
}

} // namespace zok
