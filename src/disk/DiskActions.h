#pragma once
// The actions behind the disk menu's keys.
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {

// Each action leaves the disk menu with menu (draw it again), listing (keep
// the listing on the screen and wait for the next key) or mainPage.
Next showDirectory(Session& session, Platform& platform); // F1 DIR
Next loadFile(Session& session, Platform& platform);      // F2 LOAD
Next saveFile(Session& session, Platform& platform);      // F3 SAVE
Next deleteFile(Session& session, Platform& platform);    // F4 DELETE
Next chooseDrive(Session& session, Platform& platform);   // F5 DRIVE

// The one error path of the disk menu: the message at the cursor, a silent
// pause of 80 ticks, then the menu again.
Next diskErrorPath(Platform& platform);

// The disk menu's function-key bar, keys 1 to 7.
void drawDiskKeyBar(Console& console);

} // namespace zok
