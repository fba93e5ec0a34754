#pragma once
// The program with drive A on a temporary directory, on a fake clock that
// keeps a picture of the screen each time the program waits: the disk menu's
// error message is on the screen only during its silent pause.
#include <array>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "DiskFixture.h"
#include "TestRig.h"
#include "shell/Program.h"

namespace zok::test {

class WatchingClock : public Clock {
  public:
    // The text of rows 1 to 25, and for each row "R" where a cell is reverse.
    struct Screen {
        std::array<std::string, screenRows + 1> text, reverse;
        const std::string& operator[](int row) const { return text[row]; }
    };
    explicit WatchingClock(const Console& console) : console_(console) {}
    double now() override { return clock_.now(); }
    void waitUntil(double t) override {
        if (t > clock_.now()) {
            Screen screen;
            for (int r = 1; r <= screenRows; ++r) {
                screen.text[r] = console_.rowText(r);
                for (int c = 1; c <= screenColumns; ++c)
                    screen.reverse[r] += console_.cell(r, c).bg == colourWhite ? 'R' : ' ';
            }
            screensAtWaits.push_back(screen);
        }
        clock_.waitUntil(t);
    }
    std::vector<Screen> screensAtWaits;

  private:
    const Console& console_;
    FakeClock clock_;
};

struct DiskRig {
    TestRig rig;
    TempDirectory outer;                      // holds drive A and files beside it
    std::filesystem::path driveA = outer / "drive";
    WatchingClock clock{rig.console};
    Speaker speaker{clock};
    Platform platform = rig.machine.platformWith(rig.console, clock, speaker, rig.random, rig.serial, rig.drives,
                                                 rig.printer, rig.serial);
    Session& state = rig.state;
    MemoryConsole& console = rig.console;

    DiskRig() {
        std::filesystem::create_directory(driveA);
        rig.drives.directories['A'] = driveA;
    }
    // Start-up, then the program until the key script runs out.
    bool run() {
        zok::startUp(state, platform);
        return TestRig::untilScriptEnds([this] { runEditor(state, platform); });
    }
    // Types a line and ENTER.
    MemoryConsole& line(const std::string& text) { return console.type(text).enter(); }
    std::string row(int r) const { return rig.console.rowText(r); }
    bool reverseAt(int r, int c) const { return rig.reverseAt(r, c); }
};

// A row's text without its trailing blanks.
inline std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

inline bool isMenu(const DiskRig& d) { return d.row(1).rfind("CHOOSE DISK OPERATION:", 0) == 0; }
inline bool isMainPage(const DiskRig& d) { return d.row(1).rfind("ZOK RADIO EEPROM EDITOR", 0) == 0; }

} // namespace zok::test
