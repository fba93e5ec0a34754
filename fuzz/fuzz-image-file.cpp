// Loads arbitrary bytes as an image file and draws the main page from them.
// Whatever a damaged or hand-made file holds: no crash, no undefined
// behaviour, a file of 454 bytes or more loads whole (and saves back the same
// bytes), a shorter one ends in fault 62, the encoder takes the loaded texts
// as it takes typed ones (a fault at worst, which the error screen shows), and
// every cell of the page shows a printable glyph, so no control character from
// a file reaches the terminal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "FakeClock.h"
#include "MachineDoubles.h"
#include "platform/Clock.h"
#include "core/CodePage437.h"
#include "MemoryConsole.h"
#include "formats/ImageFile.h"
#include "image/Codec.h"
#include "core/Fault.h"
#include "shell/MainPage.h"
#include "platform/Platform.h"
#include "shell/Program.h"

namespace {

namespace fs = std::filesystem;

class NoSerialPorts : public zok::SerialPorts {
  public:
    std::unique_ptr<zok::SerialPort> open(const std::string&) override { throw std::runtime_error("no port"); }
};

class NoPrinter : public zok::Printer {
  public:
    std::unique_ptr<zok::PrintJob> start() override { throw std::runtime_error("no printer"); }
};

fs::path directory;

void removeDirectory() {
    std::error_code error;
    fs::remove_all(directory, error);
}

const fs::path& inputFile() {
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "zok-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        directory = pattern;
        std::atexit(removeDirectory);
        return directory / "FUZZ.FIL";
    }();
    return file;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz-image-file: %s\n", what);
    std::abort();
}

bool printable(char32_t glyph) { return glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) fail("cannot write the input file");
    }

    zok::MemoryConsole console;
    zok::FakeClock clock;
    zok::Speaker speaker(clock);
    zok::SequenceRandom random({0.5});
    NoSerialPorts serial;
    zok::Drives drives;
    NoPrinter printer;
    zok::test::MachineDoubles machine;
    zok::Platform platform = machine.platformWith(console, clock, speaker, random, serial, drives, printer, serial);
    zok::Session state;
    zok::startUp(state, platform);

    try {
        if (!zok::readImageFile(state.page, inputFile())) fail("the file could not be opened");
        if (size < zok::imageFileSize) fail("a short file loaded without a fault");
        // Every byte but the two unused scan bits comes back as it was.
        auto again = zok::imageFileBytes(state.page);
        for (std::size_t i = 0; i < zok::imageFileSize; ++i) {
            std::uint8_t expected = i == 445 ? data[i] & 0x3F : data[i];
            if (again[i] != expected) fail("a loaded file does not save back the same bytes");
        }
    } catch (const zok::Fault& fault) {
        if (fault.number != zok::faultNumber::inputPastEnd || size >= zok::imageFileSize)
            fail("an unexpected fault");
    }

    try {
        zok::encodedImage(state.page, size > 0 && (data[0] & 1) != 0);
    } catch (const zok::Fault&) {
        // an arithmetic fault of the encoder ends on the error screen, not in a crash
    }

    zok::drawMainPage(state, console);
    for (int r = 1; r <= zok::screenRows; ++r)
        for (int c = 1; c <= zok::screenColumns; ++c)
            if (!printable(zok::cp437Glyph(console.cell(r, c).ch))) fail("a cell shows a control character");
    return 0;
}
