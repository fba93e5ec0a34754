#include "shell/MainPage.h"

#include "core/Format.h"

namespace zok {

void drawMainPage(State& state, Console& console) {
    console.normalColours();
    console.locate(1, 1);
    console.clearScreen();
    console.reverseColours();
    console.write(fitText(bannerText, 30));
    console.normalColours();
    console.write(" " + channelHeader);
    const std::array<std::string, 15> labels = leftLabels(state.portName, state.fileName);
    for (int ch = 1; ch <= channelCount; ++ch) {
        console.locate(ch + 1, 1);
        console.write(pageRowText(state.page, ch, labels[ch]));
    }
    drawKeyBar(state, console, keySet::mainPage, 8);
    drawPortKey(state, console);
}

void redrawMainPage(State& state, Console& console) {
    drawMainPage(state, console);
    state.cursorRow = 2;
    state.cursorField = 2;
    state.cursorColumn = fieldColumn[2];
    state.fieldDirty = 0;
}

} // namespace zok
