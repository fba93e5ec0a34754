/*
 * Start-up runs first, then the editor loop until the script ends, both with the chosen printer.
 */
#include "AdvancedSupport.h"

#include "shell/Program.h"

namespace zok::test {

bool RigWithPrinter::run() {
    zok::startUp(rig.state, platform);
    return TestRig::untilScriptEnds([this] { runEditor(rig.state, platform); });
}

} // namespace zok::test
