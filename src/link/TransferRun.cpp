#include "link/TransferRun.h"

#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "programming/StopWords.h"

namespace zok {

void showOnErrorScreen(const programming::Failure& failure) {
    if (failure.linkFault) throw *failure.linkFault;
    if (failure.fault) throw *failure.fault;
    // No failure of a transfer comes without either; should one, it is still a fault.
    throw Fault(faultNumber::illegalFunctionCall, faultAt::unexpected);
}

void endStopped(const Session& session, const std::string& what) {
    const int signal = session.stop.signal ? session.stop.signal() : 0;
    throw TransferStopped{signal, session.portName + " " + stoppedBy(signal) + what};
}

} // namespace zok
