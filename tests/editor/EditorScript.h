#pragma once
// Key-script helpers for the page editor tests: the arrows, the keys the
// field handlers know, and walking the cursor from the home position to a
// cell of the page.
#include <functional>

#include "TestRig.h"
#include "shell/Program.h"

namespace zok::test {

inline const Key upKey{true, scan::up};
inline const Key downKey{true, scan::down};
inline const Key leftKey{true, scan::left};
inline const Key rightKey{true, scan::right};
inline const Key enterKey{false, 13};
inline const Key backspaceKey{false, 8};

// Keys that walk the cursor from the home position (SCAN of row 2) to
// `field` of page row `row`; the left side (field 1) exists on rows 6 to 15.
inline MemoryConsole& goTo(MemoryConsole& console, int row, int field) {
    for (int r = 2; r < row; ++r) console.press(downKey);
    if (field == 1)
        console.press(leftKey);
    else
        for (int f = 2; f < field; ++f) console.press(rightKey);
    return console;
}

// Start-up, then `prepare` (to set page texts before the page is first
// drawn), then the editor until the key script runs out.
inline void runPrepared(TestRig& rig, const std::function<void(Session&)>& prepare) {
    rig.startUp();
    prepare(rig.state);
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

// Draws the main page afresh, as every activity that leaves the page does
// on its way back, and stops at the first key wait.
inline void redrawPage(TestRig& rig) {
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

} // namespace zok::test
