#include "advanced/AdvancedMenu.h"

namespace zok {

// Until the advanced menu exists, F4 is refused.
Next advancedMenu(State&, Platform& platform) {
    platform.console.beep();
    return Next::sameCell;
}

} // namespace zok
