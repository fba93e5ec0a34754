/*
 * Runs a five-key menu in which a key either acts and stays, or leaves by returning the Next value
 * that tells the caller which screen follows. Printing and help redraw the menu and wait again,
 * while the other three keys end the loop. No state is kept here between calls: the page lives in
 * the session and the devices in the platform.
 */
#include "advanced/AdvancedMenu.h"

#include "advanced/OptionWords.h"
#include "advanced/Printout.h"
#include "screen/KeyWait.h"
#include "screen/Menu.h"

namespace zok {

namespace {

constexpr int advancedKeyCount = 5;

const Menu advancedMenuScreen = {"CHOOSE ADVANCED PROGRAMMING OPERATION:",
                                 {{3, "  PRINT   ", "  PRINTS OUT IMAGE MEMORY"},
                                  {5, " OPTIONS  ", "  CHANGES THE FOUR 16-BIT OPTION WORDS"},
                                  {7, "INITIALIZE", "  CLEARS IMAGE MEMORY"},
                                  {9, "   EDIT   ", "  GOES BACK TO MAIN PAGE"},
                                  {11, "   HELP   ", "  GIVES THIS PAGE (STOPS PRINTING)"}},
                                 keyBar::advancedMenu,
                                 advancedKeyCount};

void drawAdvancedMenu(Console& console) { drawMenu(console, advancedMenuScreen); }

// One uninterrupted pass: no key is read until the printout is sent.
void printAction(const Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write("PLEASE WAIT WHILE PRINTING");
    // Pushes the message out before the printing starts, since nothing else in this function would
    // bring it to the screen.
    console.present();
    // A printer fault is not caught here or in the menu loop, so it leaves advancedMenu without a
    // redraw.
    printImage(session, platform.printer);
}

} // namespace

Next advancedMenu(Session& session, Platform& platform) {
    Console& console = platform.console;
    drawAdvancedMenu(console);
    for (;;) {
        // Only the menu's own keys act; every other key is passed over in silence.
        const Key key = waitForKey(console, functionKeys(1, advancedKeyCount));
        switch (key.code) {
        case scan::f1:
            printAction(session, platform);
            drawAdvancedMenu(console);
            break;
        case scan::f2: return editOptionWords(session, console);
        case scan::f3: return initializeEditor(session, console);
        case scan::f4: return Next::mainPage;
        default: drawAdvancedMenu(console); break; // F5 HELP
        }
    }
}

} // namespace zok
