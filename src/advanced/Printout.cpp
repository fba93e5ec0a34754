#include "advanced/Printout.h"

#include "core/Format.h"
#include "shell/MainPage.h"

namespace zok {

namespace {
// The printout names the program, not its version, beside channel 1.
const std::string rowOneLabel = "         ZOK EDITOR";
} // namespace

void PrinterLines::write(std::string_view text) {
    for (char ch : text) {
        line_ += ch;
        if (++column_ == printerColumns) lineEnd();
    }
}

void PrinterLines::lineEnd() {
    line_ += printerLineEnd;
    column_ = 0;
    std::string finished;
    finished.swap(line_);
    job_.send(finished);
}

void printImage(const State& state, Printer& printer) {
    std::unique_ptr<PrintJob> job = printer.start();
    PrinterLines lines(*job);
    for (int i = 0; i < 3; ++i) lines.lineEnd();
    // 80 columns: the printer ends the title line itself, and the line end
    // after it gives the empty line under the title.
    lines.write(fitText(state.bannerText, 30) + " " + channelHeader);
    lines.lineEnd();
    for (int r = 1; r <= channelCount; ++r)
        lines.write(pageRowText(state, r, r == 1 ? rowOneLabel : state.leftLabel[r]));
    for (int i = 0; i < 4; ++i) lines.lineEnd();
    job->finish();
}

} // namespace zok
