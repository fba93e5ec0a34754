#include "advanced/Printout.h"

#include "formats/PageText.h"

namespace zok {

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

void printImage(const Session& session, Printer& printer) {
    std::unique_ptr<PrintJob> job = printer.start();
    PrinterLines lines(*job);
    // A line of 80 columns is ended by the printer itself; every shorter one
    // (the empty lines) by a line end of its own. So the line end written
    // after the title line gives the empty line under it.
    for (const std::string& line : pageText(session.page, session.portName, session.fileName)) {
        lines.write(line);
        if (line.size() % printerColumns != 0 || line.empty()) lines.lineEnd();
    }
    job->finish();
}

} // namespace zok
