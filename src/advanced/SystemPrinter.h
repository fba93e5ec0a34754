#pragma once
#include <string>

#include "shell/Platform.h"

namespace zok {

// The printer of --printer: a file to append to, or "|command" to pipe into.
class SystemPrinter : public Printer {
  public:
    explicit SystemPrinter(std::string destination) : destination_(std::move(destination)) {}
    std::unique_ptr<PrintJob> start() override;

  private:
    std::string destination_;
};

} // namespace zok
