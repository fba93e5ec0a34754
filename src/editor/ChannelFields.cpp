// The channel table: the SCAN column changes its flag at once; frequencies
// and squelch codes are typed over the cells of their field, one cell at a
// time, and stay on the screen until the field is committed as the cursor
// leaves it.
#include <string>

#include "editor/FieldHandlers.h"
#include "image/ImageMemory.h"

namespace zok {

namespace {

int firstColumn(const Session& s) { return fieldColumn[s.cursorField]; }
int lastColumn(const Session& s) { return fieldColumn[s.cursorField + 1] - 4; }

// Typing goes into the field's text in the edit buffer and onto the screen.
void writeAt(Session& s, Console& console, int column, const std::string& text) {
    s.edit.put(s.cursorRow, s.cursorField, column, text);
    console.locate(s.cursorRow, column);
    console.normalColours();
    console.write(text);
}

char shownAt(const Session& s, int column) { return s.edit.at(s.cursorRow, s.cursorField, column); }

// The decimal point of a frequency or a tone is never typed over: the cursor
// steps across it. Past the last cell the cursor moves on to the next field.
Next advance(Session& s) {
    ++s.cursorColumn;
    if (shownAt(s, s.cursorColumn) == '.') ++s.cursorColumn;
    if (s.cursorColumn > lastColumn(s)) return Next::moveRight;
    return Next::sameCell;
}

Next stepBack(Session& s) {
    if (s.cursorColumn <= firstColumn(s)) return Next::sameCell;
    --s.cursorColumn;
    const char shown = shownAt(s, s.cursorColumn);
    if (shown == '.' && s.cursorColumn > firstColumn(s)) --s.cursorColumn;
    // The cursor never rests on the "D" of a digital code.
    if (shown == 'D' || shown == 'd') return advance(s);
    return Next::sameCell;
}

Next commonKey(Session& s, Console& console, int keyCode) {
    if (keyCode == 'C') {
        s.cursorColumn = firstColumn(s);
        writeAt(s, console, s.cursorColumn, s.fieldKind == 1 ? clearedFreqText : clearedCodeText);
        s.fieldDirty = 0;
        return Next::fieldStart;
    }
    if (keyCode == ' ') return advance(s);
    if (keyCode == ascii::backspace) return stepBack(s);
    if (keyCode >= '0' && keyCode <= '9') {
        writeAt(s, console, s.cursorColumn, std::string(1, static_cast<char>(keyCode)));
        s.fieldDirty = 1;
        return advance(s);
    }
    return Next::beep;
}

} // namespace

Next handleScanKey(Session& session, Console& console, int keyCode) {
    const int channel = session.cursorRow - 1;
    if (keyCode == ' ') return Next::moveRight;
    if (keyCode == 'Y' || keyCode == 'N') {
        session.page.scanFlag[channel] = keyCode == 'Y' ? 1 : 0;
        console.locate(session.cursorRow, session.cursorColumn);
        console.normalColours();
        console.write(std::string(1, static_cast<char>(keyCode)));
        return Next::fieldStart;
    }
    return Next::beep;
}

Next handleFrequencyKey(Session& session, Console& console, int keyCode) {
    session.fieldKind = 1;
    return commonKey(session, console, keyCode);
}

Next handleCodeKey(Session& session, Console& console, int keyCode) {
    session.fieldKind = 0;
    if (keyCode == 'D') {
        session.cursorColumn = firstColumn(session);
        writeAt(session, console, session.cursorColumn, "D000 ");
        session.fieldDirty = 0;
        return advance(session);
    }
    if (keyCode == '-') {
        bool marked = shownAt(session, session.cursorColumn) == '-';
        writeAt(session, console, session.cursorColumn, marked ? " " : "-");
        session.fieldDirty = 1;
        return advance(session);
    }
    return commonKey(session, console, keyCode);
}

} // namespace zok
