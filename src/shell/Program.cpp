#include "shell/Program.h"

#include <exception>
#include <stdexcept>

#include "advanced/AdvancedMenu.h"
#include "disk/DiskMenu.h"
#include "editor/EditLoop.h"
#include "image/ImageMemory.h"
#include "shell/TogglePort.h"
#include "link/Transfers.h"
#include "shell/LinkErrorScreen.h"
#include "pages/Panels.h"
#include "core/Fault.h"
#include "core/LinkFault.h"
#include "core/FaultLocations.h"
#include "session/PageDefaults.h"
#include "screen/Screen.h"
#include "programming/Ports.h"
#include "shell/MainPage.h"

namespace zok {

void startUp(Session& session, Platform& platform) {
    Console& console = platform.console;
    session.fault.errorNumber = activity::editing;
    session.driveLetter = "A";
    session.portName = startPort;
    console.normalColours();
    console.clearScreen();
    console.clearScreen();
    console.clearScreen();
    initializeImage(session.page);
    setPageDefaults(session);
}

void startWithFile(Session& session, const Page& page, const std::string& fileName) {
    session.page = page;
    session.fileName = fileName;
    session.fault.errorNumber = activity::loading;
}

Next runActivity(int key, Session& session, Platform& platform) {
    Console& console = platform.console;
    switch (key) {
    case 1: return writeImage(session, platform);
    case 2: return readImage(session, platform);
    case 3: return diskMenu(session, platform);
    case 4: return advancedMenu(session, platform);
    case 5: drawToneGuardPanel(console); return Next::sameCell;
    case 6: drawDigitalGuardPanel(console); return Next::sameCell;
    case 7: drawHelpPanel(console); return Next::sameCell;
    case 8: return Next::exit;
    case 10: togglePort(session, console); return Next::sameCell;
    default: console.beep(); return Next::sameCell;
    }
}

namespace {

// A failure the link found itself becomes the errorNumber the screen shows,
// with its parameter byte or word address. An incomplete answer keeps the
// activity's errorNumber.
void recordLinkFailure(Session& session, const LinkFault& fault) {
    switch (fault.failure) {
    case LinkFailure::incompleteAnswer: return;
    case LinkFailure::undefinedParameterByte: session.fault.parameterByte = fault.parameterByte; break;
    case LinkFailure::writeNotConfirmed: session.fault.wordAddress = fault.wordAddress; break;
    case LinkFailure::interfaceTimeout:
    case LinkFailure::mismatchedBands: break;
    }
    session.fault.errorNumber = errorNumberOf(fault.failure);
}

// The link error screen, shown once per fault.
void showFault(Session& session, Platform& platform) {
    try {
        showLinkErrorScreen(platform, session.fault, session.page.bandFlag);
    } catch (const Fault&) {
        // A fault while the screen itself is up gets no second handling.
    } catch (const std::exception&) {
        // Nor does anything else the platform throws then.
    }
    session.fault.number = 0;
}

// The single fault handler, for a numbered fault and for a link failure.
void handleFault(Session& session, Platform& platform, const Fault& fault) {
    session.fault.number = fault.number;
    session.fault.location = fault.location;
    showFault(session, platform);
}

void handleFault(Session& session, Platform& platform, const LinkFault& fault) {
    session.fault.number = 0;
    recordLinkFailure(session, fault);
    showFault(session, platform);
}

} // namespace

void runEditor(Session& session, Platform& platform) {
    Next next = Next::mainPage;
    while (next != Next::exit) {
        try {
            if (next == Next::mainPage) redrawMainPage(session, platform.console);
            int key = editLoop(session, platform.console, next == Next::mainPage);
            next = runActivity(key, session, platform);
        } catch (const Fault& fault) {
            handleFault(session, platform, fault);
            next = Next::mainPage;
        } catch (const LinkFault& fault) {
            handleFault(session, platform, fault);
            next = Next::mainPage;
        } catch (const std::exception&) {
            // Anything the platform throws that no place mapped is still a fault.
            handleFault(session, platform, Fault(faultNumber::illegalFunctionCall, faultAt::unexpected));
            next = Next::mainPage;
        }
    }
    platform.console.normalColours();
    platform.console.clearScreen();
}

} // namespace zok
