#pragma once
// The printout: a paper copy of the main page, sent to the line printer.
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {

inline constexpr int printerColumns = 80;
inline const std::string printerLineEnd = "\r\n";

// The line printer's own rule: a line that reaches column 80 is ended at
// once, so a line end written right after it gives an empty line. Every
// finished line goes to the job on its own, so that a printer failing half
// way keeps the lines already sent.
class PrinterLines {
  public:
    explicit PrinterLines(PrintJob& job) : job_(job) {}
    void write(std::string_view text);
    void lineEnd();

  private:
    PrintJob& job_;
    std::string line_;
    int column_ = 0;
};

// Sends the printout of the page field texts to the printer: three empty
// lines, the title line, an empty line, the fourteen row lines and four
// empty lines (23 line ends). Printer failures are thrown as faults.
void printImage(const Session& session, Printer& printer);

} // namespace zok
