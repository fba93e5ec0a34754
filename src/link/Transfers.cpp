#include "link/Transfers.h"

namespace zok {

// Until the radio link exists, F1 and F2 are refused.
Next writeImage(State&, Platform& platform) {
    platform.console.beep();
    return Next::sameCell;
}

Next readImage(State&, Platform& platform) {
    platform.console.beep();
    return Next::sameCell;
}

} // namespace zok
