#include "advanced/SystemPrinter.h"

#include "shell/Fault.h"
#include "shell/FaultLocations.h"

namespace zok {

// The printer driver is not in yet: the printer is always at fault.
std::unique_ptr<PrintJob> SystemPrinter::start() {
    throw Fault(faultNumber::deviceFault, faultAt::unexpected);
}

} // namespace zok
