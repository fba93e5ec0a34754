/*
 * Draws the page from the session and refills the edit buffer from the page each time, so typed
 * text not yet committed is dropped by a redraw.
 */
#include "shell/MainPage.h"

#include "core/Format.h"

namespace zok {

void drawMainPage(Session& session, Console& console) {
    console.normalColours();
    console.locate(1, 1);
    console.clearScreen();
    console.reverseColours();
    console.write(fitText(bannerText, 30));
    console.normalColours();
    console.write(" " + channelHeader);
    const std::array<std::string, 15> labels = leftLabels(session.portName, session.fileName);
    session.edit.fill(session.page);
    for (int ch = 1; ch <= channelCount; ++ch) {
        console.locate(ch + 1, 1);
        // The labels are indexed by channel and entry 0 is skipped, so 15 entries serve at most 14
        // channels.
        console.write(pageRowText(session.page, ch, labels[ch]));
    }
    drawKeyBar(console, keyBar::mainPage, 8);
    drawPortKey(console, session.portName);
}

void redrawMainPage(Session& session, Console& console) {
    drawMainPage(session, console);
    session.cursorRow = 2;
    session.cursorField = 2;
    session.cursorColumn = fieldColumn[2];
    // The buffer was just refilled, so no typed characters are left to commit.
    session.fieldDirty = 0;
}

} // namespace zok
