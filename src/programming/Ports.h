#pragma once
// Port names and the devices behind them, for both faces: "COM1:" and
// "COM2:" are the devices of --com1 and --com2.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "programming/RunOptions.h"

namespace zok {

// The port the editor starts on, and the one the page then names.
inline const std::string startPort = "COM1:";

// The device behind "COM1:" or "COM2:" (letter case ignored, the colon
// optional), `com1` or `com2`; none for any other name.
std::optional<std::string> comPortDevice(const std::string& port, const std::string& com1, const std::string& com2);

// The device a port name on the command line stands for: a COM port's, the
// one of COM1: for an empty name, and anything else is a device itself.
std::string deviceOf(const std::string& port, const Options& options);

// The editor's ports: "COM1:" and "COM2:" opened as the devices behind them,
// through ports that open devices by their paths. Any other name is fault 64.
class ComPorts : public SerialPorts {
  public:
    ComPorts(std::string com1, std::string com2, SerialPorts& devices)
        : com1_(std::move(com1)), com2_(std::move(com2)), devices_(devices) {}
    std::unique_ptr<SerialPort> open(const std::string& portName) override;

  private:
    std::string com1_;
    std::string com2_;
    SerialPorts& devices_;
};

} // namespace zok
