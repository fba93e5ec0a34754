#pragma once
// The actions behind the disk menu's keys.
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {

// Where an action leaves the disk menu.
enum class AfterAction {
    menu,     // draw the menu again
    listing,  // keep the listing on the screen and wait for the next key
    mainPage, // back to the main page
};

AfterAction showDirectory(Session& session, Platform& platform); // F1 DIR
AfterAction loadFile(Session& session, Platform& platform);      // F2 LOAD
AfterAction saveFile(Session& session, Platform& platform);      // F3 SAVE
AfterAction deleteFile(Session& session, Platform& platform);    // F4 DELETE
AfterAction chooseDrive(Session& session, Platform& platform);   // F5 DRIVE

// The one error path of the disk menu: the message at the cursor, a silent
// pause of 80 ticks, then the menu again.
AfterAction diskErrorPath(Platform& platform);

// The disk menu's function-key bar, keys 1 to 7.
void drawDiskKeyBar(Console& console);

} // namespace zok
