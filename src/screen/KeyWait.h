#pragma once
// The one wait for a key of every screen: the screen says which keys it
// takes, and whether any other key gets a beep or is passed over in silence.
#include <functional>

#include "platform/Console.h"

namespace zok {

// Which keys a screen takes.
using KeyFilter = std::function<bool(const Key& key)>;

enum class OtherKeys { ignored, beeped };

// Brings the display up to date and waits until a key the filter takes
// arrives; every other key is ignored or beeped at, as asked.
Key waitForKey(Console& console, const KeyFilter& takes, OtherKeys others = OtherKeys::ignored);

// Any key at all.
bool anyKey(const Key& key);
// The function keys F`first` to F`last`.
KeyFilter functionKeys(int first, int last);
// Every key that is no extended key: a character.
bool characterKey(const Key& key);

// Line input: writes the prompt (then "? " when asked to), echoes the typed
// characters, BACKSPACE rubs out the last one, ENTER ends the line and moves
// the cursor to column 1 of the next row. Returns the typed text, maybe empty.
std::string readLine(Console& console, std::string_view prompt, bool questionMark = true);

} // namespace zok
