#include "advanced/AdvancedMenu.h"

#include <array>

#include "advanced/OptionWords.h"
#include "advanced/Printout.h"
#include "screen/Screen.h"

namespace zok {

namespace {

constexpr int advancedKeyCount = 5;

struct MenuEntry {
    int row;
    const char* keyName;     // reverse
    const char* description; // normal
};

const std::array<MenuEntry, 5> menuEntries = {{
    {3, "  PRINT   ", "  PRINTS OUT IMAGE MEMORY"},
    {5, " OPTIONS  ", "  CHANGES THE FOUR 16-BIT OPTION WORDS"},
    {7, "INITIALIZE", "  CLEARS IMAGE MEMORY"},
    {9, "   EDIT   ", "  GOES BACK TO MAIN PAGE"},
    {11, "   HELP   ", "  GIVES THIS PAGE (STOPS PRINTING)"},
}};

void drawAdvancedMenu(Console& console) {
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write("CHOOSE ADVANCED PROGRAMMING OPERATION:");
    for (const MenuEntry& entry : menuEntries) {
        console.locate(entry.row, 1);
        console.reverseColours();
        console.write(entry.keyName);
        console.normalColours();
        console.write(entry.description);
    }
    drawKeyBar(console, keyBar::advancedMenu, advancedKeyCount);
}

// One uninterrupted pass: no key is read until the printout is sent.
void printAction(const Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write("PLEASE WAIT WHILE PRINTING");
    console.present();
    printImage(session, platform.printer);
}

} // namespace

Next advancedMenu(Session& session, Platform& platform) {
    Console& console = platform.console;
    drawAdvancedMenu(console);
    for (;;) {
        Key key = console.waitKey();
        if (!key.extended) continue;
        switch (key.code) {
        case scan::f1:
            printAction(session, platform);
            drawAdvancedMenu(console);
            break;
        case scan::f2: return editOptionWords(session, console);
        case scan::f3: return initializeEditor(session, console);
        case scan::f4: return Next::mainPage;
        case scan::f5: drawAdvancedMenu(console); break;
        default: break; // only the menu's own keys act, silently
        }
    }
}

} // namespace zok
