#include "link/TransferRun.h"

#include "programming/StopWords.h"

namespace zok {

void endStopped(const Session& session, const std::string& what) {
    const int signal = session.stop.signal ? session.stop.signal() : 0;
    throw TransferStopped{signal, session.portName + " " + stoppedBy(signal) + what};
}

} // namespace zok
