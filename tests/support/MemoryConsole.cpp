/*
 * Plays a key script from a queue: type, press and then append steps at the back, and waitKey
 * takes them from the front.
 */
#include "MemoryConsole.h"

namespace zok {

MemoryConsole& MemoryConsole::type(std::string_view text) {
    for (char c : text) script_.push_back(Step{charKey(static_cast<unsigned char>(c)), {}});
    return *this;
}

MemoryConsole& MemoryConsole::press(Key key) {
    script_.push_back(Step{key, {}});
    return *this;
}

MemoryConsole& MemoryConsole::then(std::function<void()> probe) {
    script_.push_back(Step{Key{}, std::move(probe)});
    return *this;
}

Key MemoryConsole::waitKey() {
    while (!script_.empty() && script_.front().probe) {
        // Moved out and popped before it runs, so a probe that throws is not met again at the next
        // call.
        auto probe = std::move(script_.front().probe);
        script_.pop_front();
        probe();
    }
    if (script_.empty()) throw ScriptExhausted();
    Key key = script_.front().key;
    script_.pop_front();
    ++taken_;
    return key;
}

} // namespace zok
