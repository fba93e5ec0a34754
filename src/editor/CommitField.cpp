#include "editor/CommitField.h"

#include "editor/EditLoop.h"
#include "image/FieldCheck.h"

namespace zok {

namespace {

bool reject(Console& console) {
    console.beep();
    return false;
}

} // namespace

bool commitField(State& state, Console& console) {
    // Only the four channel-table fields hold typing that needs a commit.
    if (state.cursorField < 3 || state.cursorField > 6 || state.cursorRow < 2 || state.cursorRow > 15) {
        state.fieldDirty = 0;
        return true;
    }
    const int channel = state.cursorRow - 1;
    const int side = state.cursorField <= 4 ? receiveSide : transmitSide;
    const int column = fieldColumn[state.cursorField];
    console.locate(state.cursorRow, column);

    if (state.fieldKind == 0) {
        std::string text = readFieldFromScreen(state, console, 5);
        if (!codeAcceptable(text)) return reject(console);
        state.fieldDirty = 0;
        state.page.codeText[channel][side] = text;
        return true;
    }

    std::string text = readFieldFromScreen(state, console, 8);
    if (!frequencyAcceptable(text, state.page.bandFlag)) return reject(console);
    text = normalisedFrequency(text);
    console.normalColours();
    console.write(text);
    state.fieldDirty = 0;
    state.page.freqText[channel][side] = text;
    return true;
}

} // namespace zok
