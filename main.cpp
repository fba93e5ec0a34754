// zok-editor: reads, edits and writes the EEPROM of a radio over a serial cable.
#include <cstdio>
#include <iostream>
#include <variant>

#include "platform/posix/MonotonicClock.h"
#include "platform/posix/SystemPrinter.h"
#include "platform/posix/TerminalConsole.h"
#include "platform/posix/PosixSerial.h"
#include "platform/posix/TraceFile.h"
#include "shell/Options.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
    auto parsed = zok::parseOptions(argc, argv);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "zok-editor: " << *error << "\n" << zok::usageText("zok-editor");
        return 2;
    }
    const auto& options = std::get<zok::Options>(parsed);
    if (options.help) {
        std::cout << zok::usageText("zok-editor");
        return 0;
    }
    if (options.version) {
        std::cout << "zok-editor " << zok::versionTextValue << "\n";
        return 0;
    }

    zok::Drives drives{options.drives};
    zok::SystemPrinter printer(options.printer);
    zok::DefaultRandom random;
    zok::MonotonicClock clock;
    zok::PosixSerialPorts serial(options.com1, options.com2, clock, options.ignoreDsr);
    std::unique_ptr<zok::TraceFile> trace;
    try {
        // The trace file is opened before the terminal is taken, so that a
        // wrong one is told on a plain terminal.
        zok::SerialPorts& ports = zok::applyTrace(options.trace, serial, clock, trace);
        if (trace) trace->trace().remark("COM1: is " + options.com1 + ", COM2: is " + options.com2);
        zok::TerminalConsole console;
        clock.setBeforeWait([&console] { console.present(); });
        zok::Speaker speaker(clock);
        speaker.keepHistory(false);
        zok::Platform platform{console, clock, speaker, random, ports, drives, printer};
        zok::State state;
        zok::startUp(state, platform);
        zok::runEditor(state, platform);
    } catch (const zok::TraceFileError& e) {
        std::cerr << "zok-editor: " << e.what() << "\n";
        return 1;
    } catch (const zok::InputEnded&) {
        std::cerr << "zok-editor: the terminal's input has ended\n";
        return 1;
    } catch (const std::exception& e) {
        // The console's destructor has given the terminal back by now.
        std::cerr << "zok-editor: unexpected failure: " << e.what() << "\n";
        return 1;
    }
    if (trace && !trace->trace().complete())
        std::cerr << "zok-editor: the trace file " << trace->path() << " could not be written in full\n";
    return 0;
}
