#pragma once
namespace zok {
// What an activity, a screen or a key handler hands back: where the program
// goes on. Each screen acts on those it can be given.
enum class Next {
    mainPage,   // draw the main page afresh and start the edit loop at home
    sameCell,   // continue the edit loop on the same cell
    exit,       // end the program
    fieldStart, // continue the edit loop with the cursor back at the start of its field
    beep,       // a beep, then on the same cell
    moveRight,  // a move right, as the RIGHT arrow does, commit included
    menu,       // draw the disk menu again
    listing,    // keep the directory listing on the screen and wait for the next key
};
} // namespace zok
