/*
 * Checks the typing of one channel-table field and, once accepted, moves it from the edit buffer
 * to the page. fieldKind picks the path: 0 stores five characters as a squelch code just as typed,
 * any other value stores eight as a frequency in its normalised spelling, which also goes back
 * into the buffer and onto the screen. A refusal returns before any of these writes, so the page
 * and fieldDirty keep their values.
 */
#include "editor/CommitField.h"

#include "image/FieldCheck.h"

namespace zok {

namespace {

bool reject(Console& console) {
    console.beep();
    return false;
}

// The first `count` characters the field under the cursor shows, from the edit buffer.
std::string typedText(const Session& session, int count) {
    std::string text;
    const int column = fieldColumn[session.cursorField];
    for (int i = 0; i < count; ++i) text += session.edit.at(session.cursorRow, session.cursorField, column + i);
    return text;
}

} // namespace

bool commitField(Session& session, Console& console) {
    // Only the four channel-table fields hold typing that needs a commit.
    if (session.cursorField < 3 || session.cursorField > 6 || session.cursorRow < 2 || session.cursorRow > 15) {
        session.fieldDirty = 0;
        return true;
    }
    const int channel = session.cursorRow - 1;
    // Fields 3 and 4 are the receive side, 5 and 6 the transmit side; row 2 is channel 1.
    const int side = session.cursorField <= 4 ? receiveSide : transmitSide;
    const int column = fieldColumn[session.cursorField];
    console.locate(session.cursorRow, column);

    if (session.fieldKind == 0) {
        std::string text = typedText(session, 5);
        if (!codeAcceptable(text)) return reject(console);
        session.fieldDirty = 0;
        session.page.codeText[channel][side] = text;
        return true;
    }

    std::string text = typedText(session, 8);
    if (!frequencyAcceptable(text, session.page.bandFlag)) return reject(console);
    text = normalisedFrequency(text);
    session.edit.put(session.cursorRow, session.cursorField, column, text);
    console.normalColours();
    console.write(text);
    session.fieldDirty = 0;
    session.page.freqText[channel][side] = text;
    return true;
}

} // namespace zok
