// The channel table: the SCAN column changes its flag at once; frequencies
// and squelch codes are typed over the cells of their field, one cell at a
// time, and stay on the screen until the field is committed as the cursor
// leaves it.
#include <string>

#include "editor/FieldHandlers.h"
#include "image/ImageMemory.h"

namespace zok {

namespace {

int firstColumn(const State& s) { return fieldColumn[s.cursorField]; }
int lastColumn(const State& s) { return fieldColumn[s.cursorField + 1] - 4; }

void writeAt(Console& console, int row, int column, const std::string& text) {
    console.locate(row, column);
    console.normalColours();
    console.write(text);
}

// The decimal point of a frequency or a tone is never typed over: the cursor
// steps across it. Past the last cell the cursor moves on to the next field.
Then advance(State& s, Console& console) {
    ++s.cursorColumn;
    if (console.readCell(s.cursorRow, s.cursorColumn) == '.') ++s.cursorColumn;
    if (s.cursorColumn > lastColumn(s)) return Then::moveRight;
    return Then::sameCell;
}

Then stepBack(State& s, Console& console) {
    if (s.cursorColumn <= firstColumn(s)) return Then::sameCell;
    --s.cursorColumn;
    int shown = console.readCell(s.cursorRow, s.cursorColumn);
    if (shown == '.' && s.cursorColumn > firstColumn(s)) --s.cursorColumn;
    // The cursor never rests on the "D" of a digital code.
    if (shown == 'D' || shown == 'd') return advance(s, console);
    return Then::sameCell;
}

Then commonKey(State& s, Console& console, int keyCode) {
    if (keyCode == 'C') {
        s.cursorColumn = firstColumn(s);
        writeAt(console, s.cursorRow, s.cursorColumn, s.fieldKind == 1 ? clearedFreqText : clearedCodeText);
        s.fieldDirty = 0;
        return Then::fieldStart;
    }
    if (keyCode == ' ') return advance(s, console);
    if (keyCode == ascii::backspace) return stepBack(s, console);
    if (keyCode >= '0' && keyCode <= '9') {
        writeAt(console, s.cursorRow, s.cursorColumn, std::string(1, static_cast<char>(keyCode)));
        s.fieldDirty = 1;
        return advance(s, console);
    }
    return Then::beep;
}

} // namespace

Then handleScanKey(State& state, Console& console, int keyCode) {
    const int channel = state.cursorRow - 1;
    if (keyCode == ' ') return Then::moveRight;
    if (keyCode == 'Y' || keyCode == 'N') {
        state.page.scanFlag[channel] = keyCode == 'Y' ? 1 : 0;
        writeAt(console, state.cursorRow, state.cursorColumn, std::string(1, static_cast<char>(keyCode)));
        return Then::fieldStart;
    }
    return Then::beep;
}

Then handleFrequencyKey(State& state, Console& console, int keyCode) {
    state.fieldKind = 1;
    return commonKey(state, console, keyCode);
}

Then handleCodeKey(State& state, Console& console, int keyCode) {
    state.fieldKind = 0;
    if (keyCode == 'D') {
        state.cursorColumn = firstColumn(state);
        writeAt(console, state.cursorRow, state.cursorColumn, "D000 ");
        state.fieldDirty = 0;
        return advance(state, console);
    }
    if (keyCode == '-') {
        bool marked = console.readCell(state.cursorRow, state.cursorColumn) == '-';
        writeAt(console, state.cursorRow, state.cursorColumn, marked ? " " : "-");
        state.fieldDirty = 1;
        return advance(state, console);
    }
    return commonKey(state, console, keyCode);
}

} // namespace zok
