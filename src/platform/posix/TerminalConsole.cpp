#include "platform/posix/TerminalConsole.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "core/CodePage437.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/KeyDecoder.h"

namespace zok {

namespace {

// What a signal handler needs to give the terminal back without calling
// anything that is not async-signal-safe: the terminal modes from before we
// started, and the terminal's own strings that undo what ncurses set up.
termios savedModes;
bool haveSavedModes = false;
int terminalFd = STDOUT_FILENO; // the terminal drawn on, whose modes are saved and restored
char restoreBytes[512];
std::size_t restoreLength = 0;
volatile sig_atomic_t terminalTaken = 0;

void appendCapability(const char* name) {
    char* cap = tigetstr(const_cast<char*>(name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(cap);
    if (restoreLength + n >= sizeof restoreBytes) return;
    std::memcpy(restoreBytes + restoreLength, cap, n);
    restoreLength += n;
}

void restoreTerminalFromSignal() {
    if (!terminalTaken) return;
    terminalTaken = 0;
    if (restoreLength > 0) {
        ssize_t ignored = ::write(terminalFd, restoreBytes, restoreLength);
        (void)ignored; // nothing more can be done about a failed write here
    }
    if (haveSavedModes) tcsetattr(terminalFd, TCSADRAIN, &savedModes);
}

// Ctrl-S and Ctrl-Q are keys like any other: with output flow control on, a
// Ctrl-S would freeze the display until a Ctrl-Q and look like a hang. The
// mode is kept as the one the terminal library restores after a suspend.
void allowControlKeys() {
    termios modes{};
    if (tcgetattr(terminalFd, &modes) != 0) return; // no terminal: nothing to change
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    if (tcsetattr(terminalFd, TCSANOW, &modes) == 0) def_prog_mode();
}

void chooseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// PC palette number to curses colour.
short cursesColour(int pc) {
    static const short map[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return map[pc & 7];
}

} // namespace

TerminalConsole::TerminalConsole(const TerminalDevice& terminal) {
    chooseUtf8Locale();
    terminalFd = terminal.outputFd();
    haveSavedModes = tcgetattr(terminalFd, &savedModes) == 0;
    screen_ = newterm(nullptr, terminal.output(), terminal.input());
    if (screen_ == nullptr) {
        const char* type = std::getenv("TERM");
        throw TerminalUnusable("the terminal type '" + std::string(type ? type : "") +
                               "' is not known here (set TERM to the terminal's type, e.g. TERM=xterm)");
    }
    set_term(screen_);
    cbreak(); // ISIG stays on: Ctrl-C arrives as SIGINT, Ctrl-\ as SIGQUIT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    allowControlKeys();
    keypad(stdscr, TRUE);
    set_escdelay(escapeSequenceGapMs);
    curs_set(0);
    if (has_colors()) start_color();
    restoreLength = 0;
    appendCapability("sgr0");
    appendCapability("clear");
    appendCapability("cnorm");
    appendCapability("rmkx");
    appendCapability("rmcup");
    terminalTaken = 1;
    installEndingSignalHandlers(restoreTerminalFromSignal);
    screenCleared();
}

TerminalConsole::~TerminalConsole() { release(); }

void TerminalConsole::release() {
    if (released_) return;
    released_ = true;
    terminalTaken = 0;
    erase();
    refresh();
    curs_set(1);
    endwin();
    delscreen(screen_);
    if (haveSavedModes) tcsetattr(terminalFd, TCSADRAIN, &savedModes);
}

bool TerminalConsole::bigEnough() const { return LINES >= screenRows && COLS >= screenColumns; }

short TerminalConsole::pairFor(int fg, int bg) {
    if (!has_colors()) return 0;
    short& pair = pairs_[fg & 15][bg & 15];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        pair = nextPair_++;
        init_pair(pair, cursesColour(fg), cursesColour(bg));
    }
    return pair;
}

void TerminalConsole::cellChanged(int row, int column) {
    if (released_ || !bigEnough()) return;
    const Cell& c = cell(row, column);
    wchar_t text[2] = {static_cast<wchar_t>(cp437Glyph(c.ch)), 0};
    attr_t attrs = A_NORMAL;
    short pair = pairFor(c.fg, c.bg);
    if (!has_colors() && c.bg == colourWhite) attrs = A_REVERSE;
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &cc);
}

void TerminalConsole::screenCleared() {
    if (released_) return;
    repaintAll();
}

void TerminalConsole::screenScrolled() {
    if (released_) return;
    repaintAll();
}

void TerminalConsole::repaintAll() {
    if (!bigEnough()) return;
    bkgdset(' ' | COLOR_PAIR(pairFor(colourWhite, colourBlack)));
    erase();
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenColumns; ++c) cellChanged(r, c);
}

void TerminalConsole::showTooSmall() {
    erase();
    // Says both sizes: a window one row short (a status line, a default
    // 80x24 window) otherwise looks like a page that never comes.
    const std::string message[] = {"zok-editor: this terminal is " + std::to_string(COLS) + "x" +
                                       std::to_string(LINES) + "; the page needs " + std::to_string(screenColumns) +
                                       "x" + std::to_string(screenRows) + ".",
                                   "Make the window larger and the page appears."};
    int row = 0;
    for (const std::string& line : message) {
        mvaddnstr(row, 0, line.c_str(), static_cast<int>(line.size()));
        row = getcury(stdscr) + 1;
    }
    refresh();
    tooSmallShown_ = true;
}

void TerminalConsole::present() {
    if (released_) return;
    if (!bigEnough()) {
        showTooSmall();
        return;
    }
    if (tooSmallShown_) {
        tooSmallShown_ = false;
        clearok(stdscr, TRUE);
        repaintAll();
    }
    refresh();
}

Key TerminalConsole::waitKey() {
    for (;;) {
        present();
        wtimeout(stdscr, -1);
        errno = 0;
        int ch = wgetch(stdscr);
        if (ch == ERR) {
            if (errno == EINTR) continue; // interrupted by a signal
            throw InputEnded{};           // end of input: waiting again would spin
        }
        if (ch == KEY_RESIZE) {
            if (bigEnough()) tooSmallShown_ = true; // forces a full repaint from the shadow
            continue;
        }
        if (ch == KEY_MOUSE) continue;
        if (!bigEnough()) continue; // nothing is typed blind into a screen the user cannot see
        InputSource next = [](int ms) {
            wtimeout(stdscr, ms);
            int c = wgetch(stdscr);
            wtimeout(stdscr, -1);
            return c == ERR ? -1 : c;
        };
        return decodeKey(ch, next);
    }
}

void TerminalConsole::beep() {
    if (!released_) ::beep();
}

} // namespace zok
