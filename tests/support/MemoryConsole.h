#pragma once
// A console in memory for tests: keys come from a script, the screen is the
// shadow of 80x25 cells, beeps are counted.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Console.h"

namespace zok {

// Thrown by waitKey when the script has no key left, so a test ends where
// the program would otherwise wait for the user. It is deliberately not a
// std::exception, so that no handler of the program mistakes it for a fault.
struct ScriptExhausted {};

class MemoryConsole : public Console {
  public:
    // Appends keys: characters of the text (one key each), extended keys by code.
    MemoryConsole& type(std::string_view text);
    MemoryConsole& press(Key key);
    MemoryConsole& pressF(int n) { return press(functionKey(n)); }
    MemoryConsole& enter() { return press(charKey(13)); }
    // Runs `probe` when the program reaches this point of the script, i.e. when it
    // asks for the next key after all the keys before it were taken.
    MemoryConsole& then(std::function<void()> probe);

    Key waitKey() override;
    void beep() override { ++beeps_; }
    // The screen as it stands would now reach a real terminal.
    void present() override {
        if (onPresent) onPresent();
    }
    // Run at each present(): what the user would see at that moment.
    std::function<void()> onPresent;

    int beeps() const { return beeps_; }
    void resetBeeps() { beeps_ = 0; }
    std::size_t keysLeft() const { return script_.size(); }
    int keysTaken() const { return taken_; }

  private:
    struct Step {
        Key key;
        std::function<void()> probe;
    };
    std::deque<Step> script_;
    int beeps_ = 0;
    int taken_ = 0;
};

} // namespace zok
