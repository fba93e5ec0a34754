#include "disk/DiskMenu.h"

#include "disk/DiskActions.h"
#include "screen/Screen.h"

namespace zok {

namespace {

constexpr int diskKeyCount = 7;

// A key name in reverse, its description in normal colours.
void menuLine(Console& console, int row, const char* keyName, const char* description) {
    console.locate(row, 1);
    console.reverseColours();
    console.write(keyName);
    console.normalColours();
    console.write(description);
}

void drawDiskMenu(const Session& session, Console& console) {
    console.normalColours();
    console.clearScreen();
    console.write("CHOOSE DISK OPERATION:");
    menuLine(console, 3, "   DIR    ", "  SHOWS PRESENT DISK FILES");
    menuLine(console, 5, "  LOAD    ", "  GETS FILE AND PUTS INTO IMAGE");
    menuLine(console, 7, "  SAVE    ", "  STORES PRESENT IMAGE TO DISK");
    menuLine(console, 9, "  DELETE  ", "  DELETES FILE FROM DISK");
    menuLine(console, 11, "   DRIVE ", "  CHANGES DRIVE NUMBER");
    menuLine(console, 13, "   EDIT   ", "  GOES BACK TO MAIN PAGE ");
    menuLine(console, 15, "   HELP   ", "  DISPLAYS THIS PAGE");
    console.locate(19, 1);
    console.reverseColours();
    console.write("PRESENT DISK DRIVE IS " + session.driveLetter);
    console.normalColours();
    drawDiskKeyBar(console);
}

// Only F1 to F7 act; every other key is ignored without a beep.
int waitForMenuKey(Console& console) {
    for (;;) {
        console.present();
        Key key = console.waitKey();
        if (key.extended && key.code >= scan::f1 && key.code <= scan::f7) return key.code - scan::f1 + 1;
    }
}

} // namespace

void drawDiskKeyBar(Console& console) { drawKeyBar(console, keyBar::diskMenu, diskKeyCount); }

Next diskMenu(Session& session, Platform& platform) {
    AfterAction after = AfterAction::menu;
    for (;;) {
        if (after == AfterAction::menu) drawDiskMenu(session, platform.console);
        switch (waitForMenuKey(platform.console)) {
        case 1: after = showDirectory(session, platform); break;
        case 2: after = loadFile(session, platform); break;
        case 3: after = saveFile(session, platform); break;
        case 4: after = deleteFile(session, platform); break;
        case 5: after = chooseDrive(session, platform); break;
        case 6: after = AfterAction::mainPage; break;
        default: after = AfterAction::menu; break; // F7 HELP
        }
        if (after == AfterAction::mainPage) return Next::mainPage;
    }
}

} // namespace zok
