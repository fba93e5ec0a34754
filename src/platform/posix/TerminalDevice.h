#pragma once
// The terminal the editor draws on and reads its keys from. When standard
// output is a terminal, that is standard input and output, as always. When
// it is not (`zok-editor > log`, `make run | tee log`), the page would be
// drawn into the file and the keys read blind: the editor then uses the
// controlling terminal, /dev/tty, for both. With no terminal at all the
// editor cannot run, and says so before anything is drawn.
#include <cstdio>
#include <memory>
#include <string>

#include "core/Expected.h"

namespace zok {

class TerminalDevice {
  public:
    // The terminal to use, or what is missing.
    static Expected<std::unique_ptr<TerminalDevice>, std::string> open();
    ~TerminalDevice();
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    FILE* input() const { return input_; }
    FILE* output() const { return output_; }
    int outputFd() const { return fileno(output_); }

  private:
    TerminalDevice(FILE* input, FILE* output, bool owned) : input_(input), output_(output), owned_(owned) {}
    FILE* input_;
    FILE* output_;
    bool owned_; // opened here (/dev/tty), closed with this
};

} // namespace zok
