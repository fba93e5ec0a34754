/*
 * Runs the disk menu as a loop: draw, wait for a function key, run its action, and let the
 * returned Next decide what follows. A listing result skips the redraw so that the directory stays
 * in view, and only mainPage ends the loop. A Fault thrown by an action, as saving can do, passes
 * through to the caller.
 */
#include "disk/DiskMenu.h"

#include "disk/DiskActions.h"
#include "screen/KeyWait.h"
#include "screen/Menu.h"

namespace zok {

namespace {

// Shared by the menu, the key bar and the key wait; the switch in diskMenu must cover the same
// range.
constexpr int diskKeyCount = 7;

// The menu, with the present drive in reverse below its lines.
Menu diskMenuOf(const Session& session) {
    return {"CHOOSE DISK OPERATION:",
            {{3, "   DIR    ", "  SHOWS PRESENT DISK FILES"},
             {5, "  LOAD    ", "  GETS FILE AND PUTS INTO IMAGE"},
             {7, "  SAVE    ", "  STORES PRESENT IMAGE TO DISK"},
             {9, "  DELETE  ", "  DELETES FILE FROM DISK"},
             {11, "   DRIVE ", "  CHANGES DRIVE NUMBER"},
             {13, "   EDIT   ", "  GOES BACK TO MAIN PAGE "},
             {15, "   HELP   ", "  DISPLAYS THIS PAGE"},
             {19, "PRESENT DISK DRIVE IS " + session.driveLetter, ""}},
            keyBar::diskMenu,
            diskKeyCount};
}

} // namespace

void drawDiskKeyBar(Console& console) { drawKeyBar(console, keyBar::diskMenu, diskKeyCount); }

Next diskMenu(Session& session, Platform& platform) {
    // Starting with menu makes the first pass draw the page. The menu is built anew at each draw,
    // so a drive just chosen shows at once.
    Next after = Next::menu;
    for (;;) {
        if (after == Next::menu) drawMenu(platform.console, diskMenuOf(session));
        // Only F1 to F7 act; every other key is ignored without a beep.
        switch (functionKeyNumber(waitForKey(platform.console, functionKeys(1, diskKeyCount)))) {
        case 1: after = showDirectory(session, platform); break;
        case 2: after = loadFile(session, platform); break;
        case 3: after = saveFile(session, platform); break;
        case 4: after = deleteFile(session, platform); break;
        case 5: after = chooseDrive(session, platform); break;
        case 6: after = Next::mainPage; break;
        default: after = Next::menu; break; // F7 HELP
        }
        if (after == Next::mainPage) return Next::mainPage;
    }
}

} // namespace zok
