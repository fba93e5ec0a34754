#pragma once
// The text console: an 80x25 screen of character cells with colours, a text
// cursor, and the keyboard. The console keeps the shadow screen itself, so
// that reading a cell back always answers what the program last wrote there;
// an implementation only mirrors the shadow onto a real terminal.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Keys.h"

namespace zok {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

// Palette numbers of the two colour pairs the program uses.
constexpr int colourBlack = 0;
constexpr int colourWhite = 7;

struct Cell {
    unsigned char ch = ' ';
    std::uint8_t fg = colourWhite;
    std::uint8_t bg = colourBlack;
    bool operator==(const Cell&) const = default;
};

class Console {
  public:
    virtual ~Console() = default;

    // --- screen, all served from the shadow -----------------------------
    void clearScreen(); // blanks in the current colours, cursor to 1,1
    void locate(int row, int column);
    void setColours(int fg, int bg);
    void normalColours() { setColours(colourWhite, colourBlack); }
    void reverseColours() { setColours(colourBlack, colourWhite); }
    // Writes at the cursor, which advances; after column 80 it goes to column 1
    // of the next row (the screen scrolls up below row 25).
    void write(std::string_view text);
    void writeBlanks(int n);
    void lineEnd();
    int readCell(int row, int column) const;
    const Cell& cell(int row, int column) const;
    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    int foregroundColour() const { return fg_; }
    int backgroundColour() const { return bg_; }
    // The whole text of one row, 80 characters (for tests and diagnostics).
    std::string rowText(int row) const;

    // --- keyboard and signals --------------------------------------------
    // Waits (blocking, no busy loop) until a key arrives.
    virtual Key waitKey() = 0;
    virtual void beep() = 0;
    // Brings the real display up to date with the shadow; called before any wait.
    virtual void present() {}

  protected:
    // Told of every cell that changed, and of a whole clear.
    virtual void cellChanged(int /*row*/, int /*column*/) {}
    virtual void screenCleared() {}
    virtual void screenScrolled() {}

  private:
    void put(unsigned char ch);
    void scrollUp();
    std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    int fg_ = colourWhite;
    int bg_ = colourBlack;
};

} // namespace zok
