#pragma once
#include <string>

#include "shell/Platform.h"

namespace zok {

// "COM1:" and "COM2:" on the serial devices given on the command line.
class PosixSerialPorts : public SerialPorts {
  public:
    PosixSerialPorts(std::string com1Device, std::string com2Device)
        : com1_(std::move(com1Device)), com2_(std::move(com2Device)) {}
    std::unique_ptr<SerialPort> open(const std::string& portName) override;

  private:
    std::string com1_;
    std::string com2_;
};

} // namespace zok
