#include "disk/DiskMenu.h"

namespace zok {

// Until the disk menu exists, F3 is refused.
Next diskMenu(State&, Platform& platform) {
    platform.console.beep();
    return Next::sameCell;
}

} // namespace zok
